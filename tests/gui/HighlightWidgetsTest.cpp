// The drawing-only widgets: surface outlines by kind and selection, texture
// outlines of the selected surface and of the surfaces sharing its source, and
// the layer panel at the window's right edge (all read back as pixels).

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "GlTestWindow.h"
#include "PixelProbe.h"
#include "WindowPixelsTest.h"
#include "ofAppRunner.h"
#include "ofGL.h"
#include "ofGraphics.h"
#include "ofTexture.h"

#include "geometry/Vec2.h"
#include "geometry/Vec3.h"
#include "gui/GuiBaseWidget.h"
#include "gui/LayerPanelWidget.h"
#include "gui/SurfaceHighlightWidget.h"
#include "gui/TextureHighlightWidget.h"
#include "sources/BaseSource.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/HexagonSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/TriangleSurface.h"

namespace {

using ofx::velmora::BaseSource;
using ofx::velmora::BaseSurface;
using ofx::velmora::GridWarpSurface;
using ofx::velmora::GuiBaseWidget;
using ofx::velmora::HexagonSurface;
using ofx::velmora::LayerPanelWidget;
using ofx::velmora::QuadSurface;
using ofx::velmora::SurfaceHighlightWidget;
using ofx::velmora::SurfaceManager;
using ofx::velmora::TextureHighlightWidget;
using ofx::velmora::TriangleSurface;
using ofx::velmora::Vec2;
using ofx::velmora::Vec3;
using velmora_test::litPixels;
using velmora_test::pixelNear;
using velmora_test::white;

const glm::u8vec4 faintWhite(150, 150, 150, 255); // white at alpha 150 over black
const glm::u8vec4 cyan(0, 255, 255, 255);
// Alpha 150 over black leaves 255 * 150 / 255 = 150 in green and blue, while red stays 0.
const glm::u8vec4 faintCyan(0, 150, 150, 255);

// The right and bottom bounds of litPixels() are exclusive, so passing the window's size covers it
// exactly.
int litWindowPixels() { return litPixels(0, 0, ofGetWidth(), ofGetHeight()); }

// Corners run top left, bottom left, bottom right, top right. For (100, 100, 200, 100) that is
// (100, 100), (100, 200), (300, 200), (300, 100).
std::vector<Vec3> rectangleCorners(float x, float y, float w, float h) {
    return {Vec3(x, y, 0), Vec3(x, y + h, 0), Vec3(x + w, y + h, 0), Vec3(x + w, y, 0)};
}

// Uses the corner order of rectangleCorners(), so a coordinate belongs to the vertex with the same
// index. Values are fractions of the texture: u 0.25 with du 0.25 on a texture 400 wide covers 100
// to 200.
std::vector<Vec2> rectangleTexCoords(float u, float v, float du, float dv) {
    return {Vec2(u, v), Vec2(u, v + dv), Vec2(u + du, v + dv), Vec2(u + du, v)};
}

/// A 1024 x 768 window in window pixels, alpha blending on (the modes draw
/// with it on), and a manager with one preset. The texture and the shared
/// source are declared before the manager, so they outlive its surfaces.
class HighlightWidgetsTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        velmora_test::useWindowPixelMatrices();
        // Without blending, alpha 150 would not darken anything: outlines would be written at full
        // brightness and the faint colours could not be told from the opaque ones.
        ofEnableAlphaBlending();
        manager.createPreset();
    }
    void TearDown() override { ofDisableAlphaBlending(); }

    // The manager takes the raw pointer. Surfaces are numbered in the order they are added,
    // starting at 0, and the tests rely on that when they speak of surface 0 or 2.
    QuadSurface* addQuad(float x, float y, float w, float h) {
        QuadSurface* quad = new QuadSurface();
        quad->setVertices(rectangleCorners(x, y, w, h));
        manager.addSurface(quad);
        return quad;
    }

    ofTexture texture;
    // Stores the address of a texture that has no size yet; the texture outline test allocates it
    // before drawing.
    BaseSource sharedSource{&texture};
    SurfaceManager manager;
};

TEST_F(HighlightWidgetsTest, HaveNoScaleAndAreNeverHit) {
    SurfaceHighlightWidget surfaces;
    TextureHighlightWidget textures;
    LayerPanelWidget layers;
    struct Row {
        std::string name;
        GuiBaseWidget* widget;
    };
    // The temporary vector lives until the loop ends, because the range-based for binds it to a
    // reference.
    for (const Row& row : std::vector<Row>{{"surface highlight", &surfaces},
                                           {"texture highlight", &textures},
                                           {"layer panel", &layers}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.widget->getScale(), 0.0f);
        // In a window 1024 wide this is (984, 50), inside the place of the panel's top box, which
        // spans x 959 to 1004 and y 40 to 60.
        EXPECT_FALSE(row.widget->inside(ofGetWidth() - 40, 50)) << "not even on a layer box";
    }
}

