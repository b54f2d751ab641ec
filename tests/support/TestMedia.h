#pragma once
// Media the tests make for themselves: PNG files (PngEncoder.h), JPEG files
// and short H.264/MP4, Theora/Ogg and Vorbis/Ogg clips encoded by GStreamer's
// command-line launcher (gst-launch-1.0, from videotestsrc and audiotestsrc),
// and a temporary data folder to put them in (TemporaryFolder.h). Header-only,
// so any test program can include it without linking anything more.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "PngEncoder.h"
#include "TemporaryFolder.h"

namespace velmora_test {

namespace media_detail {

/// Runs a gst-launch-1.0 pipeline to its end, at most 30 s; false with the
/// launcher's output in `error` when it fails.
inline bool runPipeline(const std::string& pipeline, const std::string& logFile, std::string& error) {
    const std::string command = "timeout 30 gst-launch-1.0 -q " + pipeline + " >'" + logFile + "' 2>&1";
    const int status = std::system(command.c_str());
    if (status == 0) {
        std::remove(logFile.c_str());
        return true;
    }
    std::ifstream log(logFile);
    std::stringstream text;
    text << log.rdbuf();
    error = "gst-launch-1.0 failed (status " + std::to_string(status) + "): " + text.str();
    std::remove(logFile.c_str());
    return false;
}

/// Paths go to the shell in single quotes; one inside would end the quoting.
inline bool quotable(const std::string& path) { return path.find('\'') == std::string::npos; }

} // namespace media_detail

/// Re-encodes the PNG file `pngPath` as a JPEG file (quality 95) at
/// `jpegPath`. Returns whether it worked; the reason in `error` when not.
inline bool convertPngToJpeg(const std::string& pngPath, const std::string& jpegPath, std::string& error) {
    if (!media_detail::quotable(pngPath) || !media_detail::quotable(jpegPath)) {
        error = "path holds a single quote";
        return false;
    }
    return media_detail::runPipeline("filesrc location='" + pngPath +
                                         "' ! pngdec ! videoconvert ! jpegenc quality=95 ! filesink location='" +
                                         jpegPath + "'",
                                     jpegPath + ".log", error);
}

/// Writes a width x height JPEG (quality 95) of colourAt(x, y) to `name` in
/// `folder`, through a PNG that GStreamer re-encodes. Returns the file's path,
/// or an empty string with the reason in `error`. JPEG is lossy: compare its
/// colours with a tolerance, away from edges.
inline std::string writeJpeg(const std::string& folder, const std::string& name, int width, int height,
                             const std::function<Rgba(int x, int y)>& colourAt, std::string& error) {
    const std::string path = fileIn(folder, name);
    const std::string png = path + ".source.png";
    if (!media_detail::quotable(path)) {
        error = "path holds a single quote";
        return std::string();
    }
    if (writePng(folder, name + ".source.png", width, height, colourAt).empty()) {
        error = "cannot write " + png;
        return std::string();
    }
    const bool ok = convertPngToJpeg(png, path, error);
    std::remove(png.c_str());
    return ok ? path : std::string();
}

/// The kinds of clip makeClip encodes.
enum class ClipFormat {
    H264Mp4,   ///< H.264 video in an MP4 container
    TheoraOgv, ///< Theora video in an Ogg container
    VorbisOgg, ///< Vorbis sound alone in an Ogg container, as long as the video would be
};

/// What makeClip puts in a clip.
struct ClipSettings {
    int width = 64;
    int height = 48;
    int frames = 30;
    int framesPerSecond = 30;
    /// A videotestsrc pattern: "ball" moves, "smpte" bars stand still, "red",
    /// "white", ... are plain colours.
    std::string pattern = "ball";
    /// Adds a sine tone as long as the video to a Theora clip (none for MP4).
    bool withSound = false;
};

/// Encodes a clip of `settings` from videotestsrc to `name` in `folder`.
/// Returns the file's path, or an empty string with the reason in `error`.
inline std::string makeClip(const std::string& folder, const std::string& name, ClipFormat format,
                            const ClipSettings& settings, std::string& error) {
    const std::string path = fileIn(folder, name);
    if (!media_detail::quotable(path)) {
        error = "path holds a single quote";
        return std::string();
    }
    const std::string video = "videotestsrc num-buffers=" + std::to_string(settings.frames) +
                              " pattern=" + settings.pattern + " ! video/x-raw,width=" +
                              std::to_string(settings.width) + ",height=" + std::to_string(settings.height) +
                              ",framerate=" + std::to_string(settings.framesPerSecond) + "/1 ! ";
    // 4410 samples per buffer: ten buffers per second at 44.1 kHz.
    const int soundBuffers = std::max(1, settings.frames * 10 / std::max(1, settings.framesPerSecond));
    const std::string sound = "audiotestsrc num-buffers=" + std::to_string(soundBuffers) +
                              " samplesperbuffer=4410 ! audio/x-raw,rate=44100,channels=1 ! audioconvert ! vorbisenc";
    std::string pipeline;
    switch (format) {
    case ClipFormat::H264Mp4:
        pipeline = video + "x264enc speed-preset=ultrafast ! mp4mux ! filesink location='" + path + "'";
        break;
    case ClipFormat::TheoraOgv:
        pipeline = video + "theoraenc ! oggmux name=mux ! filesink location='" + path + "'";
        if (settings.withSound) pipeline += " " + sound + " ! mux.";
        break;
    case ClipFormat::VorbisOgg:
        pipeline = sound + " ! oggmux ! filesink location='" + path + "'";
        break;
    }
    return media_detail::runPipeline(pipeline, path + ".log", error) ? path : std::string();
}

} // namespace velmora_test
