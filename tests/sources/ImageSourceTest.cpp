// Image sources: a loaded picture's texture on screen, names and paths taken
// from the load path, files that cannot be decoded, clearing, reloading and
// destruction through the base class.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "SourceScreen.h"
#include "TestMedia.h"
#include "ofGL.h"
#include "ofGraphics.h"
#include "ofTexture.h"
#include "sources/BaseSource.h"
#include "sources/ImageSource.h"
#include "sources/SourceType.h"
#include "surfaces/QuadSurface.h"

using ofx::velmora::BaseSource;
using ofx::velmora::ImageSource;
using ofx::velmora::SourceType;
using velmora_test::Rgba;

// Two sources sharing one picture would both delete it.
static_assert(!std::is_copy_constructible_v<ImageSource>, "image sources must not be copied");
// Checked apart from construction because the language does not delete one copy operation when the
// other is deleted.
static_assert(!std::is_copy_assignable_v<ImageSource>, "image sources must not be copied");

namespace {

const Rgba red{255, 0, 0, 255};
const Rgba blue{0, 0, 255, 255};
const Rgba green{0, 255, 0, 255};

::testing::AssertionResult near(const glm::u8vec4& actual, const Rgba& expected, int tolerance) {
    // Byte channels are promoted to int before the subtraction, so a result can be negative
    // instead of wrapping: 250 against 255 gives -5, which std::abs turns into a distance of 5.
    // Alpha is not compared.
    const int differences[3] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b};
    for (int difference : differences) {
        if (std::abs(difference) > tolerance) {
            // Stops at the first channel out of range, but prints all three so that a failure
            // shows the whole colour. A difference equal to the tolerance still passes.
            return ::testing::AssertionFailure()
                   << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") is not ("
                   << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ") within "
                   << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

// Serves the tests that need picture files but neither draw nor read pixels, so it opens no
// window. GoogleTest builds a new fixture object for each test, which gives each its own data
// folder.
class ImageSourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.ok()) << "cannot make a temporary data folder";
        // The tests append file names directly to this string, so it has to end in a separator.
        // The same folder is reached as "sources/images/" in the relative paths they load.
        images = data.subfolder("sources/images");
    }

    velmora_test::TemporaryDataFolder data;
    std::string images;
};

class ImageSourceGl : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the GL calls in setUpScreen would run after a failed window setup.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok()) << "cannot make a temporary data folder";
        images = data.subfolder("sources/images");
        // Maps drawing units to window pixels with the origin at the top left, which lets the
        // tests pass the same coordinates to draw and readPixel.
        sources_test::setUpScreen();
    }

    velmora_test::TemporaryDataFolder data;
    std::string images;
};

// The column is ignored. For a height of 16, rows 0 to 7 are red and rows 8 to 15 are blue, so a
// picture drawn upside down is noticed.
Rgba topRedBottomBlue(int, int y, int height) { return y < height / 2 ? red : blue; }

} // namespace

TEST_F(ImageSourceFixture, NewSourceIsAnEmptyLoadableImage) {
    ImageSource source;
    EXPECT_EQ(source.getType(), SourceType::Image);
    EXPECT_TRUE(source.isLoadable());
    EXPECT_FALSE(source.isLoaded());
    EXPECT_EQ(source.getTexture(), nullptr);
    EXPECT_EQ(source.getName(), "");
    EXPECT_EQ(source.getPath(), "");
    EXPECT_EQ(source.referenceCount, 1);
    EXPECT_FALSE(source.isActive());
}