TEST_F(HighlightWidgetsTest, NothingIsDrawnWithoutSurfaces) {
    SurfaceHighlightWidget surfaces;
    TextureHighlightWidget textures;
    LayerPanelWidget layers;
    SurfaceManager noPreset;

    struct Row {
        std::string name;
        SurfaceManager* manager;
    };
    // The rows go from no manager through a manager without a preset to an empty preset, so each
    // stage at which a widget could find nothing is tried.
    for (const Row& row : std::vector<Row>{{"no manager", nullptr},
                                           {"no active preset", &noPreset},
                                           {"empty active preset", &manager}}) {
        SCOPED_TRACE(row.name);
        surfaces.setSurfaceManager(row.manager);
        textures.setSurfaceManager(row.manager);
        layers.setSurfaceManager(row.manager);
        // Called before draw() as on a mode switch, so it too has to cope with a null manager and
        // a missing preset.
        textures.findConsumerSurfaces();
        surfaces.draw();
        textures.draw();
        layers.draw();
        // The window is not cleared between rows, so a stray pixel from one row makes the later
        // rows fail as well.
        EXPECT_EQ(litWindowPixels(), 0) << "neither outlines nor boxes nor the label";
    }
}

TEST_F(HighlightWidgetsTest, TheSelectedSurfaceIsOutlinedOpaqueTheOthersAtAlpha150) {
    addQuad(100, 100, 200, 100);
    QuadSurface* selected = addQuad(400, 100, 200, 100);
    addQuad(100, 300, 200, 100);
    manager.selectSurface(selected);
    SurfaceHighlightWidget widget;
    widget.setSurfaceManager(&manager);

    widget.draw();
    // The probes lie halfway along the edges, clear of the corners, where two lines meet and a
    // faint outline could be blended twice.
    EXPECT_TRUE(pixelNear(200, 100, faintWhite)) << "top edge of surface 0";
    EXPECT_TRUE(pixelNear(100, 350, faintWhite)) << "left edge of surface 2";
    EXPECT_TRUE(pixelNear(500, 200, white)) << "bottom edge of the selected surface";
    EXPECT_TRUE(pixelNear(600, 150, white)) << "right edge of the selected surface";
    // The area stays 10 pixels inside the outline of (400, 100) to (600, 200), so only a fill or a
    // diagonal could light it.
    EXPECT_EQ(litPixels(410, 110, 590, 190), 0) << "outlines only";
}

