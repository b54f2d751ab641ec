// Frames of every surface kind drawn through a preset, compared with frames
// recorded from an earlier build of the drawing code: the checkerboard and a
// real image source with alpha, four placements per kind that overlap, blended
// over a coloured background. A frame is kept as a point sample of every
// fourth pixel of the window's top-left 256 x 192 pixels (an RGB PNG of
// 64 x 48 in reference-frames/), read back from the window, and compared
// within the rounding that renderers are free to differ by.
//
// To record the references again (only when a change of picture is meant):
//     VELMORA_RECORD_FRAMES=1 build/tests/surfaces/test_surfaces --gtest_filter='ReferenceFrames*'

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PngEncoder.h"
#include "SurfaceTestSupport.h"
#include "TemporaryFolder.h"
#include "ofImage.h"
#include "sources/ImageSource.h"
#include "surfaces/CircleSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/HexagonSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/TriangleSurface.h"

namespace {

using namespace surfaces_test;
using ofx::velmora::CircleSurface;
using ofx::velmora::GridWarpSurface;
using ofx::velmora::HexagonSurface;
using ofx::velmora::ImageSource;
using ofx::velmora::QuadSurface;
using ofx::velmora::SurfaceStack;
using ofx::velmora::TriangleSurface;

constexpr int frameWidth = 256;
constexpr int frameHeight = 192;
constexpr int stride = 4;
constexpr int sampleColumns = frameWidth / stride;
constexpr int sampleRows = frameHeight / stride;
// What a frame may differ by, per channel, between conforming renderers.
// OpenGL fixes what is drawn but not how the arithmetic rounds: a texture
// lookup's filtering weights are fixed-point of a precision the renderer
// chooses, and blending works on 8-bit values whose product each renderer
// rounds its own way (exactly, or by a shift for the division by 255). A
// sample of these frames is a filtered texel of the image blended over a
// filtered texel of the checkerboard, so three roundings, each of which may
// go either way by one level: llvmpipe with and without its SSE code, and
// softpipe, differ from one another by up to two levels in a few hundred
// samples. A real fault (a wrong corner, texture coordinate, alpha or draw
// order) moves samples by tens of levels.
constexpr int tolerance = 3;

const glm::u8vec4 background(40, 80, 120, 255);

/// Where one surface of a frame lies and which part of its source it shows.
struct Placement {
    float x, y, w, h;
    float skew;            // how far the corners are pulled out of the rectangle
    float u0, v0, u1, v1;  // texture rectangle (u1 < u0 mirrors)
    bool image;            // the image source, else the surface's checkerboard
};

// Slots 1 and 3 lie partly over slots 0 and 2, so the image's alpha blends over
// the checkerboard as well as over the background.
const Placement placements[] = {
    {8, 8, 110, 90, 0, 0, 0, 1, 1, false},
    {60, 40, 120, 100, 12, 0, 0, 1, 1, true},
    {150, 100, 90, 70, -8, 0.2f, 0.1f, 0.7f, 0.8f, false},
    {20, 120, 140, 64, 20, 0.9f, 0.1f, 0.1f, 0.9f, true},
};

float lerp(float a, float b, float t) { return a + (b - a) * t; }

/// The placement's rectangle point at (s, t) in 0..1, pulled by the skew:
/// the bottom edge moves right, the right edge moves down.
Vec3 at(const Placement& p, float s, float t) {
    return Vec3(p.x + s * p.w + t * p.skew, p.y + t * p.h + s * t * p.skew * 0.5f, 0.0f);
}
Vec2 texAt(const Placement& p, float s, float t) { return Vec2(lerp(p.u0, p.u1, s), lerp(p.v0, p.v1, t)); }

/// Vertices and texture coordinates of one kind for a placement, from points in 0..1.
void place(BaseSurface& surface, const Placement& p, const std::vector<glm::vec2>& points) {
    std::vector<Vec3> vertices;
    std::vector<Vec2> texCoords;
    for (const glm::vec2& point : points) {
        vertices.push_back(at(p, point.x, point.y));
        texCoords.push_back(texAt(p, point.x, point.y));
    }
    surface.setVertices(vertices);
    surface.setTexCoords(texCoords);
}

// Corner order of a quad's default placement: top left, bottom left, bottom
// right, top right.
const std::vector<glm::vec2> quadCorners = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

std::unique_ptr<BaseSurface> makeTriangle(const Placement& p) {
    std::unique_ptr<BaseSurface> surface(new TriangleSurface());
    place(*surface, p, {{0.5f, 0}, {0, 1}, {1, 0.9f}});
    return surface;
}

std::unique_ptr<BaseSurface> makeQuad(const Placement& p, bool warped) {
    std::unique_ptr<QuadSurface> surface(new QuadSurface());
    place(*surface, p, quadCorners);
    surface->setPerspectiveWarping(warped);
    return surface;
}

std::unique_ptr<BaseSurface> makeCircle(const Placement& p, bool warped) {
    std::unique_ptr<CircleSurface> surface(new CircleSurface());
    place(*surface, p, quadCorners);
    surface->setPerspectiveWarping(warped);
    return surface;
}

std::unique_ptr<BaseSurface> makeHexagon(const Placement& p) {
    std::unique_ptr<BaseSurface> surface(new HexagonSurface());
    place(*surface, p, {{0.5f, 0.5f}, {0.3f, 0}, {0.7f, 0}, {1, 0.5f}, {0.75f, 1}, {0.3f, 1}, {0, 0.45f}});
    return surface;
}

std::unique_ptr<BaseSurface> makeGrid(const Placement& p) {
    std::unique_ptr<GridWarpSurface> surface(new GridWarpSurface());
    surface->setGridCols(3);
    surface->setGridRows(2);
    std::vector<glm::vec2> points;
    for (int j = 0; j <= 2; ++j) {
        for (int i = 0; i <= 3; ++i) {
            // Inner points bent off the regular grid.
            const bool inner = i > 0 && i < 3 && j == 1;
            points.emplace_back(i / 3.0f + (inner ? 0.06f : 0.0f), j / 2.0f + (inner ? -0.1f : 0.0f));
        }
    }
    place(*surface, p, points);
    return surface;
}

struct FrameCase {
    const char* name;
    std::function<std::unique_ptr<BaseSurface>(const Placement&)> make;
};

// The case's name in test names, instead of its bytes.
void PrintTo(const FrameCase& frame, std::ostream* out) { *out << frame.name; }

const FrameCase frameCases[] = {
    {"triangle", makeTriangle},
    {"quad", [](const Placement& p) { return makeQuad(p, false); }},
    {"quad-warped", [](const Placement& p) { return makeQuad(p, true); }},
    {"circle", [](const Placement& p) { return makeCircle(p, true); }},
    {"circle-unwarped", [](const Placement& p) { return makeCircle(p, false); }},
    {"hexagon", makeHexagon},
    {"grid", makeGrid},
};

/// A 64 x 48 picture with colour ramps, a stripe pattern and an alpha that
/// falls from opaque on the left to a quarter on the right.
velmora_test::Rgba imageTexel(int x, int y) {
    const bool stripe = ((x + y) / 4) % 2 == 0;
    return velmora_test::Rgba{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(stripe ? 230 : y * 5),
                              static_cast<std::uint8_t>(255 - x * 3), static_cast<std::uint8_t>(255 - x * 3)};
}

std::string referencePath(const std::string& name) {
    return std::string(VELMORA_REFERENCE_FRAMES) + "/" + name + ".png";
}

/// The sampled frame as rows of RGB samples, read from the window.
std::vector<std::vector<std::uint16_t>> sampleWindow() {
    const velmora_test::PixelBlock block(0, 0, frameWidth, frameHeight);
    std::vector<std::vector<std::uint16_t>> rows;
    for (int j = 0; j < sampleRows; ++j) {
        std::vector<std::uint16_t> row;
        for (int i = 0; i < sampleColumns; ++i) {
            const glm::u8vec4 pixel = block.at(i * stride + stride / 2, j * stride + stride / 2);
            row.insert(row.end(), {pixel.r, pixel.g, pixel.b});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void writeReference(const std::string& path, const std::vector<std::vector<std::uint16_t>>& rows) {
    velmora_test::PngPicture picture;
    picture.width = sampleColumns;
    picture.height = sampleRows;
    picture.colourType = 2;
    picture.rows = rows;
    const std::vector<std::uint8_t> bytes = velmora_test::encodePng(picture);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

class ReferenceFramesTest : public SurfaceTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ReferenceFramesTest, FrameMatchesTheRecordedOneWithinRenderersRounding) {
    const FrameCase& frame = GetParam();
    velmora_test::TemporaryFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string imagePath = velmora_test::writePng(folder.path().string(), "picture.png", 64, 48, imageTexel);
    ASSERT_FALSE(imagePath.empty());
    ImageSource image;
    image.loadImage(imagePath);
    ASSERT_TRUE(image.getTexture() != nullptr && image.getTexture()->isAllocated());

    std::vector<std::unique_ptr<BaseSurface>> surfaces;
    SurfaceStack preset;
    for (const Placement& p : placements) {
        surfaces.push_back(frame.make(p));
        if (p.image) surfaces.back()->setSource(&image);
        preset.push_back(surfaces.back().get());
    }

    clearTo(background);
    // Twice, so that anything a kind keeps from its first frame is used too.
    preset.draw();
    clearTo(background);
    preset.draw();
    const std::vector<std::vector<std::uint16_t>> actual = sampleWindow();
    preset.clear();
    captureStdout([&] { surfaces.clear(); });

    const std::string path = referencePath(frame.name);
    if (std::getenv("VELMORA_RECORD_FRAMES") != nullptr) writeReference(path, actual);

    ofImage reference;
    reference.setUseTexture(false);
    ASSERT_TRUE(reference.load(path)) << "no reference frame " << path
                                      << " (record it with VELMORA_RECORD_FRAMES=1)";
    ASSERT_EQ(reference.getWidth(), sampleColumns);
    ASSERT_EQ(reference.getHeight(), sampleRows);
    const ofPixels& expected = reference.getPixels();
    int differing = 0;
    int largest = 0;
    std::string first;
    for (int j = 0; j < sampleRows; ++j) {
        for (int i = 0; i < sampleColumns; ++i) {
            const std::size_t index = expected.getPixelIndex(i, j);
            for (int c = 0; c < 3; ++c) {
                const int want = expected[index + static_cast<std::size_t>(c)];
                const int got = actual[static_cast<std::size_t>(j)][static_cast<std::size_t>(i * 3 + c)];
                largest = std::max(largest, std::abs(want - got));
                if (std::abs(want - got) > tolerance) {
                    if (differing == 0) {
                        first = "window pixel (" + std::to_string(i * stride + stride / 2) + ", " +
                                std::to_string(j * stride + stride / 2) + ") channel " + std::to_string(c) + " is " +
                                std::to_string(got) + ", recorded " + std::to_string(want);
                    }
                    ++differing;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first difference: " << first;
    RecordProperty("largest_difference", largest);

    // A frame that is all background would compare equal to a broken draw that
    // draws nothing at all: the recorded frame must show the surfaces.
    int covered = 0;
    for (int j = 0; j < sampleRows; ++j) {
        for (int i = 0; i < sampleColumns; ++i) {
            const std::size_t index = expected.getPixelIndex(i, j);
            if (expected[index] != background.r || expected[index + 1] != background.g ||
                expected[index + 2] != background.b) {
                ++covered;
            }
        }
    }
    EXPECT_GT(covered, sampleColumns * sampleRows / 4);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ReferenceFramesTest, ::testing::ValuesIn(frameCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

} // namespace
