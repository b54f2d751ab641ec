// Short, ordinary sequences of the editor's own keys and clicks, sent through
// the application's key and mouse callbacks in a real window, with a frame
// between events where the platform would draw one. Each test checks the data
// the sequence must leave (vertices, texture coordinates, selection, canvas,
// counts, the top undo step), and that undoing every step gives the start
// back. Under the sanitizer build they also prove that no widget is left
// pointing at a deleted surface.

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofKeyEventArgs.h"
#include "ofVideoPlayer.h"

#include "ApplicationTestSupport.h"
#include "CaptureOutput.h"
#include "FileContents.h"
#include "application/ProjectionMappingMode.h"
#include "application/TextureMappingMode.h"
#include "geometry/Vec2.h"
#include "geometry/Vec3.h"
#include "gui/CircleJoint.h"
#include "gui/Gui.h"
#include "gui/ProjectionEditorWidget.h"
#include "gui/TextureEditorWidget.h"
#include "project/SettingsLoader.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"
#include "sources/VideoSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceFactory.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/SurfaceType.h"

namespace {

using ofx::velmora::BaseSurface;
using ofx::velmora::CircleJoint;
using ofx::velmora::Gui;
using ofx::velmora::ProjectionEditorWidget;
using ofx::velmora::ProjectionMappingMode;
using ofx::velmora::SourceType;
using ofx::velmora::SurfaceManager;
using ofx::velmora::TextureEditorWidget;
using ofx::velmora::TextureMappingMode;
using ofx::velmora::Vec2;
using ofx::velmora::Vec3;
using velmora_test::quietly;

/// The active preset as text (vertices to 0.01 px, texture coordinates to 1e-4).
std::string describe(SurfaceManager& surfaces) { return velmora_test::describeActivePreset(surfaces); }

/// An application set up in a real window over the local images "alpha.png"
/// (200 x 100) and "beta.png" (320 x 160), entered into projection mapping mode by
/// a click, as a user enters it.
class EditorSequence : public velmora_test::ApplicationInWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.ok());
        const std::string images = data.subfolder("sources/images");
        ASSERT_FALSE(velmora_test::writePng(images, "alpha.png", 200, 100, [](int, int) {
                         return velmora_test::Rgba{40, 160, 220, 255};
                     }).empty());
        ASSERT_FALSE(velmora_test::writePng(images, "beta.png", 320, 160, [](int, int) {
                         return velmora_test::Rgba{220, 160, 40, 255};
                     }).empty());
        if (withVideo()) {
            std::string error;
            ASSERT_FALSE(velmora_test::writeLocalClip(data, "clip.mp4", velmora_test::ClipFormat::H264Mp4, error)
                             .empty())
                << error;
        }
        quietly([&] { velmora_test::ApplicationInWindow::SetUp(); });
        if (HasFatalFailure()) return;
        setUpApplication();
        surfaces = app->getSurfaceManager();
        textureEditor = Gui::instance()->getTextureEditorWidget();
        vertexEditor = Gui::instance()->getProjectionEditorWidget();
        click(5.0f, 700.0f);
        ASSERT_EQ(app->getState(), ProjectionMappingMode::instance());
        quietFrame();
    }

    /// Whether the media folders also hold the video "clip.mp4".
    virtual bool withVideo() const { return false; }

    /// A key press and its release, then a frame.
    void type(int code) {
        key(code);
        ofKeyEventArgs up = velmora_test::keyRecord(code);
        quietly([&] { app->onKeyReleased(up); });
        quietFrame();
    }
    void type(const std::string& keys) {
        for (char c : keys) type(static_cast<int>(c));
    }
    /// A press and a release at (x, y), then a frame.
    void click(float x, float y) {
        press(x, y);
        release(x, y);
        quietFrame();
    }
    /// A press at `from`, drags in `steps` steps to `to` with a frame after
    /// each, and the release there.
    void dragFromTo(Vec2 from, Vec2 to, int steps = 4) {
        press(from.x, from.y);
        quietFrame();
        for (int i = 1; i <= steps; ++i) {
            const float part = static_cast<float>(i) / static_cast<float>(steps);
            const Vec2 at = from + (to - from) * Vec2(part, part);
            drag(at.x, at.y);
            quietFrame();
        }
        release(to.x, to.y);
        quietFrame();
    }

    /// Undoes until nothing is left; the modules undone, in order.
    std::vector<std::string> undoAll() {
        std::vector<std::string> undone;
        for (int guard = 0; guard < 200; ++guard) {
            const std::string module = undoneCommand();
            quietFrame();
            if (module == "nothing") break;
            undone.push_back(module);
        }
        return undone;
    }

    BaseSurface* surface(int i) { return surfaces->getSurface(i); }
    /// Centre of surface `i`'s bounding box, where a click hits it.
    Vec2 centreOf(int i) {
        const ofRectangle box = surface(i)->getBoundingBox();
        return Vec2(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
    }
    std::string imagePath(int i) { return app->getMediaServer()->getImagePaths()[static_cast<std::size_t>(i)]; }

    /// A quad and, on top of it, a selected hexagon, both showing the first
    /// image, in texture mapping mode.
    void quadAndHexagonInTextureMapping() {
        type('q');
        type(OF_KEY_TAB);
        type('h');
        type(OF_KEY_TAB);
        type('2');
        quad = surface(0);
        hexagon = surface(1);
        ASSERT_EQ(textureEditor->getSurface(), hexagon);
    }

    SurfaceManager* surfaces = nullptr;
    TextureEditorWidget* textureEditor = nullptr;
    ProjectionEditorWidget* vertexEditor = nullptr;
    BaseSurface* quad = nullptr;
    BaseSurface* hexagon = nullptr;
};

