/*
 * Builds PNG files byte by byte and lets GStreamer encode JPEG files and clips, all inside a
 * temporary folder that lives as long as the process. For a PNG, encodePng packs each row to its
 * bit depth, wraps the rows in an uncompressed zlib stream and frames every part as a checksummed
 * chunk. makeJpeg and clip compose a pipeline description and pass it to runPipeline, which blocks
 * until the stream ends, fails or times out. Output paths start with folder(), so the first use
 * also sets the data root.
 */
#include "TestMedia.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "ofFilePath.h"

namespace media_test {
namespace {

// Owns a directory on disk from constructor to destructor. Copying is disabled because the first
// copy destroyed would delete the directory under the other.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/velmora-media-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? std::string(made) + "/" : std::string();
    }
    ~TemporaryFolder() {
        // With an error_code a failed removal is reported there instead of thrown out of the
        // destructor, which would end the process.
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    std::string path;
};

// PNG and the zlib trailer store integers high byte first: 258 is appended as 00 00 01 02.
void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // One step per bit: the bit shifted out decides whether the polynomial, in reflected
            // bit order, is mixed in. Doing this once for all 256 byte values lets the loop below
            // take a whole byte at a time.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Here a is one plus the sum of the bytes and b the sum of the successive values of a, both modulo
// 65521. The single byte 5 gives a = 6 and b = 6, so 0x00060006. Reducing at every step keeps both
// sums far from overflow.
std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void appendChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    appendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers type and data but not the length, so the start is noted after the length
    // is written. For IEND, which has no data, it covers the four type letters alone.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian32(out, crc32(out.data() + start, out.size() - start));
}

int channelsOf(int colourType) {
    switch (colourType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
    }
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    // The zlib header names deflate with a 32 KB window; read as one big-endian number, the two
    // bytes must be a multiple of 31.
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t offset = 0;
    // The body runs at least once, so empty input still yields the final block that a deflate
    // stream needs.
    do {
        // A stored block has a 16-bit length, so longer data is split: 70000 bytes become blocks
        // of 65535 and 4465.
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        // The length follows again with its bits inverted, low byte first; a decoder rejects the
        // block if the two disagree.
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>((~length) >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                   raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    appendBigEndian32(out, adler32(raw));
    return out;
}

std::vector<std::uint8_t> packRow(const std::vector<std::uint16_t>& samples, int bitDepth) {
    std::vector<std::uint8_t> row;
    if (bitDepth == 16) {
        for (std::uint16_t s : samples) {
            row.push_back(static_cast<std::uint8_t>(s >> 8));
            row.push_back(static_cast<std::uint8_t>(s));
        }
    } else if (bitDepth == 8) {
        for (std::uint16_t s : samples) row.push_back(static_cast<std::uint8_t>(s));
    } else {
        int used = 0;
        std::uint8_t current = 0;
        for (std::uint16_t s : samples) {
            // Samples fill a byte from the high bits down. At depth 2, the samples 1, 2 and 3
            // shift by 6, 4 and 2 and give 0x6C. A sample of 2^bitDepth or more would spill into
            // its neighbour's bits.
            current = static_cast<std::uint8_t>(current | (s << (8 - bitDepth - used)));
            used += bitDepth;
            if (used == 8) {
                row.push_back(current);
                current = 0;
                used = 0;
            }
        }
        // Each row starts on a fresh byte, so a partly filled one is written with zeros in its low
        // bits: ten 1-bit samples take two bytes.
        if (used > 0) row.push_back(current);
    }
    return row;
}

GstElement* launch(const std::string& description, std::string& error) {
    gst_init(nullptr, nullptr);
    GError* parseError = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &parseError);
    // The parser can return a pipeline and an error together. Both count as failure here, so a
    // partly built pipeline is released too.
    if (parseError) {
        error = parseError->message;
        g_error_free(parseError);
        if (pipeline) gst_object_unref(pipeline);
        return nullptr;
    }
    return pipeline;
}

} // namespace

const std::string& folder() {
    static TemporaryFolder temporary;
    static const bool madeDataFolder = [] {
        ofSetDataPathRoot(temporary.path);
        return true;
    }();
    (void)madeDataFolder;
    return temporary.path;
}

std::vector<std::uint8_t> encodePng(const PngPicture& picture) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian32(header, static_cast<std::uint32_t>(picture.width));
    appendBigEndian32(header, static_cast<std::uint32_t>(picture.height));
    header.push_back(static_cast<std::uint8_t>(picture.bitDepth));
    header.push_back(static_cast<std::uint8_t>(picture.colourType));
    header.push_back(0);  // deflate
    header.push_back(0);  // adaptive filtering
    header.push_back(0);  // no interlace
    appendChunk(out, "IHDR", header);
    // The order matters to decoders: the palette comes before its transparency values, and both
    // before the image data.
    if (!picture.palette.empty()) {
        std::vector<std::uint8_t> palette;
        for (const auto& entry : picture.palette) palette.insert(palette.end(), entry.begin(), entry.end());
        appendChunk(out, "PLTE", palette);
    }
    if (!picture.transparency.empty()) appendChunk(out, "tRNS", picture.transparency);
    std::vector<std::uint8_t> raw;
    for (const auto& samples : picture.rows) {
        // A mismatch fails the test but does not stop the encoding, so the caller still gets bytes
        // back.
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(picture.width * channelsOf(picture.colourType)));
        raw.push_back(0);  // filter type None
        const std::vector<std::uint8_t> packed = packRow(samples, picture.bitDepth);
        raw.insert(raw.end(), packed.begin(), packed.end());
    }
    appendChunk(out, "IDAT", zlibStored(raw));
    appendChunk(out, "IEND", {});
    return out;
}