TEST_F(HighlightWidgetsTest, EachKindIsOutlinedItsOwnWay) {
    struct Probe {
        int x, y;
    };
    struct Row {
        std::string name;
        // A factory rather than a finished surface: the surface is made just before the manager
        // receives it, so no row holds one that nobody owns.
        std::function<BaseSurface*()> make;
        std::vector<Probe> lit;
        std::vector<Probe> dark;
    };
    const std::vector<Row> rows = {
        {"triangle: through its vertices",
         [] {
             TriangleSurface* s = new TriangleSurface();
             // The lit probes are the midpoints of the edges: (200, 100) and (100, 300) give (150,
             // 200). The dark probe (200, 250) is well inside, where only a fill would show.
             s->setVertices({Vec3(200, 100, 0), Vec3(100, 300, 0), Vec3(300, 300, 0)});
             return s;
         },
         {{150, 200}, {200, 300}, {250, 200}},
         {{200, 250}}},
        {"quad without warping: through its vertices, no diagonal",
         [] {
             QuadSurface* s = new QuadSurface();
             // Both diagonals cross at (200, 200), so an outline drawn as two triangles would
             // light that probe whichever way the quad was split.
             s->setVertices(rectangleCorners(100, 100, 200, 200));
             return s;
         },
         {{200, 100}, {100, 200}, {200, 300}, {300, 200}},
         {{200, 200}, {150, 150}}},
        {"warped quad: through its corners, no diagonal",
         [] {
             QuadSurface* s = new QuadSurface();
             s->setVertices(rectangleCorners(100, 100, 200, 200));
             // Corners and probes equal those of the row above, so warping is the only difference,
             // and it must not change the outline of an undistorted square.
             s->setPerspectiveWarping(true);
             return s;
         },
         {{200, 100}, {100, 200}, {200, 300}, {300, 200}},
         {{200, 200}, {150, 150}}},
        {"grid warp: every cell triangle",
         [] {
             GridWarpSurface* s = new GridWarpSurface(); // 2 x 2 cells
             std::vector<Vec3> points;
             for (int row = 0; row < 3; ++row) {
                 // Points run row by row, index = row * 3 + column: row 1, column 2 is point 5 at
                 // (300, 200). Two cells a side need three points a side.
                 for (int column = 0; column < 3; ++column) points.emplace_back(100 + 100 * column, 100 + 100 * row, 0);
             }
             // The dark probes fix the direction of the cell diagonals. (175, 125) lies on the
             // line from (200, 100) to (100, 200), so it stays dark only if the first cell is
             // split from top left to bottom right, through (150, 150).
             s->setVertices(points);
             return s;
         },
         {{150, 150}, {250, 250}, {250, 150}, {200, 150}, {150, 200}},
         {{175, 125}, {275, 225}}},
        {"hexagon: its six triangles",
         [] {
             HexagonSurface* s = new HexagonSurface();
             // Point 0 is the centre and the other six go round the rim. The lit probes sit on the
             // spokes: the centre and (250, 100) give (225, 150). A rim outline alone would
             // therefore fail.
             s->setVertices({Vec3(200, 200, 0), Vec3(150, 100, 0), Vec3(250, 100, 0), Vec3(300, 200, 0),
                             Vec3(250, 300, 0), Vec3(150, 300, 0), Vec3(100, 200, 0)});
             return s;
         },
         {{250, 200}, {150, 200}, {225, 150}, {175, 250}},
         {{200, 130}, {200, 270}}},
    };

    SurfaceHighlightWidget widget;
    widget.setSurfaceManager(&manager);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the previous row's outline, which would otherwise light this row's probes.
        glClear(GL_COLOR_BUFFER_BIT);
        manager.addSurface(row.make());
        widget.draw();
        // Edges two triangles share are drawn twice, so only some are exactly faint.
        for (const Probe& p : row.lit) {
            // An edge blended twice comes to about 212: 150 from the second pass plus 150 * 105 /
            // 255 = 62 left of the first. So any lit pixel counts, and the 3 x 3 block allows for
            // a line one pixel off.
            EXPECT_GT(litPixels(p.x - 1, p.y - 1, p.x + 2, p.y + 2), 0) << "(" << p.x << ", " << p.y << ")";
        }
        for (const Probe& p : row.dark) {
            // The block is 5 x 5 here, wider than for lit probes, so a line passing close by is
            // caught too.
            EXPECT_EQ(litPixels(p.x - 2, p.y - 2, p.x + 3, p.y + 3), 0) << "(" << p.x << ", " << p.y << ")";
        }
        ::testing::internal::CaptureStdout(); // a quad's destructor prints a line
        // Empties the preset again, so the next draw outlines a single surface.
        manager.removeSurface();
        ::testing::internal::GetCapturedStdout();
    }
}

