// Projection mapping mode in a real window with a real application: its keys
// and the command each one leaves on the undo stack, the mouse (joints,
// surfaces, background, scale handle) routed through the Gui hub, and what
// the mode draws.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofEvent.h"
#include "ofKeyEventArgs.h"
#include "ofMouseEventArgs.h"

#include "ApplicationTestSupport.h"
#include "application/ProjectionMappingMode.h"
#include "gui/Gui.h"
#include "sources/BaseSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/SurfaceType.h"

namespace {

using ofx::velmora::Application;
using ofx::velmora::BaseSurface;
using ofx::velmora::GridWarpSurface;
using ofx::velmora::Gui;
using ofx::velmora::GuiJointEvent;
using ofx::velmora::GuiSurfaceEvent;
using ofx::velmora::ProjectionMappingMode;
using ofx::velmora::QuadSurface;
using ofx::velmora::SurfaceManager;
using ofx::velmora::SurfaceType;
using ofx::velmora::Vec3;
using velmora_test::quietly;

/// Everything an editing command may change, as text: the selection, then per
/// surface of the active preset its kind, scale, perspective or grid size,
/// source and vertices.
std::string describe(SurfaceManager& surfaces) {
    // Turning the state into text lets a test compare before and after in one check, and a failure
    // prints both versions in full.
    std::ostringstream out;
    out << "selected " << surfaces.getSelectedSurfaceIndex() << " vertex " << surfaces.getSelectedVertexIndex()
        << "\n";
    // Surfaces are listed by index, bottom layer first, so a mere change of layer order also
    // changes the text.
    for (int i = 0; i < surfaces.size(); ++i) {
        out << i << ": " << velmora_test::describeSurface(*surfaces.getSurface(i)) << "\n";
    }
    return out.str();
}

// Corners run clockwise on screen from the top left, as y grows downwards. rectangle(100, 100,
// 200, 200) gives (100, 100), (300, 100), (300, 300), (100, 300). The tests count on this order:
// vertex 0 is the top left, 1 the top right and 2 the bottom right.
std::vector<Vec3> rectangle(float x, float y, float width, float height) {
    return {Vec3(x, y, 0.0f), Vec3(x + width, y, 0.0f), Vec3(x + width, y + height, 0.0f),
            Vec3(x, y + height, 0.0f)};
}

/// Keeps what the Gui hub announces while it lives.
class HubRecorder {
public:
    HubRecorder() {
        ofAddListener(Gui::instance()->jointPressedEvent, this, &HubRecorder::onJoint, 200);
        ofAddListener(Gui::instance()->surfacePressedEvent, this, &HubRecorder::onSurface, 200);
    }
    ~HubRecorder() {
        // The hub is a shared instance that lives on after the recorder, so a listener left behind
        // would be called on a dead object. The arguments, priority included, repeat those of the
        // constructor so that the same registrations are found.
        ofRemoveListener(Gui::instance()->jointPressedEvent, this, &HubRecorder::onJoint, 200);
        ofRemoveListener(Gui::instance()->surfacePressedEvent, this, &HubRecorder::onSurface, 200);
    }
    // The hub knows the recorder by its address. A copy would never be registered itself, yet its
    // destructor would try to remove listeners, so copying is ruled out.
    HubRecorder(const HubRecorder&) = delete;
    HubRecorder& operator=(const HubRecorder&) = delete;

    // Events are stored by value, so they can still be examined after the hub has finished
    // announcing them.
    void onJoint(GuiJointEvent& event) { joints.push_back(event); }
    void onSurface(GuiSurfaceEvent& event) { surfaces.push_back(event); }

