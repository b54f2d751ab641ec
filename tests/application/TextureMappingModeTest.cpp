// Texture mapping mode in a real window with a real application: its keys and
// the commands they leave on the undo stack, the mouse on joints, texture area
// and background (each drag one undo step), the canvas offset, and the three
// draw modes read back as pixels.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofGL.h"
#include "ofTexture.h"
#include "ofVec3f.h"

#include "ApplicationTestSupport.h"
#include "application/ProjectionMappingMode.h"
#include "application/TextureMappingMode.h"
#include "geometry/Vec2.h"
#include "geometry/Vec3.h"
#include "gui/CircleJoint.h"
#include "gui/Gui.h"
#include "gui/TextureEditorWidget.h"
#include "sources/BaseSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceType.h"

namespace {

using ofx::velmora::BaseSource;
using ofx::velmora::BaseSurface;
using ofx::velmora::CircleJoint;
using ofx::velmora::Gui;
using ofx::velmora::ProjectionMappingMode;
using ofx::velmora::SurfaceManager;
using ofx::velmora::SurfaceType;
using ofx::velmora::TextureEditorWidget;
using ofx::velmora::TextureMappingMode;
using ofx::velmora::Vec2;
using ofx::velmora::Vec3;
using velmora_test::quietly;

// The test texture: 256 x 128, its left half red, its right half green, so
// that texture pixels and coordinates are exact binary fractions.
constexpr int textureWidth = 256;
constexpr int textureHeight = 128;
constexpr float tolerance = 1e-5f;

::testing::AssertionResult near(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " points, expected " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::fabs(actual[i].x - expected[i].x) > tolerance || std::fabs(actual[i].y - expected[i].y) > tolerance) {
            return ::testing::AssertionFailure() << "point " << i << " is (" << actual[i].x << ", " << actual[i].y
                                                 << "), expected (" << expected[i].x << ", " << expected[i].y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<Vec2> shifted(const std::vector<Vec2>& points, const Vec2& by) {
    std::vector<Vec2> result;
    for (const Vec2& p : points) result.push_back(p + by);
    return result;
}

::testing::AssertionResult colourNear(const glm::u8vec4& pixel, int r, int g, int b, int within = 3) {
    if (std::abs(pixel.r - r) <= within && std::abs(pixel.g - g) <= within && std::abs(pixel.b - b) <= within) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b)
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}

/// Whether any pixel of the rectangle (window pixels, inclusive) is near white,
/// as a joint's ring or a selected outline is.
bool anyWhite(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::u8vec4 p = velmora_test::readPixel(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) return true;
        }
    }
    return false;
}

