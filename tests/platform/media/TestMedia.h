#pragma once
// Media files made by the tests themselves: PNG files from a small writer of
// our own (every colour type and bit depth), JPEG files and short clips
// encoded by GStreamer, all in a temporary folder that is this process's data
// folder and is removed when the process ends.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace media_test {

/// The temporary folder (absolute, ending in "/"), created on first use and
/// made the data folder.
const std::string& folder();

/// What a PNG file holds. `rows` has `height` rows of width x channels
/// samples each (channels by colour type: grey 1, RGB 3, palette index 1,
/// grey+alpha 2, RGBA 4), each sample below 2^bitDepth.
struct PngPicture {
    int width = 0;
    int height = 0;
    int colourType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;    // 1, 2, 4, 8 or 16 as the colour type allows
    std::vector<std::vector<std::uint16_t>> rows;
    std::vector<std::array<std::uint8_t, 3>> palette;  // colour type 3 only
    std::vector<std::uint8_t> transparency;            // tRNS alphas for palette entries
};

/// Encodes `picture` as a PNG file (stored deflate blocks, no filtering).
std::vector<std::uint8_t> encodePng(const PngPicture& picture);

/// Writes `bytes` to `name` in the folder; returns the absolute path.
std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes);

/// An RGBA PNG of width x height whose top half is `top` and bottom half
/// `bottom` (r, g, b, a).
PngPicture twoHalves(int width, int height, std::array<std::uint8_t, 4> top, std::array<std::uint8_t, 4> bottom);

/// Runs a gst-launch style pipeline to its end (at most 20 s); false with the
/// reason in `error` when it fails.
bool runPipeline(const std::string& description, std::string& error);

/// Converts the PNG file `pngName` in the folder into a JPEG file `jpegName`
/// there; returns the absolute path, or an empty string (with a test failure
/// recorded) when the encoder fails.
std::string makeJpeg(const std::string& pngName, const std::string& jpegName);

/// The short clips the video tests play, each made on first use.
enum class Clip {
    BallMp4,         // H.264 in MP4, 160 x 120, 30 frames at 30 fps, moving ball
    BallOggWithSound, // Theora and Vorbis in Ogg, 160 x 120, 1 s at 30 fps
    BarsMp4,          // H.264 in MP4, 160 x 120, 15 frames at 30 fps, SMPTE colour bars
    SoundOnlyOgg,     // Vorbis in Ogg, 1 s, no video stream
};

/// The file name (in the folder, so also relative to the data folder) of a
/// clip, encoded on first use; an empty string, with a test failure recorded,
/// when it cannot be made.
std::string clip(Clip which);

} // namespace media_test
