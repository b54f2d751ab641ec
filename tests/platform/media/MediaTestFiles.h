#pragma once
// Media files made by the platform media tests: PNG files of every colour type
// and bit depth (the shared encoder in PngEncoder.h), JPEG files and short
// clips encoded by GStreamer (TestMedia.h), all in one temporary folder that
// is this process's data folder and is removed when the process ends.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "PngEncoder.h"

namespace media_test {

using velmora_test::encodePng;
using velmora_test::PngPicture;

/// The temporary folder (absolute, ending in "/"), created on first use and
/// made the data folder.
const std::string& folder();

/// Writes `bytes` to `name` in the folder; returns the absolute path.
std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes);

/// An RGBA PNG of width x height whose top half is `top` and bottom half
/// `bottom` (r, g, b, a).
PngPicture twoHalves(int width, int height, std::array<std::uint8_t, 4> top, std::array<std::uint8_t, 4> bottom);

/// Converts the PNG file `pngName` in the folder into a JPEG file `jpegName`
/// there; returns the absolute path, or an empty string (with a test failure
/// recorded) when the encoder fails.
std::string makeJpeg(const std::string& pngName, const std::string& jpegName);

/// The short clips the video tests play, each made on first use.
enum class Clip {
    BallMp4,          // H.264 in MP4, 160 x 120, 30 frames at 30 fps, moving ball
    BallOggWithSound, // Theora and Vorbis in Ogg, 160 x 120, 1 s at 30 fps
    BarsMp4,          // H.264 in MP4, 160 x 120, 15 frames at 30 fps, SMPTE colour bars
    SoundOnlyOgg,     // Vorbis in Ogg, 1 s, no video stream
};

/// The file name (in the folder, so also relative to the data folder) of a
/// clip, encoded on first use; an empty string, with a test failure recorded,
/// when it cannot be made.
std::string clip(Clip which);

} // namespace media_test