bool sameVector(const ofVec3f& a, const ofVec3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

/// An application set up in a real window, in texture mapping mode, with one
/// selected quad at window (20, 20) to (100, 100) that shows the right
/// (green) half of the test texture: texture pixels (128, 32), (224, 32),
/// (224, 96), (128, 96), where its four joints sit.
class TextureMapping : public velmora_test::ApplicationInWindow {
protected:
    void SetUp() override {
        velmora_test::ApplicationInWindow::SetUp();
        if (HasFatalFailure()) return;
        setUpApplication();

        std::vector<unsigned char> pixels(static_cast<std::size_t>(textureWidth * textureHeight * 4));
        for (int y = 0; y < textureHeight; ++y) {
            for (int x = 0; x < textureWidth; ++x) {
                unsigned char* p = &pixels[static_cast<std::size_t>((y * textureWidth + x) * 4)];
                p[0] = x < textureWidth / 2 ? 255 : 0;
                p[1] = x < textureWidth / 2 ? 0 : 255;
                p[2] = 0;
                p[3] = 255;
            }
        }
        texture.loadData(pixels.data(), textureWidth, textureHeight, GL_RGBA);
        ASSERT_TRUE(texture.isAllocated());
        source = std::make_unique<BaseSource>(&texture);

        surfaces = app->getSurfaceManager();
        quad = addSurface(SurfaceType::Quad);
        quad->setVertices({Vec3(20.0f, 20.0f, 0.0f), Vec3(100.0f, 20.0f, 0.0f), Vec3(100.0f, 100.0f, 0.0f),
                           Vec3(20.0f, 100.0f, 0.0f)});
        quad->setTexCoords(startTexCoords);

        mode = TextureMappingMode::instance();
        mode->setDrawMode(0);
        quietly([&] { app->setTextureMode(); });
        ASSERT_EQ(app->getState(), mode);
        editor = Gui::instance()->getTextureEditorWidget();
        ASSERT_EQ(editor->getJoints()->size(), 4u);
    }

    void TearDown() override {
        if (app) release(0.0f, 0.0f);
        velmora_test::ApplicationInWindow::TearDown();
    }

    /// A surface of `type` added through the application (so selected),
    /// showing the test texture.
    BaseSurface* addSurface(SurfaceType type) {
        quietly([&] { app->createSurface(type); });
        BaseSurface* surface = surfaces->getSurface(surfaces->size() - 1);
        surface->setSource(source.get());
        return surface;
    }

    void undo() {
        quietly([&] { app->undo(); });
    }

    std::vector<int> selectedJoints() {
        std::vector<int> selected;
        const std::vector<CircleJoint*>& joints = *editor->getJoints();
        for (std::size_t i = 0; i < joints.size(); ++i) {
            if (joints[i]->isSelected()) selected.push_back(static_cast<int>(i));
        }
        return selected;
    }

    /// Where the texture editor's joints are, in texture pixels.
    std::vector<Vec2> jointPositions() {
        std::vector<Vec2> positions;
        for (CircleJoint* joint : *editor->getJoints()) positions.push_back(joint->position);
        return positions;
    }

    const std::vector<Vec2> startTexCoords = {Vec2(0.5f, 0.25f), Vec2(0.875f, 0.25f), Vec2(0.875f, 0.75f),
                                              Vec2(0.5f, 0.75f)};

    // The fixture's TearDown destroys the application before these go.
    ofTexture texture;
    std::unique_ptr<BaseSource> source;
    SurfaceManager* surfaces = nullptr;
    BaseSurface* quad = nullptr;
    TextureMappingMode* mode = nullptr;
    TextureEditorWidget* editor = nullptr;
};

// --- Keys -------------------------------------------------------------------------------

TEST_F(TextureMapping, DrawModeKeysCycleAndEachPressIsOneUndoStep) {
    key('0');
    EXPECT_EQ(mode->getDrawMode(), 1);
    key('0');
    EXPECT_EQ(mode->getDrawMode(), 2);
    key('0');
    EXPECT_EQ(mode->getDrawMode(), 0);
    key('9');
    EXPECT_EQ(mode->getDrawMode(), 2) << "'9' from 0 wraps to 2";

    for (int expected : {0, 2, 1, 0}) {
        EXPECT_EQ(undoneCommand(), "SetTexMapDrawModeCmd");
        EXPECT_EQ(mode->getDrawMode(), expected);
    }
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
}

TEST_F(TextureMapping, EachKeyIssuesItsCommandOrNothing) {
    struct Row {
        const char* name;
        int key;
        const char* command; // what one undo afterwards reverts
    };
    const Row rows[] = {
        {"'0' next draw mode", '0', "SetTexMapDrawModeCmd"},
        {"'9' previous draw mode", '9', "SetTexMapDrawModeCmd"},
        {"'>' next texture coordinate", '>', "SelNextTexCoordCmd"},
        {"'<' previous texture coordinate", '<', "SelPrevTexCoordCmd"},
        {"left arrow with none selected", OF_KEY_LEFT, "MvAllTexCoordsCmd"},
        {"tab next source", OF_KEY_TAB, "SetNextSourceCmd"},
        {"space on a surface without video", ' ', "SetApplicationModeCmd"},
        {"a key of projection mapping mode", 't', "SetApplicationModeCmd"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        key(row.key);
        EXPECT_EQ(undoneCommand(), row.command);
        if (std::string(row.command) == "SetApplicationModeCmd") quietly([&] { app->setTextureMode(); });
    }
    EXPECT_EQ(surfaces->size(), 1) << "'t' made no triangle here";
}

TEST_F(TextureMapping, ArrowKeysMoveTheSelectedCoordinateOrAllOfThemByOneOrTenPixels) {
    // Nothing selected: every coordinate moves one texture pixel at once.
    key(OF_KEY_RIGHT);
    EXPECT_TRUE(near(quad->getTexCoords(), shifted(startTexCoords, Vec2(1.0f / textureWidth, 0.0f))));
    undo();
    EXPECT_TRUE(near(quad->getTexCoords(), startTexCoords));

    // With shift, the selected joint moves ten; the next update writes it
    // (and keeps the four corners a rectangle).
    key('>');
    ASSERT_EQ(selectedJoints(), std::vector<int>{0});
    ASSERT_TRUE(app->toggleShift());
    key(OF_KEY_DOWN);
    quietFrame();
    EXPECT_TRUE(near(quad->getTexCoords(), {Vec2(0.5f, 0.25f + 10.0f / textureHeight),
                                            Vec2(0.875f, 0.25f + 10.0f / textureHeight), Vec2(0.875f, 0.75f),
                                            Vec2(0.5f, 0.75f)}));
    EXPECT_EQ(undoneCommand(), "MvTexCoordCmd");
    quietFrame();
    EXPECT_TRUE(near(quad->getTexCoords(), startTexCoords));
}

TEST_F(TextureMapping, WithNoSurfaceSelectedPressesAndArrowsDoNothing) {
    quietly([&] { surfaces->deselectSurface(); });
    key(OF_KEY_LEFT);
    key(OF_KEY_UP);
    press(150.0f, 300.0f);
    drag(200.0f, 320.0f);
    release(200.0f, 320.0f);
    EXPECT_TRUE(sameVector(mode->getTranslation(), ofVec3f(0.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(near(quad->getTexCoords(), startTexCoords));
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
}

// --- Mouse --------------------------------------------------------------------------------

TEST_F(TextureMapping, BackgroundDragPansTheCanvasAndOneUndoMovesItBack) {
    press(500.0f, 600.0f);
    drag(520.0f, 590.0f);
    drag(540.0f, 580.0f);
    EXPECT_TRUE(sameVector(mode->getTranslation(), ofVec3f(40.0f, -20.0f, 0.0f)));
    release(540.0f, 580.0f);
    EXPECT_TRUE(sameVector(mode->getTranslation(), ofVec3f(40.0f, -20.0f, 0.0f)));

    // A second pan continues from there.
    press(100.0f, 600.0f);
    drag(110.0f, 600.0f);
    release(110.0f, 600.0f);
    EXPECT_TRUE(sameVector(mode->getTranslation(), ofVec3f(50.0f, -20.0f, 0.0f)));

    EXPECT_EQ(undoneCommand(), "TranslateCanvasCmd");
    EXPECT_TRUE(sameVector(mode->getTranslation(), ofVec3f(40.0f, -20.0f, 0.0f)));
    EXPECT_EQ(undoneCommand(), "TranslateCanvasCmd");
    EXPECT_TRUE(sameVector(mode->getTranslation(), ofVec3f(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
}

TEST_F(TextureMapping, BackgroundPressDeselectsTheJointAndAStillPressAddsNoCanvasStep) {
    key('>');
    ASSERT_EQ(selectedJoints(), std::vector<int>{0});
    press(500.0f, 600.0f);
    release(500.0f, 600.0f);
    EXPECT_TRUE(selectedJoints().empty());
    EXPECT_EQ(undoneCommand(), "DeselectTexCoordCmd");
    EXPECT_EQ(selectedJoints(), std::vector<int>{0});
    EXPECT_EQ(undoneCommand(), "SelNextTexCoordCmd");
}

TEST_F(TextureMapping, DraggingAJointIsOneUndoStepAfterItsSelection) {
    // Joint 1 sits at texture pixel (224, 32); with the canvas at the origin
    // that is also its window position.
    press(224.0f, 32.0f);
    EXPECT_EQ(selectedJoints(), std::vector<int>{1});
    drag(234.0f, 42.0f);
    quietFrame();
    release(234.0f, 42.0f);
    // The moved corner drags its row and column neighbours along.
    const float x = 234.0f / textureWidth;
    const float y = 42.0f / textureHeight;
    const std::vector<Vec2> dragged = {Vec2(0.5f, y), Vec2(x, y), Vec2(x, 0.75f), Vec2(0.5f, 0.75f)};
    EXPECT_TRUE(near(quad->getTexCoords(), dragged));

    EXPECT_EQ(undoneCommand(), "SaveTexCoordPosCmd");
    quietFrame();
    EXPECT_TRUE(near(quad->getTexCoords(), startTexCoords));
    EXPECT_EQ(undoneCommand(), "SelTexCoordCmd");
    EXPECT_TRUE(selectedJoints().empty());
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
}

TEST_F(TextureMapping, UndoingAGridCornerDragGivesTheWholeGridBack) {
    // A grid warp has four joints at the corners of its grid of coordinates;
    // dragging one spreads every coordinate, so its undo must restore them all.
    BaseSurface* grid = addSurface(SurfaceType::GridWarp);
    quietly([&] { app->setTextureMode(); });
    const std::vector<Vec2> before = grid->getTexCoords();
    const std::vector<Vec2> corners = jointPositions();
    ASSERT_EQ(corners.size(), 4u);

    // The top-right corner, 20 texture pixels to the left and 10 down.
    const Vec2 at = corners[1];
    press(at.x, at.y);
    drag(at.x - 20.0f, at.y + 10.0f);
    quietFrame();
    release(at.x - 20.0f, at.y + 10.0f);
    quietFrame();
    ASSERT_FALSE(near(grid->getTexCoords(), before)) << "the drag moved nothing";

    EXPECT_EQ(undoneCommand(), "SaveTexCoordPosCmd");
    quietFrame();
    EXPECT_TRUE(near(grid->getTexCoords(), before));
    EXPECT_TRUE(near(jointPositions(), corners)) << "the joints stay on the restored corners";
}

TEST_F(TextureMapping, AJointPutBackWhereItStartedAddsOnlyItsSelection) {
    press(224.0f, 32.0f);
    drag(260.0f, 50.0f);
    quietFrame();
    drag(224.0f, 32.0f);
    quietFrame();
    release(224.0f, 32.0f);
    EXPECT_TRUE(near(quad->getTexCoords(), startTexCoords));
    EXPECT_EQ(undoneCommand(), "SelTexCoordCmd");
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
    quietly([&] { app->setTextureMode(); });

    // A press on the joint already selected adds nothing at all.
    key('>');
    key('>');
    ASSERT_EQ(selectedJoints(), std::vector<int>{1});
    press(224.0f, 32.0f);
    release(224.0f, 32.0f);
    EXPECT_EQ(undoneCommand(), "SelNextTexCoordCmd");
}

TEST_F(TextureMapping, AfterAPanJointsAreHitAtTheirShiftedWindowPosition) {
    press(500.0f, 600.0f);
    drag(600.0f, 600.0f);
    release(600.0f, 600.0f);
    ASSERT_TRUE(sameVector(mode->getTranslation(), ofVec3f(100.0f, 0.0f, 0.0f)));

    // Joint 0 sits at texture pixel (128, 32): window (228, 32) now.
    press(128.0f, 32.0f);
    release(128.0f, 32.0f);
    EXPECT_TRUE(selectedJoints().empty()) << "the old place is background now";
    press(228.0f, 32.0f);
    release(228.0f, 32.0f);
    EXPECT_EQ(selectedJoints(), std::vector<int>{0});
}

TEST_F(TextureMapping, DraggingInsideTheTextureAreaMovesEveryCoordinateAndOneUndoMovesThemBack) {
    struct Row {
        const char* name;
        std::function<BaseSurface*()> surface;
        Vec2 pressAt; // window pixels, inside the texture area and off the joints
    };
    const Row rows[] = {
        {"quad", [&] { return quad; }, Vec2(176.0f, 64.0f)},
        {"grid warp", [&] { return addSurface(SurfaceType::GridWarp); }, Vec2(64.0f, 64.0f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BaseSurface* surface = row.surface();
        quietly([&] { app->setTextureMode(); });
        key('>'); // a joint selected beforehand is deselected by the press
        const std::vector<Vec2> before = surface->getTexCoords();

        press(row.pressAt.x, row.pressAt.y);
        EXPECT_TRUE(selectedJoints().empty());
        drag(row.pressAt.x + 8.0f, row.pressAt.y + 2.0f);
        drag(row.pressAt.x + 16.0f, row.pressAt.y + 8.0f);
        release(row.pressAt.x + 16.0f, row.pressAt.y + 8.0f);
        quietFrame();
        EXPECT_TRUE(near(surface->getTexCoords(),
                         shifted(before, Vec2(16.0f / textureWidth, 8.0f / textureHeight))));

        EXPECT_EQ(undoneCommand(), "MvAllTexCoordsCmd");
        EXPECT_TRUE(near(surface->getTexCoords(), before));
        EXPECT_EQ(undoneCommand(), "DeselectTexCoordCmd");
        EXPECT_EQ(selectedJoints(), std::vector<int>{0});
    }
}

TEST_F(TextureMapping, EnteringTheModeResetsTheCanvasAndKeepsTheDrawMode) {
    key('0');
    press(500.0f, 600.0f);
    drag(530.0f, 610.0f);
    release(530.0f, 610.0f);
    ASSERT_TRUE(sameVector(mode->getTranslation(), ofVec3f(30.0f, 10.0f, 0.0f)));

    key('3');
    ASSERT_EQ(app->getState(), ProjectionMappingMode::instance());
    EXPECT_TRUE(sameVector(mode->getTranslation(), ofVec3f(30.0f, 10.0f, 0.0f))) << "kept while away";
    key('2');
    EXPECT_TRUE(sameVector(mode->getTranslation(), ofVec3f(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(mode->getDrawMode(), 1);

    // Undoing both switches finds the canvas where it was left.
    undo();
    undo();
    EXPECT_EQ(app->getState(), mode);
    EXPECT_TRUE(sameVector(mode->getTranslation(), ofVec3f(30.0f, 10.0f, 0.0f)));
}

// --- Drawing ------------------------------------------------------------------------------

TEST_F(TextureMapping, DrawModesShowTheSurfacesBlendedOpaqueOrNotAtAllOverTheTexture) {
    // The quad covers window (20, 20) to (100, 100), over the red half of the
    // texture, and shows green. Its outline runs along x = 20.
    struct Row {
        const char* name;
        int drawMode;
        int r, g, b;       // at the quad's centre
        bool outlineShown; // white on the quad's left edge
    };
    const Row rows[] = {
        {"0: green at alpha 150 over red", 0, 105, 150, 0, true},
        {"1: opaque green", 1, 0, 255, 0, true},
        {"2: the texture alone", 2, 255, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mode->setDrawMode(row.drawMode);
        quietFrame();
        EXPECT_TRUE(colourNear(velmora_test::readPixel(60, 60), row.r, row.g, row.b));
        EXPECT_EQ(anyWhite(17, 60, 23, 60), row.outlineShown);
        // The texture, its outlines and the joints stay in every mode: texture
        // (green half) beside the quad, the joint ring at texture (128, 32).
        EXPECT_TRUE(colourNear(velmora_test::readPixel(200, 64), 0, 255, 0));
        EXPECT_TRUE(anyWhite(116, 30, 120, 34)) << "ring of joint 0, left of texture (128, 32)";
    }
}

TEST_F(TextureMapping, TheCanvasOffsetMovesTheTextureAndJointsButNotTheSurfaces) {
    mode->setDrawMode(1);
    press(500.0f, 600.0f);
    drag(540.0f, 620.0f);
    release(540.0f, 620.0f);
    ASSERT_TRUE(sameVector(mode->getTranslation(), ofVec3f(40.0f, 20.0f, 0.0f)));
    quietFrame();

    EXPECT_TRUE(colourNear(velmora_test::readPixel(60, 60), 0, 255, 0)) << "the quad stays in place";
    EXPECT_TRUE(colourNear(velmora_test::readPixel(10, 60), 0, 0, 0)) << "left of the moved texture";
    EXPECT_TRUE(colourNear(velmora_test::readPixel(150, 60), 255, 0, 0)) << "red half, 40 pixels on";
    EXPECT_TRUE(colourNear(velmora_test::readPixel(290, 140), 0, 255, 0)) << "green half, 20 pixels down";
    EXPECT_TRUE(colourNear(velmora_test::readPixel(200, 155), 0, 0, 0)) << "below the moved texture";
    EXPECT_TRUE(anyWhite(156, 50, 160, 54)) << "ring of joint 0, now around window (168, 52)";
}

TEST_F(TextureMapping, WithNoSurfaceSelectedNoTextureIsDrawn) {
    quietly([&] { surfaces->deselectSurface(); });
    mode->setDrawMode(2);
    quietFrame();
    // Away from the joints, which the editor keeps for the surface it was given.
    EXPECT_FALSE(velmora_test::anyLit(140, 50, 210, 80)) << "no texture";
    EXPECT_FALSE(velmora_test::anyLit(40, 40, 80, 80)) << "no surface in draw mode 2";
}

} // namespace
