#pragma once
// Media the tests make for themselves: PNG files from a small encoder of our
// own, JPEG files and short H.264/MP4 and Theora/Ogg clips encoded by
// GStreamer's command-line launcher (gst-launch-1.0, from videotestsrc), and a
// temporary data folder to put them in. Header-only, so any test program can
// include it without linking anything more.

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

#include "ofFilePath.h"

namespace velmora_test {

/// One 8-bit RGBA colour.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

/// A fresh folder under the system's temporary folder that is the data folder
/// (ofSetDataPathRoot) while the object lives; removed with its contents, and
/// the earlier data folder restored, when it is destroyed.
class TemporaryDataFolder {
public:
    TemporaryDataFolder() : previousRoot(ofGetDataPathRoot()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) != nullptr) root = std::string(buffer.data()) + "/";
        if (!root.empty()) ofSetDataPathRoot(root);
    }
    ~TemporaryDataFolder() {
        ofSetDataPathRoot(previousRoot);
        if (!root.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    }
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    /// Whether the folder could be made.
    bool ok() const { return !root.empty(); }
    /// The folder, absolute, ending in "/" (empty when it could not be made).
    const std::string& path() const { return root; }
    /// The sub-folder `relative` of the folder (made if missing), absolute,
    /// ending in "/"; for example subfolder("sources/images").
    std::string subfolder(const std::string& relative) const {
        std::string result = root + relative;
        if (result.empty() || result.back() != '/') result += '/';
        std::error_code ignored;
        std::filesystem::create_directories(result, ignored);
        return result;
    }

private:
    std::string previousRoot;
    std::string root;
};

namespace media_detail {

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

inline void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void putChunk(std::vector<std::uint8_t>& out, const char* kind, const std::vector<std::uint8_t>& body) {
    putBigEndian(out, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(kind, kind + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBigEndian(out, crc32(typed.data(), typed.size()));
}

/// A zlib stream of `raw` in stored (uncompressed) deflate blocks.
inline std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t offset = 0;
    do {
        const std::size_t size = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + size == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(size & 0xFF));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        out.push_back(static_cast<std::uint8_t>(~size & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~size >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                   raw.begin() + static_cast<std::ptrdiff_t>(offset + size));
        offset += size;
    } while (offset < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

inline std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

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

/// Writes a width x height RGBA PNG whose pixel (x, y), row 0 at the top, is
/// colourAt(x, y) to `name` in `folder`. Returns the file's path, or an
/// empty string when it cannot be written.
inline std::string writePng(const std::string& folder, const std::string& name, int width, int height,
                            const std::function<Rgba(int x, int y)>& colourAt) {
    if (width < 1 || height < 1) return std::string();
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    std::vector<std::uint8_t> header;
    media_detail::putBigEndian(header, static_cast<std::uint32_t>(width));
    media_detail::putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    media_detail::putChunk(file, "IHDR", header);
    media_detail::putChunk(file, "IDAT", media_detail::zlibStored(raw));
    media_detail::putChunk(file, "IEND", {});

    const std::string path = media_detail::joined(folder, name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    return out ? path : std::string();
}

/// Writes a width x height JPEG (quality 95) of colourAt(x, y) to `name` in
/// `folder`, through a PNG that GStreamer re-encodes. Returns the file's path,
/// or an empty string with the reason in `error`. JPEG is lossy: compare its
/// colours with a tolerance, away from edges.
inline std::string writeJpeg(const std::string& folder, const std::string& name, int width, int height,
                             const std::function<Rgba(int x, int y)>& colourAt, std::string& error) {
    const std::string path = media_detail::joined(folder, name);
    const std::string png = path + ".source.png";
    if (!media_detail::quotable(path)) {
        error = "path holds a single quote";
        return std::string();
    }
    if (writePng(folder, name + ".source.png", width, height, colourAt).empty()) {
        error = "cannot write " + png;
        return std::string();
    }
    const bool ok = media_detail::runPipeline("filesrc location='" + png +
                                                  "' ! pngdec ! videoconvert ! jpegenc quality=95 ! filesink location='" +
                                                  path + "'",
                                              path + ".log", error);
    std::remove(png.c_str());
    return ok ? path : std::string();
}

/// The kinds of clip makeClip encodes.
enum class ClipFormat {
    H264Mp4,   ///< H.264 video in an MP4 container
    TheoraOgv, ///< Theora video in an Ogg container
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
    /// Adds a sine tone as long as the video (Vorbis for Ogg, none for MP4).
    bool withSound = false;
};

/// Encodes a clip of `settings` from videotestsrc to `name` in `folder`.
/// Returns the file's path, or an empty string with the reason in `error`.
inline std::string makeClip(const std::string& folder, const std::string& name, ClipFormat format,
                            const ClipSettings& settings, std::string& error) {
    const std::string path = media_detail::joined(folder, name);
    if (!media_detail::quotable(path)) {
        error = "path holds a single quote";
        return std::string();
    }
    const std::string video = "videotestsrc num-buffers=" + std::to_string(settings.frames) +
                              " pattern=" + settings.pattern + " ! video/x-raw,width=" +
                              std::to_string(settings.width) + ",height=" + std::to_string(settings.height) +
                              ",framerate=" + std::to_string(settings.framesPerSecond) + "/1 ! ";
    std::string pipeline;
    if (format == ClipFormat::H264Mp4) {
        pipeline = video + "x264enc speed-preset=ultrafast ! mp4mux ! filesink location='" + path + "'";
    } else {
        pipeline = video + "theoraenc ! oggmux name=mux ! filesink location='" + path + "'";
        if (settings.withSound) {
            // 4410 samples per buffer: ten buffers per second at 44.1 kHz.
            const int buffers = std::max(1, settings.frames * 10 / std::max(1, settings.framesPerSecond));
            pipeline += " audiotestsrc num-buffers=" + std::to_string(buffers) +
                        " samplesperbuffer=4410 ! audio/x-raw,rate=44100,channels=1 ! audioconvert ! vorbisenc ! mux.";
        }
    }
    return media_detail::runPipeline(pipeline, path + ".log", error) ? path : std::string();
}

} // namespace velmora_test
