/*
 * Checks that ofImage decodes PNG and JPEG files into RGBA pixels, that a failed load leaves the
 * image empty with one log line, and that the texture follows the pixels. Each test writes its own
 * files through the media_test helpers and then loads them by name or path. The ImageDecoding
 * tests turn the texture off, so they need no window. The ImageTexture tests run on the window
 * fixture, draw the picture and read pixels back. PNG variants come from a table that pairs the
 * samples to encode with the pixels expected after decoding.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "GlTestWindow.h"
#include "MediaTestFiles.h"
#include "ofImage.h"

using media_test::PngPicture;

namespace {

using Rgba = std::array<std::uint8_t, 4>;

// Rows of expected RGBA pixels, top row first.
using Expected = std::vector<std::vector<Rgba>>;

// Sizes are asserted before any pixel is read, so the indexing into the expected rows stays in
// range. A failed ASSERT leaves only this helper; the calling test carries on.
void expectPixels(const ofImage& image, const Expected& expected) {
    ASSERT_TRUE(image.isAllocated());
    const ofPixels& pixels = image.getPixels();
    ASSERT_EQ(pixels.getNumChannels(), 4);
    ASSERT_EQ(pixels.getHeight(), static_cast<int>(expected.size()));
    for (int y = 0; y < pixels.getHeight(); ++y) {
        ASSERT_EQ(pixels.getWidth(), static_cast<int>(expected[y].size()));
        for (int x = 0; x < pixels.getWidth(); ++x) {
            // The index points at the first of the pixel's four channels, so i + 3 is its alpha.
            const std::size_t i = pixels.getPixelIndex(x, y);
            const Rgba actual = {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
            EXPECT_EQ(actual, expected[y][x]) << "pixel (" << x << ", " << y << ")";
        }
    }
}

// Puts one level in all three colour channels and is opaque unless told otherwise: grey(85) is
// {85, 85, 85, 255}.
Rgba grey(std::uint8_t level, std::uint8_t alpha = 255) {
    return {level, level, level, alpha};
}

// One row of the decoding table: the picture as handed to the encoder, and the RGBA pixels that
// loading it must give.
struct PngCase {
    const char* name;
    PngPicture picture;
    Expected expected;
};

// Each row lists its samples interleaved, one number per sample whatever the bit depth. There must
// be at least one row, because the width is worked out from the first.
PngPicture png(int colourType, int bitDepth, std::vector<std::vector<std::uint16_t>> rows) {
    PngPicture picture;
    picture.colourType = colourType;
    picture.bitDepth = bitDepth;
    picture.height = static_cast<int>(rows.size());
    // Samples per pixel by PNG colour type: RGB has 3, grey with alpha 2, RGBA 4, and plain grey
    // and palette 1. A type 6 row of 12 samples is thus 12 / 4 = 3 pixels wide.
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    picture.width = static_cast<int>(rows[0].size()) / channels;
    // Moving the rows has to come last, since height and width are read from them above.
    picture.rows = std::move(rows);
    return picture;
}

std::vector<PngCase> pngCases() {
    std::vector<PngCase> cases;
    cases.push_back({"8-bit RGBA",
                     png(6, 8, {{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}, {12, 34, 56, 78, 255, 255, 255, 255, 0, 0, 0, 255}}),
                     {{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}}, {{12, 34, 56, 78}, grey(255), grey(0)}}});
    // The file has no alpha samples, so every expected pixel gets alpha 255.
    cases.push_back({"8-bit RGB",
                     png(2, 8, {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {12, 34, 56, 255, 255, 255, 0, 0, 0}}),
                     {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}, {{12, 34, 56, 255}, grey(255), grey(0)}}});
    // 16-bit samples of the form k * 257 map to exactly k in 8 bits.
    cases.push_back({"16-bit RGBA",
                     png(6, 16, {{0xFFFF, 0, 0, 0xFFFF, 0x1212, 0x3434, 0x5656, 0x8080}, {0, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}}),
                     {{{255, 0, 0, 255}, {0x12, 0x34, 0x56, 0x80}}, {{0, 0, 0, 0}, grey(255)}}});
    cases.push_back({"16-bit RGB",
                     png(2, 16, {{0xFFFF, 0, 0, 0x1212, 0x3434, 0x5656}, {0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}}),
                     {{{255, 0, 0, 255}, {0x12, 0x34, 0x56, 255}}, {{0, 0, 255, 255}, grey(255)}}});
    cases.push_back({"8-bit grey", png(0, 8, {{0, 85, 170, 255}, {255, 170, 85, 0}}),
                     {{grey(0), grey(85), grey(170), grey(255)}, {grey(255), grey(170), grey(85), grey(0)}}});
    // Five 1-bit pixels do not fill a byte, and PNG starts each row on a new byte. A decoder that
    // ran on into the padding would get the second row wrong.
    cases.push_back({"1-bit grey", png(0, 1, {{0, 1, 0, 1, 1}, {1, 0, 1, 0, 0}}),
                     {{grey(0), grey(255), grey(0), grey(255), grey(255)},
                      {grey(255), grey(0), grey(255), grey(0), grey(0)}}});
    // Four-bit samples are stretched to the full range by a factor of 17: 5 becomes 85, 10 becomes
    // 170 and 15 becomes 255.
    cases.push_back({"4-bit grey", png(0, 4, {{0, 5, 10, 15}, {15, 10, 5, 0}}),
                     {{grey(0), grey(85), grey(170), grey(255)}, {grey(255), grey(170), grey(85), grey(0)}}});
    cases.push_back({"16-bit grey", png(0, 16, {{0, 0x5555, 0xAAAA, 0xFFFF}, {0xFFFF, 0xAAAA, 0x5555, 0}}),
                     {{grey(0), grey(85), grey(170), grey(255)}, {grey(255), grey(170), grey(85), grey(0)}}});
    // Samples come in pairs of level and alpha, so 85, 128 is one half-transparent pixel, grey(85,
    // 128).
    cases.push_back({"8-bit grey with alpha", png(4, 8, {{0, 255, 85, 128}, {170, 0, 255, 255}}),
                     {{grey(0, 255), grey(85, 128)}, {grey(170, 0), grey(255, 255)}}});
    cases.push_back({"16-bit grey with alpha", png(4, 16, {{0, 0xFFFF, 0x5555, 0x8080}, {0xAAAA, 0, 0xFFFF, 0xFFFF}}),
                     {{grey(0, 255), grey(85, 128)}, {grey(170, 0), grey(255, 255)}}});

    // The samples are indices into the palette set below: index 1 picks green and the second
    // transparency entry, giving {0, 255, 0, 128}.
    PngCase palette{"8-bit palette with transparency", png(3, 8, {{0, 1, 2, 3}, {3, 2, 1, 0}}),
                    {{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, grey(255)},
                     {grey(255), {0, 0, 255, 0}, {0, 255, 0, 128}, {255, 0, 0, 255}}}};
    palette.picture.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    palette.picture.transparency = {255, 128, 0};  // the fourth entry stays opaque
    // The vector stores a copy, so palette and transparency must be filled in before this.
    cases.push_back(palette);

    // Two bits can address exactly the four palette entries. Without a transparency list all of
    // them come out opaque.
    PngCase smallPalette{"2-bit palette", png(3, 2, {{0, 1, 2}, {3, 3, 0}}),
                         {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}, {grey(255), grey(255), {255, 0, 0, 255}}}};
    smallPalette.picture.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    cases.push_back(smallPalette);
    return cases;
}

// Loads on another thread, so that a load that blocks fails the test instead of
// hanging it.
bool loadWithin(ofImage& image, const std::string& path, std::chrono::milliseconds limit, bool& finished) {
    // The image is captured by reference and used on the other thread, so the caller must not
    // touch it until this function returns.
    auto result = std::async(std::launch::async, [&image, path] { return image.load(path); });
    finished = result.wait_for(limit) == std::future_status::ready;
    if (!finished) {
        // Unblock a reader stuck on a FIFO: a writer that opens and closes it
        // gives the reader an end of file.
        const int writer = ::open((media_test::folder() + path).c_str(), O_WRONLY | O_NONBLOCK);
        // Opening a FIFO for writing without blocking fails when nobody is reading it, and then
        // there is nothing to close.
        if (writer >= 0) ::close(writer);
    }
    // Waits for the load even when the limit has passed, so the thread is done with the image
    // before the caller looks at it.
    return result.get();
}

} // namespace

// One image is reused for the whole table, so each load must also replace the size and pixels of
// the one before.
TEST(ImageDecoding, EveryPngKindBecomesRgbaWithTopRowFirst) {
    ofImage image;
    // Uploading a texture needs a GL context, and this test opens no window.
    image.setUseTexture(false);
    for (const PngCase& row : pngCases()) {
        SCOPED_TRACE(row.name);
        // Colour type and bit depth together are unique in the table, so no case overwrites
        // another's file.
        const std::string name = std::string("kind-") + std::to_string(row.picture.colourType) + "-" +
                                 std::to_string(row.picture.bitDepth) + ".png";
        media_test::writeFile(name, media_test::encodePng(row.picture));
        ASSERT_TRUE(image.load(name));
        EXPECT_EQ(image.getWidth(), static_cast<float>(row.picture.width));
        EXPECT_EQ(image.getHeight(), static_cast<float>(row.picture.height));
        expectPixels(image, row.expected);
    }
}

// JPEG is lossy, so colours are compared within 24 levels. It stores no alpha, so alpha must be
// exactly 255.
TEST(ImageDecoding, JpegDecodesToNearlyTheSameColours) {
    media_test::writeFile("halves.png", media_test::encodePng(media_test::twoHalves(32, 32, {230, 30, 30, 255}, {30, 30, 230, 255})));
    // Both common extensions must lead to the same result.
    for (const char* name : {"halves.jpg", "halves.jpeg"}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(media_test::makeJpeg("halves.png", name).empty());
        ofImage image;
        image.setUseTexture(false);
        ASSERT_TRUE(image.load(name));
        ASSERT_EQ(image.getWidth(), 32.0f);
        ASSERT_EQ(image.getHeight(), 32.0f);
        const ofPixels& pixels = image.getPixels();
        // Away from the edge between the halves, where chroma subsampling blurs.
        const std::size_t top = pixels.getPixelIndex(16, 4);
        // Rows 4 and 28 lie well inside the upper half, rows 0 to 15, and the lower half, rows 16
        // to 31.
        const std::size_t bottom = pixels.getPixelIndex(16, 28);
        EXPECT_NEAR(pixels[top], 230, 24);
        EXPECT_NEAR(pixels[top + 2], 30, 24);
        EXPECT_EQ(pixels[top + 3], 255);
        EXPECT_NEAR(pixels[bottom], 30, 24);
        EXPECT_NEAR(pixels[bottom + 2], 230, 24);
    }
}

TEST(ImageDecoding, AbsolutePathsBypassTheDataFolder) {
    const std::string path = media_test::writeFile("absolute.png", media_test::encodePng(media_test::twoHalves(4, 4, {1, 2, 3, 255}, {4, 5, 6, 255})));
    ofImage image;
    image.setUseTexture(false);
    ASSERT_TRUE(image.load(path));
    // The first byte is the red of the top half's {1, 2, 3}, which shows that the intended file
    // was read.
    EXPECT_EQ(image.getPixels()[0], 1);
}

TEST(ImageDecoding, FailedLoadsReturnFalseLeaveNothingAndLogOneLine) {
    media_test::writeFile("good.png", media_test::encodePng(media_test::twoHalves(8, 8, {255, 0, 0, 255}, {0, 0, 255, 255})));
    std::vector<std::uint8_t> truncated = media_test::encodePng(media_test::twoHalves(64, 64, {255, 0, 0, 255}, {0, 0, 255, 255}));
    // Half the bytes still begin like a PNG, so the failure has to come from decoding and not from
    // recognising the format.
    truncated.resize(truncated.size() / 2);
    media_test::writeFile("truncated.png", truncated);
    std::vector<std::uint8_t> badChecksum = media_test::encodePng(media_test::twoHalves(8, 8, {255, 0, 0, 255}, {0, 0, 255, 255}));
    badChecksum[40] ^= 0xFF;  // inside the picture data: zlib's checksum no longer matches
    media_test::writeFile("corrupt.png", badChecksum);
    // The name promises a JPEG but the bytes do not, so the extension alone must not decide.
    media_test::writeFile("garbage.jpg", std::vector<std::uint8_t>(300, 0x5A));
    media_test::writeFile("empty.png", {});
    std::filesystem::create_directories(media_test::folder() + "folder.png");
    // A FIFO without a writer would block a plain open for reading. mkfifo also fails when the
    // name already exists, so the folder must not hold one from an earlier run.
    ASSERT_EQ(::mkfifo((media_test::folder() + "fifo.png").c_str(), 0600), 0);

    struct Case {
        const char* name;
        const char* path;
        // Text that the log line has to contain, so each failure is told apart and not just
        // reported.
        const char* reason;
    };
    const Case cases[] = {
        {"missing file", "missing.png", "no such file"},
        {"truncated PNG", "truncated.png", "cannot decode"},
        {"PNG with a broken checksum", "corrupt.png", "cannot decode"},
        {"bytes that are no picture", "garbage.jpg", "not a picture format"},
        {"empty file", "empty.png", "empty file"},
        {"folder", "folder.png", "is a folder"},
        {"FIFO", "fifo.png", "not a regular file"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ofImage image;
        image.setUseTexture(false);
        ASSERT_TRUE(image.load("good.png"));  // a failed load also drops what was there
        // Capturing starts after the good load, so the output checked below belongs to the failing
        // load alone.
        testing::internal::CaptureStderr();
        bool finished = false;
        const bool loaded = loadWithin(image, row.path, std::chrono::seconds(5), finished);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(finished) << "load blocked";
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(image.isAllocated());
        EXPECT_EQ(image.getWidth(), 0.0f);
        EXPECT_FALSE(image.getTexture().isAllocated());
        EXPECT_NE(log.find("ofImage::load"), std::string::npos) << log;
        EXPECT_NE(log.find(row.path), std::string::npos) << log;
        EXPECT_NE(log.find(row.reason), std::string::npos) << log;
        // Exactly one newline means one log line per failure, with function, path and reason all
        // on it.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

// An empty subclass gives these tests their own suite name while keeping the window fixture.
class ImageTexture : public velmora_test::GlWindowTest {};

TEST_F(ImageTexture, LoadedPictureDrawsRightWayUpAtItsSize) {
    media_test::writeFile("draw.png", media_test::encodePng(media_test::twoHalves(40, 20, {255, 0, 0, 255}, {0, 0, 255, 255})));
    ofImage image;
    // Taken before the first load, because code that holds on to the texture's address must still
    // find it there after loading.
    const ofTexture* texture = &image.getTexture();
    ASSERT_TRUE(image.load("draw.png"));
    EXPECT_EQ(&image.getTexture(), texture);
    ASSERT_TRUE(image.getTexture().isAllocated());
    EXPECT_EQ(image.getTexture().getWidth(), 40.0f);
    EXPECT_EQ(image.getTexture().getHeight(), 20.0f);

    // The 40 by 20 picture covers x 100 to 140 and y 50 to 70. The probes at y 52 and 67 fall in
    // its two halves; those at x 98 and y 72 are 2 pixels outside and must stay black.
    image.draw(100, 50);
    struct Probe {
        const char* name;
        int x, y;
        glm::u8vec4 colour;
    };
    const Probe probes[] = {
        {"top half", 120, 52, {255, 0, 0, 255}},
        {"bottom half", 120, 67, {0, 0, 255, 255}},
        {"left of the picture", 98, 60, {0, 0, 0, 255}},
        {"below the picture", 120, 72, {0, 0, 0, 255}},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        EXPECT_EQ(velmora_test::readPixel(probe.x, probe.y), probe.colour);
    }
}

TEST_F(ImageTexture, JpegDrawsItsColours) {
    media_test::writeFile("halves-gl.png", media_test::encodePng(media_test::twoHalves(32, 32, {0, 200, 0, 255}, {200, 200, 200, 255})));
    ASSERT_FALSE(media_test::makeJpeg("halves-gl.png", "halves-gl.jpg").empty());
    ofImage image;
    ASSERT_TRUE(image.load("halves-gl.jpg"));
    // Drawn at twice its size, so window rows 8 and 56 show picture rows 4 and 28, away from the
    // blurred edge between the halves.
    image.draw(0, 0, 64, 64);
    const glm::u8vec4 top = velmora_test::readPixel(32, 8);
    const glm::u8vec4 bottom = velmora_test::readPixel(32, 56);
    EXPECT_NEAR(top.r, 0, 24);
    EXPECT_NEAR(top.g, 200, 24);
    EXPECT_NEAR(bottom.r, 200, 24);
    EXPECT_NEAR(bottom.b, 200, 24);
}

// The texture object stays at one address for the life of the image; clear and a failed load only
// release what it holds.
TEST_F(ImageTexture, ClearAndFailedLoadKeepTheTextureObjectButFreeIt) {
    media_test::writeFile("keep.png", media_test::encodePng(media_test::twoHalves(8, 8, {9, 9, 9, 255}, {9, 9, 9, 255})));
    ofImage image;
    const ofTexture* texture = &image.getTexture();
    ASSERT_TRUE(image.load("keep.png"));
    image.clear();
    EXPECT_EQ(&image.getTexture(), texture);
    EXPECT_FALSE(image.getTexture().isAllocated());
    EXPECT_FALSE(image.isAllocated());

    // Loaded again so that the failing load below has a texture to release, which clear had
    // already done above.
    ASSERT_TRUE(image.load("keep.png"));
    EXPECT_FALSE(image.load("not-there.png"));
    EXPECT_EQ(&image.getTexture(), texture);
    EXPECT_FALSE(image.getTexture().isAllocated());
}

TEST_F(ImageTexture, UpdateUploadsChangedPixels) {
    media_test::writeFile("change.png", media_test::encodePng(media_test::twoHalves(8, 8, {255, 0, 0, 255}, {255, 0, 0, 255})));
    ofImage image;
    ASSERT_TRUE(image.load("change.png"));
    // The first argument is a channel, not a pixel: red becomes 0 and then green 255 across the
    // whole picture, which is why a pixel in the middle is probed below.
    image.getPixels().set(0, 0);
    image.getPixels().set(1, 255);
    // Changing the pixels touches only the copy in memory; without this upload the draw would
    // still show red.
    image.update();
    image.draw(0, 0);
    EXPECT_EQ(velmora_test::readPixel(4, 4), glm::u8vec4(0, 255, 0, 255));
}