TEST_F(HighlightWidgetsTest, TextureOutlinesShowTheSelectedSurfaceAndThoseSharingItsSource) {
    texture.allocate(400, 400, GL_RGBA);
    // The quads share one small square on the window. Texture outlines are placed by texture
    // coordinates, so only those have to differ.
    QuadSurface* selected = addQuad(0, 0, 10, 10);
    QuadSurface* sharing = addQuad(0, 0, 10, 10);
    QuadSurface* ownCheckerboard = addQuad(0, 0, 10, 10);
    QuadSurface* later = addQuad(0, 0, 10, 10);
    // Sharing means pointing at the same source object. `later` gets it only after the first
    // search.
    selected->setSource(&sharedSource);
    sharing->setSource(&sharedSource);
    // In texture pixels: selected (100, 100)-(200, 200), sharing (250, 100)-(350, 200),
    // later (100, 250)-(200, 350); the checkerboard one (500 x 500) at (300, 300)-(350, 350).
    selected->setTexCoords(rectangleTexCoords(0.25f, 0.25f, 0.25f, 0.25f));
    sharing->setTexCoords(rectangleTexCoords(0.625f, 0.25f, 0.25f, 0.25f));
    later->setTexCoords(rectangleTexCoords(0.25f, 0.625f, 0.25f, 0.25f));
    // This surface keeps its own 500 x 500 texture, so 0.6 * 500 = 300 and 0.7 * 500 = 350. For
    // the sources on the shared texture the factor is 400: 0.625 * 400 = 250.
    ownCheckerboard->setTexCoords(rectangleTexCoords(0.6f, 0.6f, 0.1f, 0.1f));
    manager.selectSurface(selected);

    TextureHighlightWidget widget;
    widget.setSurfaceManager(&manager);
    // Needs the selection made above, since it looks for surfaces with the selected one's source.
    // The result is stored, and draw() uses that list without searching again.
    widget.findConsumerSurfaces();
    later->setSource(&sharedSource); // after the mode switch: not a consumer yet

    widget.draw();
    EXPECT_TRUE(pixelNear(150, 100, cyan)) << "the selected surface, opaque";
    EXPECT_TRUE(pixelNear(200, 150, cyan));
    EXPECT_TRUE(pixelNear(300, 100, faintCyan)) << "the sharing surface, at alpha 150";
    EXPECT_TRUE(pixelNear(350, 150, faintCyan));
    // The block surrounds (150, 250), the middle of the top edge `later` would have. The next
    // check does the same for the checkerboard surface at (325, 300).
    EXPECT_EQ(litPixels(140, 240, 160, 260), 0) << "a source given after the mode switch is not seen yet";
    EXPECT_EQ(litPixels(315, 290, 335, 310), 0) << "every surface has a checkerboard of its own";

    widget.findConsumerSurfaces();
    glClear(GL_COLOR_BUFFER_BIT);
    widget.draw();
    EXPECT_TRUE(pixelNear(150, 250, faintCyan)) << "seen after the next mode switch";

    // A consumer deleted while the mode stays active is no longer drawn (nor read).
    manager.deleteSurface(sharing);
    ::testing::internal::CaptureStdout();
    // deleteSurface() takes the surface out of the manager but leaves the object to the caller,
    // who frees it here. The widget's list was made earlier, so draw() must leave this entry out
    // without dereferencing it.
    delete sharing;
    ::testing::internal::GetCapturedStdout();
    glClear(GL_COLOR_BUFFER_BIT);
    widget.draw();
    // Covers the whole former outline, (250, 100) to (350, 200), with 10 pixels to spare on each
    // side.
    EXPECT_EQ(litPixels(240, 90, 360, 210), 0);
    EXPECT_TRUE(pixelNear(150, 100, cyan));
    EXPECT_TRUE(pixelNear(150, 250, faintCyan));

    // Nothing selected: nothing drawn, and the list is kept.
    manager.deselectSurface();
    widget.findConsumerSurfaces();
    glClear(GL_COLOR_BUFFER_BIT);
    widget.draw();
    EXPECT_EQ(litWindowPixels(), 0);
    manager.selectSurface(selected);
    // findConsumerSurfaces() is not called again after the new selection, so `later` can appear
    // only if the search without a selection left the old list in place.
    widget.draw();
    EXPECT_TRUE(pixelNear(150, 250, faintCyan));
}

TEST_F(HighlightWidgetsTest, TheLayerPanelStacksOneBoxPerSurfaceTopLayerFirst) {
    // The x positions below are fixed numbers that fit only this width: 1024 - 65 = 959.
    ASSERT_EQ(ofGetWidth(), 1024);
    addQuad(100, 100, 50, 50);
    QuadSurface* middle = addQuad(200, 100, 50, 50);
    addQuad(300, 100, 50, 50);
    manager.selectSurface(middle);
    LayerPanelWidget widget;
    widget.setSurfaceManager(&manager);

    // A box is 20 high with a gap of 10, so layer i of three starts at y = 40 + 30 * (2 - i),
    // which gives 100, 70 and 40 for layers 0, 1 and 2.
    widget.draw();
    // Boxes at x 959, 45 x 20: surface 2 at y 40, surface 1 at 70 (filled), surface 0 at 100.
    EXPECT_EQ(litPixels(962, 73, 1002, 88), 40 * 15) << "the selected surface's box is filled";
    // The counted area is inset from the box's edges, so the outline itself is not counted and an
    // unfilled box gives 0.
    EXPECT_EQ(litPixels(962, 43, 1002, 58), 0) << "the top layer's box is an outline";
    EXPECT_EQ(litPixels(962, 103, 1002, 118), 0) << "surface 0's box is an outline";
    EXPECT_TRUE(pixelNear(959, 50, white));
    EXPECT_TRUE(pixelNear(1004, 110, white));
    EXPECT_TRUE(pixelNear(980, 40, white));
    EXPECT_TRUE(pixelNear(980, 120, white));
    EXPECT_EQ(litPixels(950, 62, 1024, 68), 0) << "10 pixels between boxes";
    EXPECT_GT(litPixels(958, 15, 1010, 34), 0) << "the label";
    EXPECT_EQ(litPixels(0, 0, 955, ofGetHeight()), 0) << "nothing left of the panel";
    EXPECT_EQ(litPixels(955, 125, 1024, ofGetHeight()), 0) << "nothing below the last box";

    manager.selectSurface(manager.getSurface(2));
    // Needed because the box filled before would otherwise stay on the window and fail the last
    // check.
    glClear(GL_COLOR_BUFFER_BIT);
    widget.draw();
    EXPECT_EQ(litPixels(962, 43, 1002, 58), 40 * 15) << "the last surface has the top box";
    EXPECT_EQ(litPixels(962, 73, 1002, 88), 0);
}

} // namespace