TEST_F(ImageSourceFixture, UndecodableImageWarnsAndStillCountsAsLoaded) {
    {
        // The inner block closes the stream, so the bytes are on disk before loadImage opens the
        // file.
        std::ofstream junk(images + "junk.png", std::ios::binary);
        junk << "this is no picture";
    }
    struct Row {
        const char* name;
        std::string path;
        const char* expectedName;
    };
    // The expected name is what follows the last slash of the path, so the folder path, which ends
    // in one, gives an empty name.
    const Row rows[] = {
        {"missing file", "sources/images/missing.png", "missing.png"},
        {"not a picture", "sources/images/junk.png", "junk.png"},
        {"folder", "sources/images/", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageSource source;
        testing::internal::CaptureStdout();
        source.loadImage(row.path);
        const std::string out = testing::internal::GetCapturedStdout();
        // Compared whole, so a second log line or a different wording fails too.
        EXPECT_EQ(out, "[warning] ImageSource: Could not load image\n");
        // Loaded here means that a load was attempted, not that there is a picture. Code that
        // wants to draw has to look at the texture's isAllocated, checked below.
        EXPECT_TRUE(source.isLoaded());
        EXPECT_EQ(source.getName(), row.expectedName);
        EXPECT_EQ(source.getPath(), row.path);
        ASSERT_NE(source.getTexture(), nullptr) << "the empty picture's texture is kept";
        EXPECT_FALSE(source.getTexture()->isAllocated());
        source.clear();
    }
}

TEST_F(ImageSourceFixture, ClearForgetsTextureAndLoadedState) {
    ASSERT_FALSE(velmora_test::writePng(images, "a.png", 4, 4, [](int, int) { return green; }).empty());
    ImageSource source;
    source.clear(); // nothing loaded yet: harmless
    EXPECT_FALSE(source.isLoaded());

    source.loadImage("sources/images/a.png");
    ASSERT_TRUE(source.isLoaded());
    ASSERT_NE(source.getTexture(), nullptr);
    source.clear();
    EXPECT_EQ(source.getTexture(), nullptr);
    EXPECT_FALSE(source.isLoaded());
    EXPECT_EQ(source.getName(), "a.png") << "clear keeps the identity the media server looks it up by";
    EXPECT_EQ(source.getPath(), "sources/images/a.png");
    // Clearing twice in a row must be harmless as well, this time after a real picture was
    // released.
    source.clear();
    EXPECT_EQ(source.getTexture(), nullptr);
}

TEST_F(ImageSourceGl, LoadedImageDrawsItsPixels) {
    std::string error;
    ASSERT_FALSE(velmora_test::writePng(images, "halves.png", 16, 16,
                                        [](int x, int y) { return topRedBottomBlue(x, y, 16); })
                     .empty());
    ASSERT_FALSE(velmora_test::writeJpeg(images, "halves.jpg", 16, 16,
                                         [](int x, int y) { return topRedBottomBlue(x, y, 16); }, error)
                     .empty())
        << error;
    struct Row {
        const char* name;
        std::string path;
        const char* expectedName;
        int tolerance;
    };
    // PNG is lossless, so its pixels must match exactly; JPEG is lossy and may be off by up to 40
    // in each channel.
    const Row rows[] = {
        {"png, relative to the data folder", "sources/images/halves.png", "halves.png", 0},
        {"jpeg, absolute path", images + "halves.jpg", "halves.jpg", 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageSource source;
        testing::internal::CaptureStdout();
        source.loadImage(row.path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a good file logs nothing";
        EXPECT_TRUE(source.isLoaded());
        EXPECT_EQ(source.getName(), row.expectedName);
        EXPECT_EQ(source.getPath(), row.path);
        ofTexture* texture = source.getTexture();
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(texture->isAllocated());
        EXPECT_EQ(texture->getWidth(), 16.0f);
        EXPECT_EQ(texture->getHeight(), 16.0f);

        // Wipes the previous row's drawing, so the second picture cannot pass on pixels left by
        // the first.
        glClear(GL_COLOR_BUFFER_BIT);
        // Enlarges 16 pixels to 160, ten window pixels for each picture row, covering x 100 to 260
        // and y 200 to 360 with the colours meeting at y 280. The sample at y 230 falls in picture
        // row 3 and the one at y 330 in row 13.
        texture->draw(100.0f, 200.0f, 160.0f, 160.0f);
        // Well inside each half: JPEG blurs the edge between them.
        EXPECT_TRUE(near(velmora_test::readPixel(180, 230), red, row.tolerance)) << "top half";
        EXPECT_TRUE(near(velmora_test::readPixel(180, 330), blue, row.tolerance)) << "bottom half";
        // Ten pixels left of the picture's edge, where the cleared background must still show.
        EXPECT_TRUE(near(velmora_test::readPixel(90, 230), Rgba{0, 0, 0, 255}, 0)) << "nothing outside";
        source.clear();
    }
}

TEST_F(ImageSourceGl, SecondLoadReplacesTheFirstPicture) {
    ASSERT_FALSE(velmora_test::writePng(images, "red.png", 4, 4, [](int, int) { return red; }).empty());
    // The size differs from the first picture's in both directions, so the width and height checks
    // below cannot be met by a stale texture.
    ASSERT_FALSE(velmora_test::writePng(images, "green.png", 8, 2, [](int, int) { return green; }).empty());
    ImageSource source;
    source.loadImage("sources/images/red.png");
    ASSERT_NE(source.getTexture(), nullptr);
    ASSERT_EQ(source.getTexture()->getWidth(), 4.0f);

    // The first picture is released here; the leak check of the sanitizer
    // build catches it when it is not.
    source.loadImage("sources/images/green.png");
    EXPECT_EQ(source.getName(), "green.png");
    EXPECT_EQ(source.getPath(), "sources/images/green.png");
    EXPECT_TRUE(source.isLoaded());
    ofTexture* texture = source.getTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->isAllocated());
    EXPECT_EQ(texture->getWidth(), 8.0f);
    EXPECT_EQ(texture->getHeight(), 2.0f);
    texture->draw(10.0f, 10.0f, 80.0f, 20.0f);
    EXPECT_TRUE(near(velmora_test::readPixel(50, 20), green, 0));
    source.clear();
}

TEST_F(ImageSourceGl, DestroyingThroughTheBaseReleasesThePicture) {
    ASSERT_FALSE(velmora_test::writePng(images, "a.png", 4, 4, [](int, int) { return red; }).empty());
    auto* image = new ImageSource;
    image->loadImage("sources/images/a.png");
    ASSERT_NE(image->getTexture(), nullptr);
    // The GL name is copied out now because the texture object belongs to the source and cannot be
    // asked after the delete.
    const GLuint name = image->getTexture()->getTextureData().textureID;
    // Proves that the name is a live texture first; otherwise the check after the delete would
    // pass without anything having been released.
    ASSERT_TRUE(glIsTexture(name));

    // Destroyed without clear, as a caller holding only a BaseSource may do.
    BaseSource* base = image;
    // Reaches the image source's own cleanup only through a virtual destructor in BaseSource.
    delete base;
    EXPECT_FALSE(glIsTexture(name)) << "the picture's texture was not deleted with the source";
}

TEST_F(ImageSourceGl, APictureTooLargeToShowIsRefusedAndItsSurfaceKeepsTheCheckerboard) {
    // A PNG whose header claims 65535 x 65535 pixels: a few dozen bytes.
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // An IHDR chunk holds 13 bytes: width and height as four big-endian bytes each, then one byte
    // each for bit depth, colour type, compression, filter and interlace.
    std::vector<std::uint8_t> header;
    velmora_test::png_detail::putBigEndian(header, 65535);
    velmora_test::png_detail::putBigEndian(header, 65535);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    velmora_test::png_detail::putChunk(bytes, "IHDR", header);
    // Only five bytes of pixel data back the claimed size. At four bytes a pixel the full picture
    // would take about 17 GB, so the refusal has to come from the header, before memory is set
    // aside.
    velmora_test::png_detail::putChunk(bytes, "IDAT", velmora_test::png_detail::zlibStored({0, 0, 0, 0, 0}));
    velmora_test::png_detail::putChunk(bytes, "IEND", {});
    {
        std::ofstream file(images + "huge.png", std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    ImageSource source;
    testing::internal::CaptureStdout();
    source.loadImage("sources/images/huge.png");
    const std::string out = testing::internal::GetCapturedStdout();
    // The platform's refusal, naming the file and the size (the limit it
    // meets first depends on the GL), then the source's own warning.
    const std::string refusal =
        "[warning] ofImage::load: Not loading \"" + images + "huge.png\": it is 65535 x 65535 pixels, more than the ";
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // starts-with test. The text stops before the limit, which varies.
    EXPECT_EQ(out.rfind(refusal, 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    // The leading newline ties the warning to the start of a line; together with the count of two,
    // it must be the second and last one.
    EXPECT_NE(out.find("\n[warning] ImageSource: Could not load image\n"), std::string::npos) << out;
    EXPECT_TRUE(source.isLoaded());
    ASSERT_NE(source.getTexture(), nullptr);
    EXPECT_FALSE(source.getTexture()->isAllocated());

    // The surface that shows the refused picture looks as one that shows
    // nothing but its own checkerboard.
    const auto frameOf = [](ofx::velmora::QuadSurface& surface) {
        // Blue is in neither checkerboard colour, so places the surface leaves undrawn stay
        // distinct from its black and white squares.
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        surface.draw();
        std::vector<glm::u8vec4> samples;
        // Steps of 13 pixels give 59 rows of 79 samples, 4661 in all, spread over the 1024 x 768
        // window without reading every pixel.
        for (int y = 3; y < 768; y += 13) {
            for (int x = 5; x < 1024; x += 13) samples.push_back(velmora_test::readPixel(x, y));
        }
        return samples;
    };
    ofx::velmora::QuadSurface showing;
    // The surface is declared after the source and so is destroyed before it, which keeps its
    // pointer from outliving the source.
    showing.setSource(&source);
    ofx::velmora::QuadSurface plain;
    const std::vector<glm::u8vec4> refused = frameOf(showing);
    const std::vector<glm::u8vec4> checkerboard = frameOf(plain);
    EXPECT_TRUE(refused == checkerboard) << "the refused picture's surface differs from a checkerboard surface";
    const auto count = [&](const glm::u8vec4& colour) { return std::count(refused.begin(), refused.end(), colour); };
    // Two blank frames would also compare equal, so both checkerboard colours must turn up in
    // quantity for the comparison to mean anything.
    EXPECT_GT(count(velmora_test::white), 100);
    EXPECT_GT(count(velmora_test::black), 100);
    source.clear();
}