/// The paths the media server reports as unloaded (destroyed at count 0).
struct UnloadedImages {
    void onUnloaded(std::string& path) { paths.push_back(path); }
    std::vector<std::string> paths;
};

// --- Deleted surfaces ------------------------------------------------------------------------

using DeletedSurface = EditorSequence;

TEST_F(DeletedSurface, UndoneAddIsLetGoByTheTextureEditorBeforeTheNextSourceChange) {
    type('t');
    type('1'); // presentation mode hands the texture editor the triangle
    ASSERT_EQ(textureEditor->getSurface(), surface(0));
    type('z');
    type('z'); // the triangle is deleted
    EXPECT_EQ(surfaces->size(), 0);
    EXPECT_EQ(textureEditor->getSurface(), nullptr);

    type('q');
    type(OF_KEY_TAB); // rebuilt the deleted triangle's joints before
    ASSERT_EQ(surfaces->size(), 1);
    EXPECT_EQ(surface(0)->getSource()->getPath(), imagePath(0));
    EXPECT_EQ(undoneCommand(), "SetNextSourceCmd");
    EXPECT_EQ(surface(0)->getSource()->getType(), SourceType::None);
}

TEST_F(DeletedSurface, UndoneDuplicateIsLetGoBeforeTheSourceChangeBeforeItIsUndone) {
    const std::string start = describe(*surfaces);
    type('q');
    dragFromTo(centreOf(0), centreOf(0) + Vec2(30.0f, 20.0f));
    type(OF_KEY_TAB);
    type('d');
    type('1'); // the texture editor now edits the copy
    ASSERT_EQ(textureEditor->getSurface(), surface(1));

    const std::vector<std::string> undone = undoAll();
    const std::vector<std::string> expected = {"SetApplicationModeCmd", "DuplicateSurfaceCmd", "SetNextSourceCmd",
                                               "StartDragSurfaceCmd", "AddSurfaceCmd", "SetApplicationModeCmd"};
    EXPECT_EQ(undone, expected);
    EXPECT_EQ(describe(*surfaces), start);
    EXPECT_EQ(textureEditor->getSurface(), nullptr);
}

TEST_F(DeletedSurface, LoadingAProjectLetsEveryWidgetGoOfTheSurfacesItDeletes) {
    type('q');
    type('2'); // texture mapping mode: the editor and the highlight hold the quad
    ASSERT_EQ(textureEditor->getSurface(), surface(0));
    type('s');
    bool loaded = false;
    quietly([&] { loaded = app->loadXmlSettings("ofxvelmora.xml"); });
    ASSERT_TRUE(loaded);
    ASSERT_EQ(surfaces->size(), 1);
    EXPECT_EQ(textureEditor->getSurface(), nullptr);
    EXPECT_EQ(surfaces->getSelectedSurface(), nullptr);
    quietFrame();
}

} // namespace

// --- An empty preset ---------------------------------------------------------------------------

using EmptyPreset = EditorSequence;

TEST_F(EmptyPreset, SourceKeysAndSourceSettersDoNothing) {
    type('q');
    type("new");
    ASSERT_EQ(surfaces->size(), 0);

    type('2');
    EXPECT_NO_THROW(type(OF_KEY_TAB)) << "tab in texture mapping mode";
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
    quietFrame();

    EXPECT_NO_THROW(type(OF_KEY_TAB)) << "tab in projection mapping mode";
    EXPECT_NO_THROW(quietly([&] { app->setImageSource("alpha"); }));
    EXPECT_NO_THROW(quietly([&] { app->setFboSource("generated"); }));
    EXPECT_EQ(surfaces->size(), 0);
    EXPECT_EQ(undoneCommand(), "ClearSurfacesCmd") << "none of them left an undo step";
    EXPECT_EQ(surfaces->size(), 1);
}

// --- Texture coordinates ---------------------------------------------------------------------

using TexCoordUndo = EditorSequence;