    std::vector<GuiJointEvent> joints;
    std::vector<GuiSurfaceEvent> surfaces;
};

/// An application set up in a real window, switched to projection mapping
/// mode, with two local images on offer ("a.png", "b.png").
class ProjectionMapping : public velmora_test::ApplicationInWindow {
protected:
    // The images are written before the base SetUp runs, since that is where the application and
    // its media server are built. The switch to projection mapping mode comes last and is itself
    // an undo step, lying below everything a test adds.
    void SetUp() override {
        ASSERT_TRUE(data.ok());
        const std::string images = data.subfolder("sources/images");
        for (const char* name : {"a.png", "b.png"}) {
            ASSERT_FALSE(velmora_test::writePng(images, name, 8, 8, [](int, int) {
                             return velmora_test::Rgba{200, 120, 40, 255};
                         }).empty());
        }
        // The media server's construction logs the folders it cannot list.
        quietly([&] { velmora_test::ApplicationInWindow::SetUp(); });
        // Fatal failures in the base SetUp do not leave this function by themselves. Without the
        // check the next line could use an application that was never built.
        if (HasFatalFailure()) return;
        setUpApplication();
        quietly([&] { app->setProjectionMode(); });
        ASSERT_EQ(app->getState(), ProjectionMappingMode::instance());
        surfaces = app->getSurfaceManager();
    }

    // The release has to precede the base TearDown because it needs a living application. The test
    // on app covers a SetUp that gave up before one was built.
    void TearDown() override {
        // The mode outlives the application: leave no drag running.
        if (app) release(0.0f, 0.0f);
        velmora_test::ApplicationInWindow::TearDown();
    }

    /// Adds a quad through the application (selected, as every new surface)
    /// and gives it the rectangle's corners.
    BaseSurface* addQuad(float x, float y, float width, float height) {
        // Creating the quad leaves an AddSurfaceCmd on the undo stack, but setting its corners
        // directly leaves nothing. Tests that undo past their own steps therefore meet
        // AddSurfaceCmd next.
        quietly([&] { app->createSurface(SurfaceType::Quad); });
        // A new surface goes on top of the stack, so it has the last index.
        BaseSurface* quad = surfaces->getSurface(surfaces->size() - 1);
        quad->setVertices(rectangle(x, y, width, height));
        return quad;
    }

    /// Selects `target` (without a command) and runs a frame, so that the
    /// scale handle sits on the top-right corner of its bounding box. The
    /// handle is placed only when the selection differs from the surface it
    /// was last placed for, and the hub's widget outlives the application of
    /// an earlier test: a frame with `other` selected first makes sure.
    void placeHandleOn(BaseSurface* target, BaseSurface* other) {
        quietly([&] { surfaces->selectSurface(other); });
        quietFrame();
        quietly([&] { surfaces->selectSurface(target); });
        quietFrame();
    }

    // Reads the vertices anew on each call and returns a copy, so it has to be called again after
    // a move to see the new position.
    Vec3 vertex(BaseSurface* surface, int i) { return surface->getVertices()[static_cast<std::size_t>(i)]; }

    // Borrowed from the application and set as the last step of SetUp. It stays null if SetUp
    // fails earlier, but then GoogleTest does not run the test body.
    SurfaceManager* surfaces = nullptr;
};

// Compares x and y only, with a small tolerance for float arithmetic; z is not looked at.
void expectNear(const Vec3& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-3f);
    EXPECT_NEAR(actual.y, y, 1e-3f);
}

// --- Keys --------------------------------------------------------------------------------

using ProjectionMappingKeys = ProjectionMapping;

TEST_F(ProjectionMappingKeys, EachSurfaceKeyAddsItsKindAndUndoRemovesIt) {
    const struct {
        const char* name;
        int key;
        SurfaceType kind;
    } rows[] = {
        {"t: triangle", 't', SurfaceType::Triangle}, {"q: quad", 'q', SurfaceType::Quad},
        {"g: grid warp", 'g', SurfaceType::GridWarp}, {"h: hexagon", 'h', SurfaceType::Hexagon},
        {"c: circle", 'c', SurfaceType::Circle},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string before = describe(*surfaces);
        key(row.key);
        // One surface is the right count for every row only because the undo at the end of the
        // previous row emptied the preset again. The check is fatal since the next lines read
        // surface 0.
        ASSERT_EQ(surfaces->size(), 1);
        EXPECT_EQ(surfaces->getSurface(0)->getType(), row.kind);
        EXPECT_EQ(surfaces->getSelectedSurface(), surfaces->getSurface(0));
        // undoneCommand performs the undo as well as naming the command, so the comparison after
        // it already sees the reverted state.
        EXPECT_EQ(undoneCommand(), "AddSurfaceCmd");
        EXPECT_EQ(describe(*surfaces), before);
    }
}

