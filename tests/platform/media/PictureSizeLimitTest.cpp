// Pictures whose headers promise more pixels than can be shown: refused from
// the header, in every format and under any name, without the memory a
// decoder would take, with one warning naming the file and the size; formats
// that cannot be sized first, refused undecoded; and video frames too large
// for one texture, refused at the first frame and at any later change of size.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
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

void putLittleShort(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putLittleLong(Bytes& out, std::uint32_t value) {
    putLittleShort(out, value & 0xFFFF);
    putLittleShort(out, value >> 16);
}

void putLong(Bytes& out, std::uint32_t value) {
    putShort(out, value >> 16);
    putShort(out, value & 0xFFFF);
}

void putText(Bytes& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

// The formats below are those FreeImage cannot size without decoding; each
// file is a few dozen to a few hundred bytes and claims side x side pixels.

// 29 bytes: the logical screen and one frame of side x side, two pixels of data.
Bytes gifClaiming(unsigned side) {
    Bytes out;
    putText(out, "GIF89a");
    putLittleShort(out, side);
    putLittleShort(out, side);
    out.insert(out.end(), {0x00, 0x00, 0x00, 0x2C, 0, 0, 0, 0});
    putLittleShort(out, side);
    putLittleShort(out, side);
    out.insert(out.end(), {0x00, 0x02, 0x02, 0x4C, 0x01, 0x00, 0x3B});
    return out;
}

// The 128-byte header of an uncompressed 32-bit DDS, and a few bytes.
Bytes ddsClaiming(std::uint32_t side) {
    Bytes out;
    putText(out, "DDS ");
    putLittleLong(out, 124);
    putLittleLong(out, 0x1007); // caps, height, width, pixel format
    putLittleLong(out, side);
    putLittleLong(out, side);
    out.resize(76, 0);
    putLittleLong(out, 32);
    putLittleLong(out, 0x41); // RGB with alpha
    putLittleLong(out, 0);
    putLittleLong(out, 32);
    for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) putLittleLong(out, mask);
    putLittleLong(out, 0x1000);
    out.resize(128 + 16, 0);
    return out;
}

// The 512-byte header of an uncompressed 4-channel SGI picture, and a few bytes.
Bytes sgiClaiming(unsigned side) {
    Bytes out;
    putShort(out, 474);
    out.insert(out.end(), {0, 1});
    putShort(out, 3);
    putShort(out, side);
    putShort(out, side);
    putShort(out, 4);
    putLong(out, 0);
    putLong(out, 255);
    out.resize(512 + 16, 0);
    return out;
}

// A JPEG 2000 codestream: its size, one grey component, coding style,
// quantisation, one tile part of a few bytes and the end.
Bytes j2kClaiming(std::uint32_t side) {
    Bytes out = {0xFF, 0x4F, 0xFF, 0x51};
    putShort(out, 41);
    putShort(out, 0);
    for (std::uint32_t value : {side, side, 0u, 0u, side, side, 0u, 0u}) putLong(out, value);
    out.insert(out.end(), {0x00, 0x01, 0x07, 0x01, 0x01});
    out.insert(out.end(), {0xFF, 0x52, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0x04, 0x04, 0x00, 0x01});
    out.insert(out.end(), {0xFF, 0x5C, 0x00, 0x13, 0x40});
    out.insert(out.end(), 16, 0x48);
    out.insert(out.end(), {0xFF, 0x90, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFF, 0x93});
    out.insert(out.end(), 8, 0x00);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

void putBox(Bytes& out, const char* kind, const Bytes& body) {
    putLong(out, static_cast<std::uint32_t>(body.size() + 8));
    putText(out, kind);
    out.insert(out.end(), body.begin(), body.end());
}

// A JP2 file: signature, file type, a header box of side x side grey, and
// the codestream above.
Bytes jp2Claiming(std::uint32_t side) {
    Bytes out;
    putBox(out, "jP  ", {0x0D, 0x0A, 0x87, 0x0A});
    Bytes fileType;
    putText(fileType, "jp2 ");
    putLong(fileType, 0);
    putText(fileType, "jp2 ");
    putBox(out, "ftyp", fileType);
    Bytes imageHeader;
    putLong(imageHeader, side);
    putLong(imageHeader, side);
    imageHeader.insert(imageHeader.end(), {0x00, 0x01, 0x07, 0x07, 0x00, 0x00});
    Bytes colour = {0x01, 0x00, 0x00};
    putLong(colour, 17);
    Bytes header;
    putBox(header, "ihdr", imageHeader);
    putBox(header, "colr", colour);
    putBox(out, "jp2h", header);
    putBox(out, "jp2c", j2kClaiming(side));
    return out;
}

// A version 2 PICT: the 512-byte preamble, its frame, and one direct-bits
// rectangle of side x side 32-bit pixels with a few bytes of data.
Bytes pictClaiming(unsigned side) {
    Bytes out(512, 0);
    putShort(out, 0);
    for (unsigned value : {0u, 0u, side, side}) putShort(out, value);
    out.insert(out.end(), {0x00, 0x11, 0x02, 0xFF, 0x0C, 0x00});
    out.insert(out.end(), {0xFF, 0xFE, 0x00, 0x00, 0x00, 0x48, 0x00, 0x00, 0x00, 0x48, 0x00, 0x00});
    for (unsigned value : {0u, 0u, side, side}) putShort(out, value);
    out.insert(out.end(), 4, 0);
    putShort(out, 0x009A);
    putLong(out, 0xFF);
    putShort(out, 0x8000 | ((side * 4) & 0x3FFF));
    for (unsigned value : {0u, 0u, side, side}) putShort(out, value);
    for (unsigned value : {0u, 4u}) putShort(out, value);
    putLong(out, 0);
    putLong(out, 0x00480000);
    putLong(out, 0x00480000);
    for (unsigned value : {16u, 32u, 3u, 8u}) putShort(out, value);
    out.insert(out.end(), 12, 0);
    for (int rect = 0; rect < 2; ++rect) {
        for (unsigned value : {0u, 0u, side, side}) putShort(out, value);
    }
    putShort(out, 0);
    out.insert(out.end(), 32, 0);
    putShort(out, 0x00FF);
    return out;
}

// An IFF ILBM: a bitmap header of side x side in 24 planes, and a few bytes.
Bytes iffClaiming(unsigned side) {
    Bytes header;
    putShort(header, side);
    putShort(header, side);
    header.insert(header.end(), {0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 1, 1});
    putShort(header, side);
    putShort(header, side);
    // IFF chunks are led by their kind and length, as JP2 boxes are by
    // length and kind.
    auto putChunk = [](Bytes& out, const char* kind, const Bytes& body) {
        putText(out, kind);
        putLong(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    };
    Bytes form;
    putText(form, "ILBM");
    putChunk(form, "BMHD", header);
    putChunk(form, "BODY", Bytes(16, 0));
    Bytes out;
    putChunk(out, "FORM", form);
    return out;
}

// An MNG whose frame and embedded PNG both claim side x side.
Bytes mngClaiming(std::uint32_t side) {
    Bytes out = {0x8A, 'M', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes frame;
    for (std::uint32_t value : {side, side, 1000u, 1u, 1u, 0u, 1u}) putLong(frame, value);
    velmora_test::png_detail::putChunk(out, "MHDR", frame);
    Bytes png = pngHeader(side, side);
    out.insert(out.end(), png.begin() + 8, png.end());
    velmora_test::png_detail::putChunk(out, "MEND", {});
    return out;
}

// One field of /proc/self/status, in kB ("VmRSS", "VmHWM"); -1 when missing.
long statusKilobytes(const std::string& field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long value = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field.c_str(), field.size()) == 0 && line[field.size()] == ':') {
            value = std::strtol(line + field.size() + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// The resident set's peak, started again from the present ("5" resets the
// high-water mark), so that a load's peak is its own and not an earlier
// test's. Returns the resident size at the reset, in kB.
long restartPeak() {
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    EXPECT_NE(refs, nullptr) << "cannot reset the peak resident size";
    if (refs) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
    return statusKilobytes("VmRSS");
}

struct Refusal {
    bool loaded = true;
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
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const long residentBefore = restartPeak();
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
    result.peakGrowthMegabytes = (statusKilobytes("VmHWM") - residentBefore) / 1024;
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(image.isAllocated());
    EXPECT_FALSE(image.getTexture().isAllocated());
    return result;
}

// Decoding what these headers promise takes hundreds of megabytes to
// gigabytes; reading the header alone next to nothing. The bound is a small
// part of the picture budget (256 MiB as RGBA).
constexpr long mostGrowthMegabytes = 32;

void expectLittleMemory(const Refusal& refusal) {
    EXPECT_LT(refusal.peakGrowthMegabytes, mostGrowthMegabytes)
        << "the peak resident size grew by " << refusal.peakGrowthMegabytes << " MB before the refusal";
}

void expectOneWarning(const Refusal& refusal, const std::string& path, const std::string& size,
                      const std::string& reason) {
    EXPECT_FALSE(refusal.loaded);
    expectLittleMemory(refusal);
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

TEST(PictureSizeLimit, FormatsWithoutAHeaderOnlyReadAreBoundedUnderAnyName) {
    struct Row {
        const char* name;
        Bytes bytes;
        bool sized; // false: the format is not decoded at all
    };
    const unsigned side = 16000;
    const std::vector<Row> rows = {
        {"GIF", gifClaiming(side), true},   {"DDS", ddsClaiming(side), true},
        {"SGI", sgiClaiming(side), true},   {"J2K", j2kClaiming(side), false},
        {"JP2", jp2Claiming(side), false},  {"PICT", pictClaiming(side), false},
        {"IFF", iffClaiming(side), false},  {"MNG", mngClaiming(side), false},
    };
    for (const Row& row : rows) {
        for (const char* extension : {".png", ".jpg"}) {
            const std::string file = std::string("huge-") + row.name + extension;
            SCOPED_TRACE(file);
            const std::string path = media_test::writeFile(file, row.bytes);
            const Refusal refusal = loadImage(file, false);
            std::printf("%s: peak grew by %ld MB\n", file.c_str(), refusal.peakGrowthMegabytes);
            if (row.sized) {
                expectOneWarning(refusal, path, "16000 x 16000", "(8192 x 8192) one picture may have");
                continue;
            }
            EXPECT_FALSE(refusal.loaded);
            expectLittleMemory(refusal);
            EXPECT_EQ(refusal.err, "[ error ] ofImage::load: Cannot load \"" + path + "\": the " + row.name +
                                       " format is not read, as its size cannot be known before decoding\n");
            EXPECT_EQ(refusal.out, "");
        }
    }
}

TEST(PictureSizeLimit, SizedFormatsWithinTheBudgetStillLoad) {
    // A 2 x 1 GIF: one red and one blue pixel from a two-colour palette.
    Bytes gif;
    putText(gif, "GIF89a");
    putLittleShort(gif, 2);
    putLittleShort(gif, 1);
    gif.insert(gif.end(), {0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF});
    gif.insert(gif.end(), {0x2C, 0, 0, 0, 0});
    putLittleShort(gif, 2);
    putLittleShort(gif, 1);
    // LZW with 2-bit codes: clear (4), 0, 1, end (5), packed low bits first.
    gif.insert(gif.end(), {0x00, 0x02, 0x02, 0x44, 0x0A, 0x00, 0x3B});
    media_test::writeFile("small-gif.png", gif);
    ofImage image;
    image.setUseTexture(false);
    ASSERT_TRUE(image.load("small-gif.png"));
    EXPECT_EQ(image.getWidth(), 2.0f);
    EXPECT_EQ(image.getHeight(), 1.0f);
    const unsigned char* pixels = image.getPixels().getData();
    EXPECT_EQ(std::vector<int>(pixels, pixels + 8), (std::vector<int>{255, 0, 0, 255, 0, 0, 255, 255}));

    // Headers that end before their size, or that the decoder would not
    // bound, are refused undecoded.
    struct Row {
        const char* name;
        const char* format;
        Bytes bytes;
    };
    Bytes noFrame = gifClaiming(16);
    noFrame.resize(13);
    Bytes manyChannels = sgiClaiming(16);
    manyChannels[11] = 200;
    const std::vector<Row> rows = {
        {"a GIF that ends before its first frame", "GIF", noFrame},
        {"an SGI picture of 200 channels", "SGI", manyChannels},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = media_test::writeFile("cut.png", row.bytes);
        const Refusal refusal = loadImage("cut.png", false);
        EXPECT_FALSE(refusal.loaded);
        EXPECT_EQ(refusal.err, "[ error ] ofImage::load: Cannot load \"" + path + "\": the " + row.format +
                                   " header is incomplete\n");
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
    const bool loaded = player.load(path);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(loaded);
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

namespace {

// Plays `player` until `done` holds, or `seconds` pass (a time-out, not a
// bound: the test fails on what `done` says).
bool playUntil(ofVideoPlayer& player, const std::function<bool()>& done, double seconds = 20.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline && !done()) {
        player.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST_F(PictureSizeLimitInWindow, AVideoWhoseFramesGrowPastTheLimitIsStoppedBeforeTheLargerFrame) {
    const int side = largestTextureSide();
    ASSERT_GT(side, 0);
    // A chained Ogg: two clips one after the other, the second with frames
    // too wide for one texture. The decoder changes its frame size when the
    // second part begins.
    std::string error;
    velmora_test::ClipSettings small;
    small.width = 32;
    small.height = 16;
    small.frames = 4;
    small.pattern = "red";
    const std::string first = velmora_test::makeClip(media_test::folder(), "first.ogv",
                                                     velmora_test::ClipFormat::TheoraOgv, small, error);
    ASSERT_FALSE(first.empty()) << error;
    velmora_test::ClipSettings wide = small;
    wide.width = (side / 16 + 1) * 16;
    wide.pattern = "blue";
    const std::string second = velmora_test::makeClip(media_test::folder(), "second.ogv",
                                                      velmora_test::ClipFormat::TheoraOgv, wide, error);
    ASSERT_FALSE(second.empty()) << error;
    const std::string chained = velmora_test::readFile(first) + velmora_test::readFile(second);
    const std::string path = media_test::writeFile("chained.ogv", Bytes(chained.begin(), chained.end()));

    ofVideoPlayer player;
    player.setAudioEnabled(false); // no sound device, no warning about one
    player.setLoopState(OF_LOOP_NONE);
    ASSERT_TRUE(player.load(path));
    EXPECT_EQ(player.getWidth(), 32.0f);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    player.play();
    int largestUploaded = 0;
    const bool stopped = playUntil(player, [&] {
        largestUploaded = std::max(largestUploaded, static_cast<int>(player.getTexture().getWidth()));
        return !player.isLoaded();
    });
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(stopped) << "the second part played on: " << out << err;
    EXPECT_EQ(largestUploaded, 32) << "no frame of the second part reached the texture";
    const std::string expected = "[warning] ofVideoPlayer: Playback of \"" + path + "\" stopped: its frames became " +
                                 std::to_string(wide.width) + " x 16 pixels, more than the " +
                                 std::to_string(side) + " pixels a side that one texture of this GL holds";
    EXPECT_EQ(velmora_test::linesOf(out), std::vector<std::string>{expected});
    EXPECT_EQ(err, "");
    // The last good frame stays shown; nothing more plays.
    EXPECT_EQ(player.getTexture().getWidth(), 32.0f);
    player.play();
    player.update();
    EXPECT_FALSE(player.isLoaded());
}

} // namespace