TEST_F(TexCoordUndo, ArrowMoveUndoneAfterAModeRoundTripGivesBackOnlyWhatItMoved) {
    type('q');
    type(OF_KEY_TAB);
    type('2');
    type('>'); // coordinate 0
    const std::string beforeMove = describe(*surfaces);
    type(OF_KEY_RIGHT);
    ASSERT_NE(describe(*surfaces), beforeMove);
    type('3');
    type('z'); // back in texture mapping mode, the joints rebuilt unselected
    ASSERT_EQ(app->getState(), TextureMappingMode::instance());
    EXPECT_EQ(undoneCommand(), "MvTexCoordCmd");
    quietFrame();
    EXPECT_EQ(describe(*surfaces), beforeMove) << "every coordinate moved back, or none";
}

TEST_F(TexCoordUndo, JointDragUndoneAfterThePresetAndTheEditorMovedOnRestoresTheDraggedSurface) {
    quietly([&] { surfaces->createPreset(); });
    type('h');
    type(OF_KEY_TAB);
    type('2');
    ASSERT_EQ(textureEditor->getJoints()->size(), 7u);
    const std::string beforeDrag = describe(*surfaces);
    const Vec2 joint3 = (*textureEditor->getJoints())[3]->position; // (200, 50): the texture's right edge
    dragFromTo(joint3, joint3 + Vec2(-20.0f, 10.0f));
    ASSERT_NE(describe(*surfaces), beforeDrag) << "the drag moved coordinate 3";
    type('f');
    type('2'); // the editor now holds nothing of the other preset

    std::vector<std::string> undone;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NO_THROW(undone.push_back(undoneCommand()));
        quietFrame();
    }
    const std::vector<std::string> expected = {"SetApplicationModeCmd", "SetPresetCmd", "SaveTexCoordPosCmd"};
    EXPECT_EQ(undone, expected);
    EXPECT_EQ(undoneCommand(), "SelTexCoordCmd");
    EXPECT_EQ(describe(*surfaces), beforeDrag);
}

TEST_F(TexCoordUndo, JointDragUndoneWhileTheEditorHoldsAnotherSurfaceRestoresTheDraggedOne) {
    quadAndHexagonInTextureMapping();
    const std::vector<Vec2> beforeDrag = hexagon->getTexCoords();
    const Vec2 joint3 = (*textureEditor->getJoints())[3]->position;
    dragFromTo(joint3, joint3 + Vec2(-20.0f, 10.0f));
    ASSERT_NE(hexagon->getTexCoords()[3], beforeDrag[3]);

    // A host selects the quad behind the undo stack's back; the editor follows.
    quietly([&] {
        surfaces->selectSurface(quad);
        textureEditor->setSurface(quad);
    });
    const std::vector<Vec2> quadCoordinates = quad->getTexCoords();
    EXPECT_NO_THROW(type('z'));
    EXPECT_EQ(hexagon->getTexCoords(), beforeDrag);
    EXPECT_EQ(quad->getTexCoords(), quadCoordinates);
}

// --- Moving the selection ----------------------------------------------------------------------

using SelectionMoveUndo = EditorSequence;

TEST_F(SelectionMoveUndo, VertexNudgeUndoneAfterAStepThatReselectsTheSurfaceMovesOnlyThatVertexBack) {
    struct Row {
        const char* name;
        std::string keys; // one undo step that leaves the quad selected without its vertex
    };
    const std::vector<Row> rows = {
        {"add a triangle", "t"},
        {"duplicate", "d"},
        {"clear the preset", "new"},
        {"erase", std::string(1, static_cast<char>(OF_KEY_BACKSPACE))},
    };
    type('q');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        type('>'); // vertex 0
        ASSERT_EQ(surfaces->getSelectedVertexIndex(), 0);
        const std::string before = velmora_test::describeSurface(*surface(0));
        type(OF_KEY_RIGHT);
        ASSERT_NE(velmora_test::describeSurface(*surface(0)), before);
        type(row.keys);
        EXPECT_NE(undoneCommand(), "nothing");
        quietFrame();
        ASSERT_EQ(surfaces->getSelectedSurface(), surface(0));
        EXPECT_EQ(undoneCommand(), "MvSelectionCmd");
        EXPECT_EQ(velmora_test::describeSurface(*surface(0)), before);
        EXPECT_EQ(undoneCommand(), "SelNextVertexCmd");
    }
}

TEST_F(SelectionMoveUndo, MoveOfEverySurfaceUndoneAfterASelectionMovesEverySurfaceBack) {
    type('q');
    type('t');
    quietly([&] { surfaces->deselectSurface(); });
    const std::string before = describe(*surfaces);
    type(OF_KEY_DOWN); // nothing selected: every surface moves
    quietly([&] { surfaces->selectSurface(surface(0)); });
    EXPECT_EQ(undoneCommand(), "MvSelectionCmd");
    quietly([&] { surfaces->deselectSurface(); });
    EXPECT_EQ(describe(*surfaces), before);
}

// --- The vertex editor follows the selection -----------------------------------------------------

using VertexEditorFollows = EditorSequence;