TEST_F(ProjectionMappingKeys, EachEditingKeyExecutesItsCommandAndOneUndoRevertsIt) {
    // Bottom quad A, top quad B (selected), and, for the grid keys, a grid on top.
    BaseSurface* a = addQuad(100, 100, 200, 200);
    // A has index 0 and B index 1, and the layer rows below rely on it: moving A up puts it at
    // index 1, moving B down puts it at index 0.
    BaseSurface* b = addQuad(500, 100, 200, 200);

    struct Row {
        const char* name;
        int key;
        std::function<void()> prepare;
        const char* command;
        std::function<void()> effect;
    };
    // The preparations select directly on the surface manager and not through a command. Otherwise
    // the selection would be a step of its own on the undo stack.
    auto selectB = [&] { quietly([&] { surfaces->selectSurface(b); }); };
    auto selectA = [&] { quietly([&] { surfaces->selectSurface(a); }); };
    // From vertex 1, since the vertex steps undo by stepping the other way:
    // from no vertex they would come back to a vertex, not to none.
    auto selectBVertex1 = [&] {
        selectB();
        quietly([&] { surfaces->selectVertex(1); });
    };
    auto selected = [&] { return surfaces->getSelectedSurface(); };
    // Read once before any row runs. The perspective row expects the opposite value, whatever the
    // initial one is.
    const bool warpingBefore = static_cast<QuadSurface*>(b)->getPerspectiveWarping();
    GridWarpSurface* grid = nullptr;
    auto selectGrid = [&] {
        // The grid is created by the first row that needs it and then reused. Its index is 2
        // because A and B are already there, and the column and row counts expected below, 3 after
        // adding and 1 after removing, start from a grid of 2 by 2.
        if (grid == nullptr) {
            quietly([&] { app->createSurface(SurfaceType::GridWarp); });
            grid = static_cast<GridWarpSurface*>(surfaces->getSurface(2));
        }
        quietly([&] { surfaces->selectSurface(grid); });
    };

    // The order of the rows matters. The grid rows must stay last, because the first of them adds
    // a third surface for good, while earlier rows count on two: backspace leaves 1 and
    // duplicating gives 3.
    const std::vector<Row> rows = {
        {"backspace removes the selected surface", OF_KEY_BACKSPACE, selectB, "RmSurfaceCmd",
         [&] {
             // Later rows go on using the pointer b, so undoing this removal has to bring back the
             // same object and not a copy of it.
             EXPECT_EQ(surfaces->size(), 1);
             EXPECT_EQ(selected(), nullptr);
         }},
        {"tab gives the next source", OF_KEY_TAB, selectB, "SetNextSourceCmd",
         [&] { EXPECT_EQ(b->getSource()->getPath(), app->getMediaServer()->getImagePaths()[0]); }},
        {"+ scales up by 0.2", '+', selectB, "ScaleSurfaceFromToCmd",
         [&] { EXPECT_NEAR(b->getScale(), 1.2f, 1e-5f); }},
        {"- scales down by 0.2", '-', selectB, "ScaleSurfaceFromToCmd",
         [&] { EXPECT_NEAR(b->getScale(), 0.8f, 1e-5f); }},
        {", selects the previous surface", ',', selectB, "SelPrevSurfaceCmd", [&] { EXPECT_EQ(selected(), a); }},
        {". selects the next surface", '.', selectA, "SelNextSurfaceCmd", [&] { EXPECT_EQ(selected(), b); }},
        {"< selects the previous vertex", '<', selectBVertex1, "SelPrevVertexCmd",
         [&] { EXPECT_EQ(surfaces->getSelectedVertexIndex(), 0); }},
        {"> selects the next vertex", '>', selectBVertex1, "SelNextVertexCmd",
         [&] { EXPECT_EQ(surfaces->getSelectedVertexIndex(), 2); }},
        {"0 moves a layer up", '0', selectA, "MvLayerUpCmd",
         [&] { EXPECT_EQ(surfaces->getSurface(1), a); }},
        {"9 moves a layer down", '9', selectB, "MvLayerDnCmd",
         [&] { EXPECT_EQ(surfaces->getSurface(0), b); }},
        {"d duplicates 10 right and 10 down", 'd', selectB, "DuplicateSurfaceCmd",
         [&] {
             // The size check is fatal so that surface 2 is not read when there is none. The
             // copy's first corner is B's (500, 100) moved by 10 both ways, hence (510, 110).
             ASSERT_EQ(surfaces->size(), 3);
             expectNear(vertex(surfaces->getSurface(2), 0), 510, 110);
             EXPECT_EQ(selected(), surfaces->getSurface(2));
         }},
        {"p switches perspective warping", 'p', selectB, "TogglePerspectiveCmd",
         [&] { EXPECT_NE(static_cast<QuadSurface*>(b)->getPerspectiveWarping(), warpingBefore); }},
        {"left moves the selection 1 left", OF_KEY_LEFT, selectB, "MvSelectionCmd",
         [&] { expectNear(vertex(b, 0), 499, 100); }},
        {"up moves it 1 up (y grows downwards)", OF_KEY_UP, selectB, "MvSelectionCmd",
         [&] { expectNear(vertex(b, 0), 500, 99); }},
        {"right moves it 1 right", OF_KEY_RIGHT, selectB, "MvSelectionCmd",
         [&] { expectNear(vertex(b, 0), 501, 100); }},
        {"down moves it 1 down", OF_KEY_DOWN, selectB, "MvSelectionCmd",
         [&] { expectNear(vertex(b, 0), 500, 101); }},
        {"] adds a grid column", ']', selectGrid, "AddGridColCmd",
         [&] { EXPECT_EQ(grid->getGridCols(), 3); }},
        {"[ removes a grid column", '[', selectGrid, "RmGridColCmd",
         [&] { EXPECT_EQ(grid->getGridCols(), 1); }},
        {"} adds a grid row", '}', selectGrid, "AddGridRowCmd", [&] { EXPECT_EQ(grid->getGridRows(), 3); }},
        {"{ removes a grid row", '{', selectGrid, "RmGridRowCmd", [&] { EXPECT_EQ(grid->getGridRows(), 1); }},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare();
        // Taken after prepare, so the row's own selection belongs to the state that the undo must
        // restore.
        const std::string before = describe(*surfaces);
        key(row.key);
        // Without this check a key that does nothing would pass the comparison at the end of the
        // row.
        EXPECT_NE(describe(*surfaces), before);
        row.effect();
        // The undo also resets the scene for the next row. The left key moves B from 500 to 499,
        // and only because it is back at 500 can the following row expect (500, 99).
        EXPECT_EQ(undoneCommand(), row.command);
        EXPECT_EQ(describe(*surfaces), before);
    }
}