std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = folder() + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(file.good()) << "cannot write " << path;
    return path;
}

PngPicture twoHalves(int width, int height, std::array<std::uint8_t, 4> top, std::array<std::uint8_t, 4> bottom) {
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colourType = 6;
    picture.bitDepth = 8;
    for (int y = 0; y < height; ++y) {
        const auto& colour = y < height / 2 ? top : bottom;
        std::vector<std::uint16_t> row;
        for (int x = 0; x < width; ++x) row.insert(row.end(), colour.begin(), colour.end());
        picture.rows.push_back(row);
    }
    return picture;
}

bool runPipeline(const std::string& description, std::string& error) {
    GstElement* pipeline = launch(description, error);
    if (!pipeline) return false;
    // The change to playing may finish later on other threads, so only an immediate refusal shows
    // here; later errors arrive on the bus.
    bool ok = gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    if (!ok) error = "cannot start";
    GstBus* bus = gst_element_get_bus(pipeline);
    if (ok) {
        // Messages of other types are dropped while waiting. End of stream is posted once the
        // sinks have finished, so the output is complete by then; a null message means the 20
        // seconds ran out.
        GstMessage* message = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
                                                         static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (!message) {
            ok = false;
            error = "timed out";
        } else {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* failure = nullptr;
                gst_message_parse_error(message, &failure, nullptr);
                error = failure ? failure->message : "error";
                if (failure) g_error_free(failure);
                ok = false;
            }
            gst_message_unref(message);
        }
    }
    gst_object_unref(bus);
    // Reached after success and failure alike. Elements must be back in the null state before the
    // last reference goes, and this also stops the streaming threads and closes the files.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok;
}

std::string makeJpeg(const std::string& pngName, const std::string& jpegName) {
    const std::string target = folder() + jpegName;
    std::string error;
    // The quotes keep a path containing spaces together as one property value.
    const bool ok = runPipeline("filesrc location=\"" + folder() + pngName +
                                    "\" ! pngdec ! videoconvert ! jpegenc quality=95 ! filesink location=\"" + target +
                                    "\"",
                                error);
    if (!ok) {
        ADD_FAILURE() << "cannot make " << jpegName << ": " << error;
        return std::string();
    }
    return target;
}

std::string clip(Clip which) {
    static std::map<Clip, std::string> made;
    auto found = made.find(which);
    if (found != made.end()) return found->second;

    const std::string video = "video/x-raw,width=160,height=120,framerate=30/1";
    std::string name;
    std::string description;
    switch (which) {
    case Clip::BallMp4:
        name = "ball.mp4";
        description = "videotestsrc num-buffers=30 pattern=ball ! " + video +
                      " ! x264enc speed-preset=ultrafast ! mp4mux ! filesink location=\"" + folder() + name + "\"";
        break;
    // The sound branch joins the muxer by its name through the closing "mux.". Ten buffers of 4410
    // samples at 44100 per second last one second, the same as 30 frames at 30 per second.
    case Clip::BallOggWithSound:
        name = "ball.ogv";
        description = "videotestsrc num-buffers=30 pattern=ball ! " + video +
                      " ! theoraenc ! oggmux name=mux ! filesink location=\"" + folder() + name +
                      "\" audiotestsrc num-buffers=10 samplesperbuffer=4410 ! audio/x-raw,rate=44100,channels=1 ! "
                      "audioconvert ! vorbisenc ! mux.";
        break;
    case Clip::BarsMp4:
        name = "bars.mp4";
        description = "videotestsrc num-buffers=15 pattern=smpte ! " + video +
                      " ! x264enc speed-preset=ultrafast ! mp4mux ! filesink location=\"" + folder() + name + "\"";
        break;
    case Clip::SoundOnlyOgg:
        name = "sound.ogg";
        description = "audiotestsrc num-buffers=10 samplesperbuffer=4410 ! audio/x-raw,rate=44100,channels=1 ! "
                      "audioconvert ! vorbisenc ! oggmux ! filesink location=\"" + folder() + name + "\"";
        break;
    }
    std::string error;
    if (!runPipeline(description, error)) {
        ADD_FAILURE() << "cannot encode " << name << ": " << error;
        return std::string();
    }
    made[which] = name;
    return name;
}

} // namespace media_test