TEST_F(VertexEditorFollows, UndonePresetSwitchShowsAndPressesTheReselectedSurfacesJoints) {
    // A second preset holding a 2 x 2 grid, made as a loaded project makes it.
    ofx::velmora::SurfaceStack* second = nullptr;
    quietly([&] {
        second = surfaces->createPreset();
        second->push_back(ofx::velmora::SurfaceFactory::instance()->createSurface(ofx::velmora::SurfaceType::GridWarp));
    });
    type('t');
    BaseSurface* triangle = surface(0);
    type('f');
    ASSERT_EQ(surfaces->getActivePresetIndex(), 1);
    const Vec2 onGrid = centreOf(0);
    click(onGrid.x, onGrid.y);
    ASSERT_EQ(vertexEditor->getJoints().size(), 9u);

    for (const char* module : {"StartDragSurfaceCmd", "SelSurfaceCmd", "SetPresetCmd"}) {
        EXPECT_EQ(undoneCommand(), module);
        quietFrame();
    }
    ASSERT_EQ(surfaces->getSelectedSurface(), triangle);
    const std::vector<Vec3> corners = triangle->getVertices();
    ASSERT_EQ(vertexEditor->getJoints().size(), corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_EQ(vertexEditor->getJoints()[i]->position, Vec2(corners[i].x, corners[i].y)) << "joint " << i;
    }
    // A press on a vertex of the triangle drags that vertex.
    const Vec2 top(corners[0].x, corners[0].y);
    dragFromTo(top, top + Vec2(0.0f, 30.0f));
    EXPECT_EQ(triangle->getVertices()[0], corners[0] + Vec3(0.0f, 30.0f, 0.0f));
    EXPECT_EQ(undoneCommand(), "MvSurfaceVertCommand");
    EXPECT_EQ(triangle->getVertices()[0], corners[0]);
}

// --- The texture editor follows the selection ----------------------------------------------------

using TextureEditorFollows = EditorSequence;

TEST_F(TextureEditorFollows, ComingBackWithNothingSelectedLeavesNoJointsOfTheLastSurface) {
    type('h');
    type(OF_KEY_TAB);
    type('2');
    ASSERT_EQ(textureEditor->getJoints()->size(), 7u);
    type('3');
    click(5.0f, 760.0f); // the background
    ASSERT_EQ(surfaces->getSelectedSurface(), nullptr);
    type('2');
    EXPECT_TRUE(textureEditor->getJoints()->empty());
    EXPECT_EQ(textureEditor->getSurface(), nullptr);
}

TEST_F(TextureEditorFollows, ArrowAfterTheSelectionChangedInTheModeMovesTheSelectedSurfaceAndUndoesIt) {
    quadAndHexagonInTextureMapping();
    quietly([&] { app->selectSurface(0); }); // the facade's selection, no frame in between
    const std::vector<Vec2> quadBefore = quad->getTexCoords();
    const std::vector<Vec2> hexagonBefore = hexagon->getTexCoords();

    type(OF_KEY_RIGHT); // no coordinate selected: all of the quad's move
    EXPECT_EQ(textureEditor->getSurface(), quad);
    EXPECT_EQ(hexagon->getTexCoords(), hexagonBefore);
    ASSERT_EQ(quad->getTexCoords().size(), quadBefore.size());
    for (std::size_t i = 0; i < quadBefore.size(); ++i) {
        EXPECT_NEAR(quad->getTexCoords()[i].x, quadBefore[i].x + 1.0f / 200.0f, 1e-5f) << i;
    }
    EXPECT_EQ(undoneCommand(), "MvAllTexCoordsCmd");
    EXPECT_EQ(quad->getTexCoords(), quadBefore);
    EXPECT_EQ(hexagon->getTexCoords(), hexagonBefore);
}

// --- The canvas --------------------------------------------------------------------------------

using CanvasPan = EditorSequence;