TEST_F(ProjectionMappingKeys, ArrowsMoveTenPixelsWithShiftAndEverySurfaceWithNothingSelected) {
    BaseSurface* a = addQuad(100, 100, 200, 200);
    BaseSurface* b = addQuad(500, 100, 200, 200);
    // Unlike the direct deselection on the surface manager, this one is recorded as a command, and
    // it is the last step undone in this test.
    quietly([&] { app->deselect(); });

    // The flag stays set until the release further down, so both the right and the up key move by
    // ten.
    key(OF_KEY_SHIFT);
    ASSERT_TRUE(app->isShiftKeyDown());
    key(OF_KEY_RIGHT);
    expectNear(vertex(a, 0), 110, 100);
    expectNear(vertex(b, 0), 510, 100);
    key(OF_KEY_UP);
    expectNear(vertex(a, 0), 110, 90);
    expectNear(vertex(b, 0), 510, 90);

    ofKeyEventArgs shiftUp = velmora_test::keyRecord(OF_KEY_SHIFT);
    app->onKeyReleased(shiftUp);
    key(OF_KEY_LEFT);
    // With shift released the step is 1 again: 110 becomes 109 for A and 510 becomes 509 for B.
    expectNear(vertex(a, 0), 109, 90);
    expectNear(vertex(b, 0), 509, 90);

    // Three undos for three arrow presses: successive moves are not merged into one step. The step
    // after them is the deselection, so pressing shift recorded nothing.
    EXPECT_EQ(undoneCommand(), "MvSelectionCmd");
    EXPECT_EQ(undoneCommand(), "MvSelectionCmd");
    EXPECT_EQ(undoneCommand(), "MvSelectionCmd");
    expectNear(vertex(a, 0), 100, 100);
    expectNear(vertex(b, 0), 500, 100);
    EXPECT_EQ(undoneCommand(), "DeselectSurfaceCmd");
}

