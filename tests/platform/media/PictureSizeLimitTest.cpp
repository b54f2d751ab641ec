// Pictures whose headers promise more pixels than can be shown: refused from
// the header, quickly and without the memory a decoder would take, with one
// warning naming the file and the size; and video frames too large for one
// texture, refused at the first frame.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "FileContents.h"
#include "GlTestWindow.h"
#include "LogLines.h"
#include "MediaTestFiles.h"
#include "TestMedia.h"
#include "ofGL.h"
#include "ofImage.h"
#include "ofPictureSizeLimit.h"
#include "ofVideoPlayer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

void putShort(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// A PNG of a few dozen bytes whose header says width x height (8-bit RGBA),
// followed by a sliver of picture data and the end chunk.
Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    velmora_test::png_detail::putBigEndian(header, width);
    velmora_test::png_detail::putBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    velmora_test::png_detail::putChunk(out, "IHDR", header);
    velmora_test::png_detail::putChunk(out, "IDAT", velmora_test::png_detail::zlibStored(Bytes(5, 0)));
    velmora_test::png_detail::putChunk(out, "IEND", {});
    return out;
}

// A baseline grey JPEG of about 200 bytes whose frame header says width x
// height: a quantisation table, the frame, the scan header, a little entropy
// data and the end marker (no Huffman tables: the header is all a reader
// needs to know the size).
Bytes jpegHeader(unsigned width, unsigned height) {
    Bytes out = {0xFF, 0xD8};
    out.insert(out.end(), {0xFF, 0xDB, 0x00, 0x43, 0x00});
    out.insert(out.end(), 64, 1);
    out.insert(out.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08});
    putShort(out, height);
    putShort(out, width);
    out.insert(out.end(), {0x01, 0x01, 0x11, 0x00});
    out.insert(out.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    out.insert(out.end(), 100, 0x2A);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Refusal {
    bool loaded = true;
    double seconds = 0.0;
    long peakGrowthMegabytes = 0;
    std::string out;
    std::string err;
};

// Loads `name` from the media folder on a thread of its own; a load that
// does not end within 20 s (a decoder allocating for the header's size)
// ends the test program, since the thread cannot be stopped.
Refusal loadImage(const std::string& name, bool useTexture) {
    Refusal result;
    ofImage image;
    image.setUseTexture(useTexture);
    const long peakBefore = peakResidentKilobytes();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto start = Clock::now();
    if (useTexture) {
        // GL calls belong to the main thread; the decoder's work is bounded
        // by the same check either way.
        result.loaded = image.load(name);
    } else {
        auto loading = std::async(std::launch::async, [&] { return image.load(name); });
        if (loading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            std::fprintf(stderr, "loading %s did not end within 20 s\n", name.c_str());
            std::_Exit(1);
        }
        result.loaded = loading.get();
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    result.peakGrowthMegabytes = (peakResidentKilobytes() - peakBefore) / 1024;
    EXPECT_FALSE(image.isAllocated());
    EXPECT_FALSE(image.getTexture().isAllocated());
    return result;
}

void expectOneWarning(const Refusal& refusal, const std::string& path, const std::string& size,
                      const std::string& reason) {
    EXPECT_FALSE(refusal.loaded);
    // Generous bounds: decoding what these headers promise takes seconds and
    // gigabytes, reading the header alone next to nothing.
    EXPECT_LT(refusal.seconds, 2.0);
    EXPECT_LT(refusal.peakGrowthMegabytes, 200);
    const std::vector<std::string> lines = velmora_test::linesOf(refusal.out);
    ASSERT_EQ(lines.size(), 1u) << refusal.out;
    EXPECT_EQ(lines[0].rfind("[warning] ofImage::load: Not loading \"" + path + "\": it is " + size + " pixels, ", 0), 0u)
        << lines[0];
    EXPECT_TRUE(velmora_test::contains(lines[0], reason)) << lines[0];
    EXPECT_EQ(refusal.err, "");
}

TEST(PictureSizeLimit, HugeHeadersAreRefusedFromTheHeaderAlone) {
    struct Row {
        const char* name;
        const char* file;
        Bytes bytes;
        const char* size;
    };
    const std::vector<Row> rows = {
        {"JPEG claiming 65500 x 65500", "huge.jpg", jpegHeader(65500, 65500), "65500 x 65500"},
        {"PNG claiming 65535 x 65535", "huge.png", pngHeader(65535, 65535), "65535 x 65535"},
        {"PNG one row over the pixel budget", "tall.png", pngHeader(8192, 8193), "8192 x 8193"},
        {"JPEG one column over the pixel budget", "wide.jpg", jpegHeader(8193, 8192), "8193 x 8192"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = media_test::writeFile(row.file, row.bytes);
        const Refusal refusal = loadImage(row.file, false);
        expectOneWarning(refusal, path, row.size, "(8192 x 8192) one picture may have");
        // The file is the user's: reading it changes nothing.
        const std::string kept = velmora_test::readFile(path);
        EXPECT_EQ(Bytes(kept.begin(), kept.end()), row.bytes);
    }
}

TEST(PictureSizeLimit, PicturesWithinTheBudgetStillLoad) {
    // Right at the budget would take a quarter of a gigabyte to decode; a
    // small picture shows the check lets ordinary files through, and the
    // budget's own edge is the pure check's.
    media_test::writeFile("small.png",
                          media_test::encodePng(media_test::twoHalves(16, 8, {1, 2, 3, 255}, {4, 5, 6, 255})));
    ofImage image;
    image.setUseTexture(false);
    EXPECT_TRUE(image.load("small.png"));
    EXPECT_EQ(ofWhyPictureTooLarge(8192, 8192), "");
    EXPECT_EQ(ofWhyPictureTooLarge(1, 8192 * 8192), "");
    EXPECT_NE(ofWhyPictureTooLarge(8192, 8193), "");
}

class PictureSizeLimitInWindow : public velmora_test::GlWindowTest {
protected:
    int largestTextureSide() {
        GLint side = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
        return side;
    }
};

TEST_F(PictureSizeLimitInWindow, APictureWiderThanTheLargestTextureIsRefusedFromItsHeader) {
    const int side = largestTextureSide();
    ASSERT_GT(side, 0);
    // Few pixels in all, so only the GL's limit stands in the way.
    const std::string path = media_test::writeFile("wider.png", pngHeader(static_cast<std::uint32_t>(side) + 1, 2));
    const Refusal refusal = loadImage("wider.png", true);
    expectOneWarning(refusal, path, std::to_string(side + 1) + " x 2",
                     "more than the " + std::to_string(side) + " pixels a side that one texture of this GL holds");
}

TEST_F(PictureSizeLimitInWindow, VideoFramesWiderThanTheLargestTextureAreRefusedAtTheFirstFrame) {
    const int side = largestTextureSide();
    ASSERT_GT(side, 0);
    velmora_test::ClipSettings settings;
    settings.width = (side / 16 + 1) * 16; // Theora codes whole 16-pixel blocks
    settings.height = 16;
    settings.frames = 2;
    settings.pattern = "red";
    std::string error;
    const std::string path = velmora_test::makeClip(media_test::folder(), "wider.ogv",
                                                    velmora_test::ClipFormat::TheoraOgv, settings, error);
    ASSERT_FALSE(path.empty()) << error;
    const std::string before = velmora_test::readFile(path);

    ofVideoPlayer player;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto start = Clock::now();
    const bool loaded = player.load(path);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(loaded);
    EXPECT_LT(seconds, 5.0);
    EXPECT_FALSE(player.isLoaded());
    EXPECT_FALSE(player.getTexture().isAllocated());
    EXPECT_EQ(player.getWidth(), 0.0f);
    const std::string expected = "[warning] ofVideoPlayer::load: Not loading \"" + path + "\": its frames are " +
                                 std::to_string(settings.width) + " x 16 pixels, more than the " +
                                 std::to_string(side) + " pixels a side that one texture of this GL holds";
    EXPECT_EQ(velmora_test::countLines(out, expected), 1) << out;
    EXPECT_EQ(err, "");
    EXPECT_EQ(velmora_test::readFile(path), before);
    // Nothing of the refused video is left to play.
    player.play();
    player.update();
    EXPECT_FALSE(player.getTexture().isAllocated());
}

} // namespace