TEST_F(CanvasPan, ReleaseOfAPressThatPannedNothingRecordsNoPan) {
    type('q');
    type(OF_KEY_TAB);
    type('2');
    TextureMappingMode* mode = TextureMappingMode::instance();
    dragFromTo(Vec2(600.0f, 500.0f), Vec2(650.0f, 520.0f)); // the background: a pan
    EXPECT_EQ(mode->getTranslation(), ofVec3f(50.0f, 20.0f, 0.0f));
    click(600.0f, 500.0f); // pressed and released in place
    type('3');
    click(5.0f, 760.0f); // the background: deselects
    ASSERT_EQ(surfaces->getSelectedSurface(), nullptr);
    type('2');
    EXPECT_EQ(mode->getTranslation(), ofVec3f(0.0f, 0.0f, 0.0f));
    click(5.0f, 760.0f);
    EXPECT_EQ(mode->getTranslation(), ofVec3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd") << "the click recorded nothing";
    EXPECT_EQ(undoneCommand(), "DeselectSurfaceCmd");
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
    EXPECT_EQ(mode->getTranslation(), ofVec3f(50.0f, 20.0f, 0.0f)) << "texture mapping mode where the pan left it";
    EXPECT_EQ(undoneCommand(), "TranslateCanvasCmd");
    EXPECT_EQ(mode->getTranslation(), ofVec3f(0.0f, 0.0f, 0.0f));
}

// --- Presses, drags and releases -----------------------------------------------------------------

class MouseGesture : public EditorSequence {
protected:
    void pressWith(int button, Vec2 at) {
        ofMouseEventArgs args = velmora_test::pressAt(at.x, at.y, button);
        quietly([&] { app->onMousePressed(args); });
    }
    void dragWith(int button, Vec2 to) {
        ofMouseEventArgs args = velmora_test::dragTo(to.x, to.y, button);
        quietly([&] { app->onMouseDragged(args); });
        quietFrame();
    }
    void releaseWith(int button, Vec2 at) {
        ofMouseEventArgs args = velmora_test::releaseAt(at.x, at.y, button);
        quietly([&] { app->onMouseReleased(args); });
        quietFrame();
    }

    /// A quad showing the first image in texture mapping mode, its joint 1
    /// pressed and dragged by (20, 10), the button still held; returns the
    /// quad's texture coordinates before the press. `joint1` is where the
    /// joint was.
    std::vector<Vec2> holdJointDragInTextureMapping() {
        type('q');
        type(OF_KEY_TAB);
        type('2');
        const std::vector<Vec2> before = surface(0)->getTexCoords();
        joint1 = (*textureEditor->getJoints())[1]->position;
        press(joint1.x, joint1.y);
        quietFrame();
        drag(joint1.x + 20.0f, joint1.y + 10.0f);
        quietFrame();
        return before;
    }

    Vec2 joint1;
};

TEST_F(MouseGesture, ASecondButtonDuringASurfaceDragChangesNothingAndOneUndoGivesTheShapeBack) {
    type('q');
    const std::string before = velmora_test::describeSurface(*surface(0));
    const Vec2 centre = centreOf(0);
    pressWith(OF_MOUSE_BUTTON_LEFT, centre);
    dragWith(OF_MOUSE_BUTTON_LEFT, centre + Vec2(10.0f, 0.0f));
    const Vec3 corner = surface(0)->getVertices()[1];
    pressWith(OF_MOUSE_BUTTON_RIGHT, Vec2(corner.x, corner.y)); // on a vertex joint
    dragWith(OF_MOUSE_BUTTON_RIGHT, Vec2(corner.x + 20.0f, corner.y + 20.0f));
    releaseWith(OF_MOUSE_BUTTON_RIGHT, Vec2(corner.x + 20.0f, corner.y + 20.0f));
    dragWith(OF_MOUSE_BUTTON_LEFT, centre + Vec2(40.0f, 30.0f)); // the first drag goes on
    releaseWith(OF_MOUSE_BUTTON_LEFT, centre + Vec2(40.0f, 30.0f));
    EXPECT_EQ(surface(0)->getVertices()[1], corner + Vec3(30.0f, 30.0f, 0.0f)) << "moved with the surface only";

    EXPECT_EQ(undoneCommand(), "StartDragSurfaceCmd");
    EXPECT_EQ(velmora_test::describeSurface(*surface(0)), before);
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd");
}

TEST_F(MouseGesture, AJointSelectedDuringAPanIsNoDragAtTheRelease) {
    type('q');
    type(OF_KEY_TAB);
    type('2');
    const std::string start = describe(*surfaces);
    press(600.0f, 500.0f); // the background
    drag(650.0f, 520.0f);
    quietFrame();
    quietly([&] { app->selectPrevTexCoord(); }); // the last joint, while the button is held
    release(650.0f, 520.0f);
    quietFrame();
    EXPECT_EQ(describe(*surfaces), start);
    for (const char* module : {"TranslateCanvasCmd", "SelPrevTexCoordCmd", "SetApplicationModeCmd"}) {
        EXPECT_EQ(undoneCommand(), module);
        quietFrame();
        EXPECT_EQ(describe(*surfaces), start);
    }
}

TEST_F(MouseGesture, TheHeldButtonPressedAgainEndsItsPanAsItsMissedReleaseWould) {
    type('q');
    type(OF_KEY_TAB);
    type('2');
    TextureMappingMode* mode = TextureMappingMode::instance();
    press(600.0f, 500.0f); // the background
    drag(650.0f, 520.0f);
    quietFrame();
    press(700.0f, 500.0f); // no release came in between
    drag(690.0f, 500.0f);
    release(690.0f, 500.0f);
    quietFrame();
    EXPECT_EQ(mode->getTranslation(), ofVec3f(40.0f, 20.0f, 0.0f));
    EXPECT_EQ(undoneCommand(), "TranslateCanvasCmd");
    EXPECT_EQ(mode->getTranslation(), ofVec3f(50.0f, 20.0f, 0.0f));
    EXPECT_EQ(undoneCommand(), "TranslateCanvasCmd");
    EXPECT_EQ(mode->getTranslation(), ofVec3f(0.0f, 0.0f, 0.0f));
}

TEST_F(MouseGesture, AModeSwitchDuringAJointDragPutsTheDragBackAndTheReleaseRecordsNothing) {
    const std::vector<Vec2> before = holdJointDragInTextureMapping();
    ASSERT_NE(surface(0)->getTexCoords(), before);
    quietly([&] { app->setProjectionMode(); }); // the facade's switch, while the button is held
    quietFrame();
    EXPECT_EQ(surface(0)->getTexCoords(), before) << "nothing would record the drag";
    drag(joint1.x + 40.0f, joint1.y + 10.0f);
    release(joint1.x + 40.0f, joint1.y + 10.0f);
    quietFrame();
    EXPECT_EQ(surface(0)->getTexCoords(), before);
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd") << "the release in the other mode recorded nothing";
    EXPECT_EQ(undoneCommand(), "SelTexCoordCmd");
    EXPECT_EQ(surface(0)->getTexCoords(), before);
}

TEST_F(MouseGesture, AModeSwitchDuringAHandleDragPutsTheScaleBack) {
    type('q');
    BaseSurface* quad = surface(0);
    const ofRectangle box = quad->getBoundingBox();
    const Vec2 handle(box.x + box.width, box.y); // the handle sits on the top-right corner
    press(handle.x, handle.y);
    quietFrame();
    drag(handle.x - 100.0f, handle.y + 60.0f);
    quietFrame();
    ASSERT_NE(quad->getScale(), 1.0f);
    quietly([&] { app->setTextureMode(); }); // the facade's switch, while the button is held
    quietFrame();
    EXPECT_FLOAT_EQ(quad->getScale(), 1.0f);
    release(handle.x - 100.0f, handle.y + 60.0f);
    type('3');
    drag(handle.x - 200.0f, handle.y + 60.0f); // no press in this visit: nothing follows
    release(handle.x - 200.0f, handle.y + 60.0f);
    EXPECT_FLOAT_EQ(quad->getScale(), 1.0f);
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd");
}

TEST_F(DeletedSurface, UndoneAddRemovesItsOwnSurfaceAfterAnUndoneRemovalPutAnotherOnTop) {
    const std::string start = describe(*surfaces);
    type('q');
    type('t');
    click(100.0f, 100.0f); // the quad, outside the triangle
    ASSERT_EQ(surfaces->getSelectedSurfaceIndex(), 0);
    type(OF_KEY_BACKSPACE);
    ASSERT_EQ(surfaces->size(), 1);

    const std::vector<std::string> undone = undoAll();
    const std::vector<std::string> expected = {"RmSurfaceCmd",  "StartDragSurfaceCmd", "SelSurfaceCmd",
                                               "AddSurfaceCmd", "AddSurfaceCmd",       "SetApplicationModeCmd"};
    EXPECT_EQ(undone, expected);
    EXPECT_EQ(describe(*surfaces), start) << "no triangle left behind";
}

TEST_F(DeletedSurface, UndoneDuplicateGivesBackTheCountItsCopyTook) {
    type('q');
    type(OF_KEY_TAB);
    ofx::velmora::BaseSource* image = surface(0)->getSource();
    ASSERT_EQ(image->getPath(), imagePath(0));
    EXPECT_EQ(image->referenceCount, 1);
    type('d');
    EXPECT_EQ(image->referenceCount, 2);
    EXPECT_EQ(undoneCommand(), "DuplicateSurfaceCmd");
    EXPECT_EQ(image->referenceCount, 1);
    // The original's next source releases the image for good.
    UnloadedImages unloaded;
    ofAddListener(app->getMediaServer()->imageUnloadedEvent, &unloaded, &UnloadedImages::onUnloaded);
    type(OF_KEY_TAB);
    ofRemoveListener(app->getMediaServer()->imageUnloadedEvent, &unloaded, &UnloadedImages::onUnloaded);
    EXPECT_EQ(unloaded.paths, std::vector<std::string>{imagePath(0)});
}

// --- Videos nothing shows ------------------------------------------------------------------------

/// Whether a video source's player is paused (the player is the source's own).
struct PlayerOf : ofx::velmora::VideoSource {
    static bool paused(ofx::velmora::VideoSource* video) { return (video->*(&PlayerOf::videoPlayer))->isPaused(); }
};

class RemovedVideo : public EditorSequence {
protected:
    bool withVideo() const override { return true; }
};

TEST_F(RemovedVideo, IsPausedWhileNoSurfaceShowsItAndPlaysAgainWhenItsSurfaceComesBack) {
    type('q');
    for (int i = 0; i < 3; ++i) type(OF_KEY_TAB); // alpha, beta, then the clip
    auto* video = dynamic_cast<ofx::velmora::VideoSource*>(surface(0)->getSource());
    ASSERT_NE(video, nullptr);
    ASSERT_FALSE(PlayerOf::paused(video));
    const int uses = video->referenceCount;

    struct Row {
        const char* name;
        std::string keys;
        const char* module;
    };
    const std::vector<Row> rows = {
        {"erase", std::string(1, static_cast<char>(OF_KEY_BACKSPACE)), "RmSurfaceCmd"},
        {"clear the preset", "new", "ClearSurfacesCmd"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        type(row.keys);
        ASSERT_EQ(surfaces->size(), 0);
        EXPECT_TRUE(PlayerOf::paused(video));
        EXPECT_EQ(video->referenceCount, uses) << "the removed surface still holds it";
        EXPECT_EQ(undoneCommand(), row.module);
        EXPECT_FALSE(PlayerOf::paused(video));
        quietly([&] { surfaces->selectSurface(surface(0)); });
    }

    // A copy still shows it: erasing the original leaves it playing.
    type('d');
    quietly([&] { surfaces->selectSurface(surface(0)); });
    type(OF_KEY_BACKSPACE);
    EXPECT_FALSE(PlayerOf::paused(video));
}

TEST_F(MouseGesture, AKeyDuringASurfaceDragEndsItSoItsUndoGivesTheShapeBack) {
    type('q');
    const std::string before = velmora_test::describeSurface(*surface(0));
    const Vec2 centre = centreOf(0);
    press(centre.x, centre.y);
    drag(centre.x + 30.0f, centre.y);
    quietFrame();
    type('z'); // undoes the drag's step, and the drag is over
    EXPECT_EQ(velmora_test::describeSurface(*surface(0)), before);
    drag(centre.x + 60.0f, centre.y);
    release(centre.x + 60.0f, centre.y);
    quietFrame();
    EXPECT_EQ(velmora_test::describeSurface(*surface(0)), before);
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd");
}

TEST_F(MouseGesture, AModeKeyDuringAJointDragRecordsTheDragFirst) {
    const std::vector<Vec2> before = holdJointDragInTextureMapping();
    const std::vector<Vec2> dragged = surface(0)->getTexCoords();
    ASSERT_NE(dragged, before);
    type('3');
    release(joint1.x + 20.0f, joint1.y + 10.0f);
    quietFrame();
    EXPECT_EQ(surface(0)->getTexCoords(), dragged);
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
    EXPECT_EQ(undoneCommand(), "SaveTexCoordPosCmd");
    EXPECT_EQ(surface(0)->getTexCoords(), before);
    EXPECT_EQ(undoneCommand(), "SelTexCoordCmd");
}

TEST_F(MouseGesture, AJointDragReleasedBeforeTheNextFrameIsStillOneUndoStep) {
    type('q');
    type(OF_KEY_TAB);
    type('2');
    const std::vector<Vec2> before = surface(0)->getTexCoords();
    const Vec2 joint = (*textureEditor->getJoints())[2]->position;
    press(joint.x, joint.y);
    drag(joint.x - 30.0f, joint.y - 20.0f);
    release(joint.x - 30.0f, joint.y - 20.0f); // no frame since the press
    quietFrame();
    ASSERT_NE(surface(0)->getTexCoords(), before);
    EXPECT_EQ(undoneCommand(), "SaveTexCoordPosCmd");
    EXPECT_EQ(surface(0)->getTexCoords(), before);
}

// --- A project load ends the history ------------------------------------------------------------

using ProjectLoad = EditorSequence;

TEST_F(ProjectLoad, EmptiesTheUndoHistorySoNoStepReachesAFreedSurface) {
    struct Row {
        const char* name;
        std::function<void()> keep; // a step whose command keeps the quad
    };
    const std::vector<Row> rows = {
        {"nudge", [&] { type(OF_KEY_RIGHT); }},
        {"surface drag", [&] { dragFromTo(centreOf(0), centreOf(0) + Vec2(20.0f, 10.0f)); }},
        {"texture move", [&] {
             type(OF_KEY_TAB);
             type('2');
             type(OF_KEY_RIGHT);
         }},
        {"scale key", [&] { type('+'); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        type('3');
        type('q');
        row.keep();
        type('s');
        bool loaded = false;
        quietly([&] { loaded = app->loadXmlSettings("ofxvelmora.xml"); });
        ASSERT_TRUE(loaded);
        EXPECT_EQ(app->getCmdManager()->size(), 0u);
        const std::string after = describe(*surfaces);
        EXPECT_EQ(undoneCommand(), "nothing"); // the sanitizer build sees any read of the freed quad
        quietFrame();
        EXPECT_EQ(describe(*surfaces), after);
    }
}

// --- Videos and presets --------------------------------------------------------------------------

TEST_F(RemovedVideo, StaysPlayingWhenAnotherPresetStillShowsIt) {
    type('q');
    for (int i = 0; i < 3; ++i) type(OF_KEY_TAB); // alpha, beta, then the clip
    auto* video = dynamic_cast<ofx::velmora::VideoSource*>(surface(0)->getSource());
    ASSERT_NE(video, nullptr);
    quietly([&] {
        surfaces->deselectSurface();
        surfaces->cloneActivePreset(); // as the host's clone does; preset 1 is active
    });
    type('f');
    ASSERT_EQ(surfaces->getActivePresetIndex(), 0);
    click(centreOf(0).x, centreOf(0).y);
    type(OF_KEY_BACKSPACE);
    ASSERT_EQ(surfaces->size(), 0);
    EXPECT_FALSE(PlayerOf::paused(video)) << "preset 1 still shows it";
    type('f');
    ASSERT_EQ(surfaces->getActivePresetIndex(), 1);
    EXPECT_FALSE(PlayerOf::paused(video));
}

// --- Undo is exact -------------------------------------------------------------------------------

class ExactUndo : public EditorSequence {
protected:
    /// The composition as the project file holds it.
    std::string saved(const std::string& name) {
        bool ok = false;
        quietly([&] { ok = ofx::velmora::SettingsLoader::instance()->save(*surfaces, name); });
        EXPECT_TRUE(ok) << name;
        return velmora_test::readFile(data.path() + name);
    }
};

TEST_F(ExactUndo, ASurfaceDragFarOutsideTheWindowComesBackToTheBit) {
    type('g');
    ofRectangle box = surface(0)->getBoundingBox();
    Vec2 from(box.x + box.width * 0.3f, box.y + box.height * 0.3f); // off every joint
    // Off the whole pixels first, where a float far out cannot follow.
    dragFromTo(from, from + Vec2(0.333f, 0.667f), 1);
    const std::vector<Vec3> before = surface(0)->getVertices();
    box = surface(0)->getBoundingBox();
    from = Vec2(box.x + box.width * 0.3f, box.y + box.height * 0.3f);
    press(from.x, from.y);
    quietFrame();
    drag(from.x + 1.3e6f, from.y + 0.5e6f);
    quietFrame();
    release(from.x + 1.3e6f, from.y + 0.5e6f);
    quietFrame();
    ASSERT_GT(surface(0)->getVertices()[0].x, 1.0e6f);
    EXPECT_EQ(undoneCommand(), "StartDragSurfaceCmd");
    EXPECT_TRUE(surface(0)->getVertices() == before);
}

TEST_F(ExactUndo, AHandleDragToATinyScaleComesBackToTheBit) {
    type('q');
    BaseSurface* quad = surface(0);
    const std::vector<Vec3> before = quad->getVertices();
    const ofRectangle box = quad->getBoundingBox();
    const Vec2 handle(box.x + box.width, box.y);
    const Vec2 centre(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
    dragFromTo(handle, centre + Vec2(0.4f, -0.3f), 8);
    ASSERT_LT(quad->getScale(), 0.2f);
    EXPECT_EQ(undoneCommand(), "ScaleSurfaceFromToCmd");
    EXPECT_FLOAT_EQ(quad->getScale(), 1.0f);
    EXPECT_TRUE(quad->getVertices() == before);
}

TEST_F(ExactUndo, AJointDragASurfaceDragAndAScaleUndoneSaveTheStartsBytes) {
    type('q');
    const std::string start = saved("start.xml");
    const Vec3 corner = surface(0)->getVertices()[2];
    dragFromTo(Vec2(corner.x, corner.y), Vec2(corner.x + 37.3f, corner.y + 11.7f));
    dragFromTo(centreOf(0), centreOf(0) + Vec2(13.1f, 7.9f));
    type('+');
    for (const char* module : {"ScaleSurfaceFromToCmd", "StartDragSurfaceCmd", "MvSurfaceVertCommand"}) {
        EXPECT_EQ(undoneCommand(), module);
        quietFrame();
    }
    EXPECT_EQ(saved("end.xml"), start);
}

// --- Vertex selection ----------------------------------------------------------------------------

TEST_F(SelectionMoveUndo, UndoingAVertexSelectionToNoVertexLogsNoError) {
    type('q');
    const Vec3 bottomLeft = surface(0)->getVertices()[3];
    dragFromTo(Vec2(bottomLeft.x, bottomLeft.y), Vec2(bottomLeft.x + 10.0f, bottomLeft.y + 5.0f));
    std::string errors;
    for (const char* module : {"MvSurfaceVertCommand", "SelVertexCmd"}) {
        ofKeyEventArgs z = velmora_test::keyRecord('z');
        std::string printed;
        errors += velmora_test::captureStderr([&] { printed = velmora_test::captureStdout([&] { app->onKeyPressed(z); }); });
        EXPECT_EQ(velmora_test::undoneCommandIn(printed), module);
        quietFrame();
    }
    EXPECT_EQ(errors, "");
    EXPECT_EQ(surfaces->getSelectedVertexIndex(), -1);
}