TEST_F(ProjectionMappingKeys, KeysThatDoNotApplyLeaveNoUndoStep) {
    addQuad(100, 100, 200, 200);
    quietly([&] { app->deselect(); });
    const struct {
        const char* name;
        int key;
    } rows[] = {
        {"backspace with nothing selected", OF_KEY_BACKSPACE},
        {"space with nothing selected", ' '},
        {"duplicate with nothing selected", 'd'},
        {"a key the mode does not bind", 'x'},
        {"escape", OF_KEY_ESC},
    };
    // One snapshot serves all rows, since none of them may change anything.
    const std::string before = describe(*surfaces);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        key(row.key);
        EXPECT_EQ(describe(*surfaces), before);
    }
    // A single undo after the loop covers every row at once. If any key had recorded a step, that
    // command would come up here in place of the deselection.
    EXPECT_EQ(undoneCommand(), "DeselectSurfaceCmd");
}

TEST_F(ProjectionMappingKeys, LayerPanelKeyHidesThePanelAcrossModeChanges) {
    addQuad(100, 100, 200, 200);
    // The panel's one box: 45 x 20 at x 959, y 40 in a 1024 pixel wide window.
    auto panelShown = [&] {
        // A frame has to be drawn first, as the pixels read afterwards are those of the last
        // frame. The area read is the box from (959, 40) to (1004, 60) with a margin of 4 pixels
        // on each side.
        quietFrame();
        return velmora_test::anyLit(955, 36, 1008, 64);
    };
    // Fatal, because if the panel were not visible to begin with, its absence after the key would
    // prove nothing.
    ASSERT_TRUE(panelShown());

    key('l');
    EXPECT_FALSE(panelShown());
    quietly([&] {
        app->setTextureMode();
        app->setProjectionMode();
    });
    EXPECT_FALSE(panelShown()) << "the panel came back after a mode change";

    key('l');
    EXPECT_TRUE(panelShown());
    // Not a command: the last undo step is still the mode switch.
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
}

// --- Mouse -------------------------------------------------------------------------------

using ProjectionMappingMouse = ProjectionMapping;

TEST_F(ProjectionMappingMouse, JointDragMovesTheVertexAndOneUndoPutsItBack) {
    BaseSurface* a = addQuad(100, 100, 200, 200);
    // B lies over A's vertex 0 and is drawn on top of A.
    BaseSurface* b = addQuad(50, 50, 100, 100);
    quietly([&] { surfaces->selectSurface(a); });
    quietFrame();
    // The text covers the whole preset, not just B: A is selected, no vertex is, and both quads
    // are in place. The last check of the test compares against it after both undos.
    const std::string bBefore = describe(*surfaces);

    HubRecorder hub;
    // The point is A's vertex 0 and also lies inside B, which spans 50 to 150. The joint of the
    // selected surface has to win over the surface drawn on top.
    press(100, 100);
    ASSERT_EQ(hub.joints.size(), 1u) << "the joint press did not go through the hub";
    EXPECT_EQ(hub.joints[0].jointIndex, 0);
    EXPECT_EQ(hub.joints[0].args.type, ofMouseEventArgs::Pressed);
    EXPECT_TRUE(hub.surfaces.empty()) << "the surface below the joint was pressed too";
    EXPECT_EQ(surfaces->getSelectedSurface(), a);
    EXPECT_EQ(surfaces->getSelectedVertexIndex(), 0);

    // Four moves with a frame after each imitate a real drag. Together they must still end up as
    // one undo step.
    for (float x : {110.0f, 120.0f, 130.0f, 140.0f}) {
        drag(x, 100);
        quietFrame();
    }
    release(140, 100);
    quietFrame();
    expectNear(vertex(a, 0), 140, 100);
    // Only the dragged corner may move; A's next corner stays at 300 and B stays where it was.
    expectNear(vertex(a, 1), 300, 100);
    expectNear(vertex(b, 0), 50, 50);

    EXPECT_EQ(undoneCommand(), "MvSurfaceVertCommand");
    quietFrame();
    expectNear(vertex(a, 0), 100, 100);
    EXPECT_EQ(surfaces->getSelectedVertexIndex(), 0) << "the vertex selection is a step of its own";
    EXPECT_EQ(undoneCommand(), "SelVertexCmd");
    EXPECT_EQ(surfaces->getSelectedVertexIndex(), -1);
    EXPECT_EQ(describe(*surfaces), bBefore);
}

