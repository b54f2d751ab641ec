// A steady frame allocates nothing on the heap in any mode, with surfaces and
// vertices selected: the editor's widgets refill kept outlines and joints
// instead of building them anew each frame. Counted with the allocation
// benchmark's replaced operator new, on the main thread only, over frames run
// through the application's own update and draw after a mode key.

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCount.h"
#include "ApplicationTestSupport.h"
#include "EditorInputRun.h"
#include "PngEncoder.h"

namespace {

using velmora_test::Rgba;

/// One steady state: the mode key, the surface selected (-1: none) and the
/// vertex of it selected (-1: none).
struct SteadyFrameRow {
    const char* name;
    int modeKey;
    int surface;
    int vertex;
};

// Surfaces of the project below, by index.
constexpr int perspectiveQuad = 0;
constexpr int triangle = 1;
constexpr int gridWarp = 2;
constexpr int hexagonSurface = 3;
constexpr int circle = 4;

const SteadyFrameRow steadyFrames[] = {
    {"presentation", '1', -1, -1},
    {"projection mapping, nothing selected", '3', -1, -1},
    {"projection mapping, a perspective quad", '3', perspectiveQuad, -1},
    {"projection mapping, a vertex of a perspective quad", '3', perspectiveQuad, 2},
    {"projection mapping, a vertex of a grid", '3', gridWarp, 4},
    {"projection mapping, a hexagon", '3', hexagonSurface, -1},
    {"texture mapping, a triangle sharing its image", '2', triangle, -1},
    {"texture mapping, a grid", '2', gridWarp, -1},
    {"texture mapping, a circle", '2', circle, -1},
    {"source selection, a perspective quad", '4', perspectiveQuad, -1},
};

/// One surface of every kind; the quad and the triangle share an image, so
/// that texture mapping outlines a consumer besides the selected surface.
std::string steadyProject() {
    using namespace velmora_test::input_run_detail;
    std::vector<Point> gridVertices, gridTexCoords;
    grid(650, 80, 300, 300, 2, 2, gridVertices, gridTexCoords);
    std::string xml = "<surfaces>\n";
    xml += surfaceXml(1, box(350, 80, 250, 220), unitBox(), "image", "alpha.png", perspective(true));
    xml += surfaceXml(0, {{100, 100}, {300, 120}, {180, 300}}, {{0.5f, 0}, {1, 1}, {0, 1}}, "image", "alpha.png", "");
    xml += surfaceXml(2, gridVertices, gridTexCoords, "none", "none", gridSize(2, 2));
    xml += surfaceXml(3, hexagon(220, 520), hexagonTexCoords(), "image", "alpha.png", "");
    xml += surfaceXml(5, box(400, 380, 200, 200), unitBox(), "image", "alpha.png", perspective(false));
    xml += "</surfaces>\n";
    return xml;
}

class SteadyFrame : public velmora_test::ApplicationInWindow,
                    public ::testing::WithParamInterface<SteadyFrameRow> {};

TEST_P(SteadyFrame, AllocatesNothing) {
    const SteadyFrameRow& row = GetParam();
    auto stripes = [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 8), 128, 255};
    };
    ASSERT_FALSE(velmora_test::writePng(data.subfolder("sources/images"), "alpha.png", 64, 32, stripes).empty());
    {
        std::ofstream project(data.path() + "ofxvelmora.xml");
        project << steadyProject();
    }
    setUpApplication();
    ofx::velmora::SurfaceManager* surfaces = app->getSurfaceManager();
    ASSERT_EQ(surfaces->size(), 5);

    key(row.modeKey);
    if (row.surface >= 0) {
        ASSERT_NE(surfaces->selectSurface(row.surface), nullptr);
    }
    if (row.vertex >= 0) surfaces->selectVertex(row.vertex);
    // Warm-up: kept buffers reach their sizes.
    for (int i = 0; i < 5; ++i) quietFrame();

    unsigned long allocations = 0;
    {
        velmora_bench::AllocationCount count;
        for (int i = 0; i < 10; ++i) frame();
        allocations = count.sinceStart();
    }
    EXPECT_EQ(allocations, 0u) << "heap allocations over 10 steady frames; run with VELMORA_ALLOCATION_TRACE=1 "
                                  "to see who allocates";
}

void PrintTo(const SteadyFrameRow& row, std::ostream* out) { *out << row.name; }

std::string nameOf(const ::testing::TestParamInfo<SteadyFrameRow>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += *c;
        } else if (*c == ' ') {
            name += '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SteadyFrame, ::testing::ValuesIn(steadyFrames), nameOf);

} // namespace