TEST_F(ProjectionMappingMouse, PressWhereSurfacesOverlapSelectsTheTopOne) {
    BaseSurface* a = addQuad(100, 100, 200, 200);
    BaseSurface* b = addQuad(200, 200, 200, 200);
    quietly([&] { app->deselect(); });

    HubRecorder hub;
    // A spans 100 to 300 and B 200 to 400, so (250, 250) is inside both.
    press(250, 250);
    release(250, 250);
    ASSERT_EQ(hub.surfaces.size(), 1u);
    EXPECT_EQ(hub.surfaces[0].surface, b);
    EXPECT_EQ(surfaces->getSelectedSurface(), b);

    // This point lies inside A alone, which shows that the lower surface can still be reached
    // where B does not cover it.
    press(150, 150);
    release(150, 150);
    EXPECT_EQ(surfaces->getSelectedSurface(), a);
}

TEST_F(ProjectionMappingMouse, SurfaceDragIsOneUndoStepAndTheSelectionAnother) {
    BaseSurface* a = addQuad(100, 100, 200, 200);
    BaseSurface* b = addQuad(600, 100, 200, 200);
    // B has to be the selected one beforehand, or pressing A would not change the selection and
    // there would be no SelSurfaceCmd to undo at the end.
    ASSERT_EQ(surfaces->getSelectedSurface(), b);

    press(120, 120);
    EXPECT_EQ(surfaces->getSelectedSurface(), a);
    for (float x : {130.0f, 140.0f, 150.0f}) {
        drag(x, 120);
        quietFrame();
    }
    release(150, 120);
    quietFrame();
    // The pointer went from x 120 to 150, so the whole quad moves by 30: corner 0 from 100 to 130,
    // corner 2 from 300 to 330.
    expectNear(vertex(a, 0), 130, 100);
    expectNear(vertex(a, 2), 330, 300);
    expectNear(vertex(b, 0), 600, 100);

    EXPECT_EQ(undoneCommand(), "StartDragSurfaceCmd");
    expectNear(vertex(a, 0), 100, 100);
    expectNear(vertex(a, 2), 300, 300);
    // The first undo takes back the movement only. A stays selected until the second undo returns
    // the selection to B.
    EXPECT_EQ(surfaces->getSelectedSurface(), a);
    EXPECT_EQ(undoneCommand(), "SelSurfaceCmd");
    EXPECT_EQ(surfaces->getSelectedSurface(), b);
}

TEST_F(ProjectionMappingMouse, PressAndReleaseOnTheSelectedSurfaceStillRecordsADragThatChangesNothing) {
    BaseSurface* a = addQuad(100, 100, 200, 200);
    const std::string before = describe(*surfaces);

    press(200, 200);
    release(200, 200);
    EXPECT_EQ(describe(*surfaces), before);
    // The press alone records this step, even with no movement before the release, so it takes one
    // undo without visible effect to get to the step below.
    EXPECT_EQ(undoneCommand(), "StartDragSurfaceCmd");
    EXPECT_EQ(describe(*surfaces), before);
    EXPECT_EQ(surfaces->getSelectedSurface(), a);
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd") << "the press selected again what was selected";
}

TEST_F(ProjectionMappingMouse, BackgroundPressDeselectsOnlyWhenSomethingIsSelected) {
    BaseSurface* a = addQuad(100, 100, 200, 200);

    press(700, 600);
    release(700, 600);
    EXPECT_EQ(surfaces->getSelectedSurface(), nullptr);

    // The second press on the same empty spot finds nothing selected. The one undo that follows
    // must therefore reach the first press's deselection directly.
    press(700, 600);
    release(700, 600);
    EXPECT_EQ(undoneCommand(), "DeselectSurfaceCmd") << "a press with nothing selected left a step";
    EXPECT_EQ(surfaces->getSelectedSurface(), a);
}

TEST_F(ProjectionMappingMouse, ScaleHandleDragIsOneUndoStepAndAStillClickNone) {
    // This quad is needed only as the other surface that placeHandleOn selects first.
    BaseSurface* elsewhere = addQuad(700, 500, 100, 100);
    BaseSurface* a = addQuad(100, 100, 200, 200);
    placeHandleOn(a, elsewhere);
    // The handle sits on the bounding box's top-right corner (300, 100), over
    // vertex 1's joint; a press there belongs to the handle alone.
    press(300, 100);
    release(300, 100);
    // Vertex 1's joint lies under the pointer too, so an index of -1 shows that the press was not
    // passed on to it.
    EXPECT_EQ(surfaces->getSelectedVertexIndex(), -1);
    EXPECT_NEAR(a->getScale(), 1.0f, 1e-6f);

    press(300, 100);
    // 150 * sqrt(2) from the centre (200, 200), the handle was 100 * sqrt(2) away.
    drag(325, 75);
    // By the same ratio of distances the scale here would be 1.25, but the check asks only that
    // the surface already grows before the release.
    EXPECT_GT(a->getScale(), 1.0f) << "the surface does not follow the handle live";
    drag(350, 50);
    release(350, 50);
    EXPECT_NEAR(a->getScale(), 1.5f, 1e-4f);
    // Scaling works from the centre (200, 200): corner 0 was 100 away on each axis and is now 150
    // away, which puts it at (50, 50).
    expectNear(vertex(a, 0), 50, 50);

    // Both drags are undone in one step. The step below is the quad's creation, so the still click
    // before the drag recorded nothing.
    EXPECT_EQ(undoneCommand(), "ScaleSurfaceFromToCmd");
    EXPECT_NEAR(a->getScale(), 1.0f, 1e-4f);
    expectNear(vertex(a, 0), 100, 100);
    expectNear(vertex(a, 2), 300, 300);
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd") << "the press without a move left a step";
}

TEST_F(ProjectionMappingMouse, PressOnTheHiddenHandleDoesNothing) {
    BaseSurface* a = addQuad(100, 100, 200, 200);
    // B covers 250 to 450 across and 50 to 250 down. A's corner at (300, 100) is therefore inside
    // B, where a press would normally select B.
    BaseSurface* b = addQuad(250, 50, 200, 200);
    placeHandleOn(a, b); // on a's corner (300, 100)
    quietly([&] { app->deselect(); });
    quietFrame();

    // Over the top quad, but inside where the hidden handle was last placed.
    press(300, 100);
    release(300, 100);
    EXPECT_EQ(surfaces->getSelectedSurface(), nullptr);
    // The deselection is still the newest step, so the press recorded no command. Undoing it
    // selects A again, which is why the test deselects once more before the next press.
    EXPECT_EQ(undoneCommand(), "DeselectSurfaceCmd");

    quietly([&] { app->deselect(); });
    // Inside B but outside A and away from the handle's last place.
    press(400, 200);
    release(400, 200);
    EXPECT_EQ(surfaces->getSelectedSurface(), b) << "the top quad cannot be pressed elsewhere either";
}

// --- Drawing -----------------------------------------------------------------------------

using ProjectionMappingDrawing = ProjectionMapping;

TEST_F(ProjectionMappingDrawing, DrawsSurfacesAndTheScaleHandleOnlyWhileASurfaceIsSelected) {
    BaseSurface* elsewhere = addQuad(700, 500, 100, 100);
    BaseSurface* a = addQuad(100, 100, 200, 200);
    placeHandleOn(a, elsewhere);
    // The handle's top edge runs along y 90 from x 290 to 310, outside the
    // quad and its outline.
    auto handleShown = [] { return velmora_test::anyLit(294, 87, 308, 93); };

    // The area checked is well inside the quad, so it shows the surface itself and neither its
    // outline nor the handle.
    EXPECT_TRUE(velmora_test::anyLit(150, 150, 170, 170)) << "the quad is not drawn";
    EXPECT_TRUE(handleShown());

    quietly([&] { app->deselect(); });
    quietFrame();
    // The quad must still be visible. This ties the missing handle to the deselection and rules
    // out a frame in which nothing was drawn at all.
    EXPECT_TRUE(velmora_test::anyLit(150, 150, 170, 170));
    EXPECT_FALSE(handleShown());
}

} // namespace
