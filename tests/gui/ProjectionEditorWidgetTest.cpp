// The vertex editor: joints follow the selected surface and are rebuilt on the
// surface manager's events, a dragged joint moves its vertex on the next
// update and snaps onto other surfaces' vertices, the whole surface moves with
// its joints, and nothing breaks with nothing selected (pixels read back where
// it draws).

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "GlTestWindow.h"
#include "MouseEvents.h"
#include "PixelProbe.h"
#include "PointMatchers.h"
#include "WindowPixelsTest.h"
#include "ofAppRunner.h"
#include "ofEvent.h"
#include "ofGL.h"
#include "ofGraphics.h"
#include "ofMessage.h"
#include "ofMouseEventArgs.h"

#include "geometry/Vec2.h"
#include "geometry/Vec3.h"
#include "gui/CircleJoint.h"
#include "gui/ProjectionEditorWidget.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/TriangleSurface.h"

namespace {

using ofx::velmora::BaseJoint;
using ofx::velmora::BaseSurface;
using ofx::velmora::CircleJoint;
using ofx::velmora::ProjectionEditorWidget;
using ofx::velmora::QuadSurface;
using ofx::velmora::SurfaceManager;
using ofx::velmora::TriangleSurface;
using ofx::velmora::Vec2;
using ofx::velmora::Vec3;
using velmora_test::dragTo;
using velmora_test::isAt;
using velmora_test::litPixels;
using velmora_test::pixelNear;
using velmora_test::red;
using velmora_test::white;

/// Whether the joints stand exactly on `vertices` (x, y), one each, in order.
::testing::AssertionResult jointsOn(const std::vector<CircleJoint*>& joints, const std::vector<Vec3>& vertices) {
    // Sizes are compared first, so the loop below can use the joint's index on `vertices` without
    // running past its end.
    if (joints.size() != vertices.size()) {
        return ::testing::AssertionFailure() << joints.size() << " joints for " << vertices.size() << " vertices";
    }
    for (std::size_t i = 0; i < joints.size(); ++i) {
        // Equality is exact, with no tolerance: a joint has to carry the vertex's own floats, not
        // a rounded copy. Differences in z pass unnoticed.
        if (joints[i]->position.x != vertices[i].x || joints[i]->position.y != vertices[i].y) {
            return ::testing::AssertionFailure() << "joint " << i << " at (" << joints[i]->position.x << ", "
                                                 << joints[i]->position.y << "), vertex at (" << vertices[i].x << ", "
                                                 << vertices[i].y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

/// "sd" per joint: s when selected, d when dragging, "-" for neither.
std::string jointStates(const std::vector<CircleJoint*>& joints) {
    std::string states;
    for (const CircleJoint* joint : joints) {
        // The string is non-empty from the second joint on, because an idle joint still adds "-".
        // Three joints with the middle one selected give "- s -", and a joint that is both
        // selected and dragged gives "sd".
        if (!states.empty()) states += " ";
        std::string state;
        if (joint->isSelected()) state += "s";
        if (joint->isDragged()) state += "d";
        states += state.empty() ? "-" : state;
    }
    return states;
}

/// A manager with one preset and an editor listening to it, in window pixels.
/// The manager is declared first, so the editor unsubscribes before the
/// manager (and with it the surfaces) goes.
class ProjectionEditorWidgetTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before anything below touches the GL context.
        if (HasFatalFailure()) return;
        velmora_test::useWindowPixelMatrices();
        manager.createPreset();
        // From here on the manager's events reach the editor, so a test that selects or changes a
        // surface needs no further wiring.
        editor.setSurfaceManager(&manager);
    }

    /// A quad with corners (x, y), (x, y + h), (x + w, y + h), (x + w, y),
    /// added on top of the active preset.
    QuadSurface* addQuad(float x, float y, float w, float h) {
        // The tests rely on this corner order: addQuad(100, 100, 200, 100) makes vertex 0 (100,
        // 100), vertex 1 (100, 200), vertex 2 (300, 200) and vertex 3 (300, 100).
        return addQuadThrough({Vec3(x, y, 0), Vec3(x, y + h, 0), Vec3(x + w, y + h, 0), Vec3(x + w, y, 0)});
    }
    QuadSurface* addQuadThrough(const std::vector<Vec3>& corners) {
        // The manager owns the surface once it is added, so the returned pointer is borrowed and
        // must not be deleted by a test.
        QuadSurface* quad = new QuadSurface();
        quad->setVertices(corners);
        manager.addSurface(quad);
        return quad;
    }
    TriangleSurface* addTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
        TriangleSurface* triangle = new TriangleSurface();
        triangle->setVertices({a, b, c});
        manager.addSurface(triangle);
        return triangle;
    }

    /// What the mode does on a press that hits a joint: select it and start its
    /// drag. Returns the joint's index, -1 when none was hit.
    int pressJoint(float x, float y) {
        // The hit comes back as a base pointer without an index, so the index is found by
        // comparing addresses. The pointer is used at once, because the next surface event
        // rebuilds the joints.
        BaseJoint* hit = editor.hitTestJoints(Vec2(x, y));
        if (hit == nullptr) return -1;
        std::vector<CircleJoint*>& joints = editor.getJoints();
        for (std::size_t i = 0; i < joints.size(); ++i) {
            if (joints[i] == hit) {
                // Joints selected or dragged earlier are not reset here, so a second press in the
                // same test adds to their state.
                hit->select();
                hit->startDrag();
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Hands the event straight to the editor, bypassing the application's event dispatch. It only
    // moves joints; a test has to call update() for the vertex to follow.
    void drag(float x, float y) {
        ofMouseEventArgs args = dragTo(x, y);
        editor.mouseDragged(args);
    }

    SurfaceManager manager;
    ProjectionEditorWidget editor;
};

TEST_F(ProjectionEditorWidgetTest, NothingSelectedDrawsNoJointsAndHitsNothing) {
    addQuad(100, 100, 200, 100);

    editor.draw();
    // The quad spans 100 to 300 by 100 to 200. The 20 pixel margin around it would also catch
    // rings of radius 10 drawn at its corners.
    EXPECT_EQ(litPixels(80, 80, 320, 220), 0);
    EXPECT_TRUE(editor.getJoints().empty());
    EXPECT_EQ(editor.hitTestJoints(Vec2(100, 100)), nullptr);

    // Each call that would act on a joint or on the selected surface runs once while there is
    // neither.
    drag(150, 150);
    editor.update();
    editor.moveSelectedSurface(Vec3(10, 10, 0));
    editor.stopDragJoints();
    EXPECT_TRUE(editor.getJoints().empty());
    EXPECT_EQ(manager.getSurface(0)->getVertices()[0], Vec3(100, 100, 0)) << "nothing selected, nothing moves";

    // An editor that was never given a manager does nothing at all, silently.
    ProjectionEditorWidget unattached;
    ::testing::internal::CaptureStdout();
    // Without a manager this is silent, whereas with a manager but no selection it logs a warning,
    // as CreatingJointsWithNothingSelectedWarns shows.
    unattached.createJoints();
    unattached.update();
    unattached.draw();
    unattached.moveSelectedSurface(Vec3(1, 1, 0));
    ofMouseEventArgs args = dragTo(5, 5);
    unattached.mouseDragged(args);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(unattached.hitTestJoints(Vec2(20, 20)), nullptr);
    EXPECT_TRUE(unattached.getJoints().empty());
}

TEST_F(ProjectionEditorWidgetTest, SelectingASurfaceGivesOneIdleJointPerVertex) {
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    TriangleSurface* triangle = addTriangle(Vec3(500, 100, 0), Vec3(450, 200, 0), Vec3(550, 200, 0));

    // Selecting by pointer raises the event that builds the joints at once, so neither update()
    // nor draw() is needed before reading them. Selecting by index raises none.
    manager.selectSurface(quad);
    EXPECT_TRUE(jointsOn(editor.getJoints(), quad->getVertices()));
    EXPECT_EQ(jointStates(editor.getJoints()), "- - - -");

    manager.selectSurface(triangle);
    EXPECT_TRUE(jointsOn(editor.getJoints(), triangle->getVertices())) << "the quad's joints are replaced";
    EXPECT_EQ(jointStates(editor.getJoints()), "- - -");
}

TEST_F(ProjectionEditorWidgetTest, DrawBuildsMissingJointsAndShowsWhiteRingsWithTheSelectedOneRed) {
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    manager.selectSurface(0); // by index: no event, so no joints yet
    ASSERT_TRUE(editor.getJoints().empty());

    editor.draw();
    EXPECT_TRUE(jointsOn(editor.getJoints(), quad->getVertices()));
    // Vertex 0 is at (100, 100), so (110, 100) lies on its ring; likewise (290, 200) lies on the
    // ring of vertex 2 at (300, 200).
    EXPECT_TRUE(pixelNear(100 + 10, 100, white)) << "ring of radius 10 around vertex 0";
    EXPECT_TRUE(pixelNear(300 - 10, 200, white)) << "ring around vertex 2";
    // The farthest corner of this area, (106, 106), is about 8.5 pixels from the vertex, so the
    // whole area stays inside the ring and sees only the fill.
    EXPECT_EQ(litPixels(95, 95, 106, 106), 0) << "the fill is transparent";

    manager.selectVertex(1);
    // The first draw left white rings in the buffer; without clearing, the pixels read next could
    // come from that frame.
    glClear(GL_COLOR_BUFFER_BIT);
    editor.draw();
    EXPECT_TRUE(pixelNear(100, 200 - 10, red)) << "the selected vertex's ring";
    EXPECT_TRUE(pixelNear(100, 100 + 10, white));
}

TEST_F(ProjectionEditorWidgetTest, JointsAreRebuiltOnEveryGeometryAndSelectionEvent) {
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    manager.selectSurface(quad);

    {
        SCOPED_TRACE("one vertex set: joints rebuilt, that joint selected");
        // Nothing is called on the editor here: the change travels from the surface through the
        // manager's event to the editor.
        quad->setVertex(2, Vec3(320, 240, 0));
        EXPECT_TRUE(jointsOn(editor.getJoints(), quad->getVertices()));
        EXPECT_EQ(jointStates(editor.getJoints()), "- - s -");
    }
    {
        SCOPED_TRACE("whole surface moved: joints rebuilt, none selected");
        // Vertex 0 goes from (100, 100) to (50, 125). This event names no single vertex, so the
        // rebuilt joints have none to select and the selection from the step above is gone.
        quad->moveBy(Vec3(-50, 25, 0));
        EXPECT_TRUE(jointsOn(editor.getJoints(), quad->getVertices()));
        EXPECT_EQ(jointStates(editor.getJoints()), "- - - -");
    }
    {
        SCOPED_TRACE("vertex selected");
        manager.selectVertex(1);
        EXPECT_EQ(jointStates(editor.getJoints()), "- s - -");
        // The manager steps on from the vertex chosen just before, 1 to 2, and the old joint loses
        // its selection.
        manager.selectNextVertex();
        EXPECT_EQ(jointStates(editor.getJoints()), "- - s -");
    }
    {
        SCOPED_TRACE("selected vertex moved by the keys");
        // Only vertex 2 moves, from (270, 265) to (270, 255). A change of one vertex selects its
        // joint again after the rebuild, so repeated key presses keep acting on the same one.
        manager.moveSelectionBy(Vec3(0, -10, 0));
        EXPECT_TRUE(jointsOn(editor.getJoints(), quad->getVertices()));
        EXPECT_EQ(jointStates(editor.getJoints()), "- - s -");
    }
    {
        SCOPED_TRACE("failed vertex selection unselects");
        ::testing::internal::CaptureStderr();
        // Index 9 does not exist in a quad. The error text is captured just to keep it out of the
        // test output; what counts is that the earlier selection is dropped.
        manager.selectVertex(9);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(jointStates(editor.getJoints()), "- - - -");
    }
    {
        SCOPED_TRACE("scaled");
        quad->scaleTo(2.0f);
        EXPECT_TRUE(jointsOn(editor.getJoints(), quad->getVertices()));
    }
}

TEST_F(ProjectionEditorWidgetTest, ADraggedJointMovesItsVertexOnTheNextUpdate) {
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    manager.selectSurface(quad);

    // The press lands about 3.6 pixels from the centre of joint 0. This offset is not kept while
    // dragging: the joint goes to (150, 160) below, not to (147, 158).
    ASSERT_EQ(pressJoint(103, 102), 0);
    drag(150, 160);
    EXPECT_TRUE(isAt(editor.getJoints()[0]->position, 150, 160)) << "the joint's centre goes onto the pointer";
    EXPECT_EQ(quad->getVertices()[0], Vec3(100, 100, 0)) << "the vertex waits for update";

    // Writing the vertex raises a change event, which rebuilds the joints in the middle of the
    // drag. The selected and dragging states have to be carried over to the new joint, or the next
    // mouse move would find nothing to drag. The joints are therefore fetched anew after each
    // update.
    editor.update();
    EXPECT_EQ(quad->getVertices()[0], Vec3(150, 160, 0));
    EXPECT_TRUE(jointsOn(editor.getJoints(), quad->getVertices()));
    EXPECT_EQ(jointStates(editor.getJoints()), "sd - - -") << "the rebuilt joint keeps selection and drag";

    drag(170, 180);
    editor.update();
    EXPECT_EQ(quad->getVertices()[0], Vec3(170, 180, 0)) << "a second step follows as well";

    // Releasing ends the drag but not the selection, so the vertex stays available to the keys.
    editor.stopDragJoints();
    EXPECT_EQ(jointStates(editor.getJoints()), "s - - -");
    drag(400, 400);
    editor.update();
    EXPECT_EQ(quad->getVertices()[0], Vec3(170, 180, 0)) << "after the release the joint stays put";
    EXPECT_EQ(jointStates(editor.getJoints()), "s - - -") << "rebuilt again, still selected";
}

TEST_F(ProjectionEditorWidgetTest, ADraggedJointSnapsOnlyStrictlyWithinReachOfAnotherSurfacesVertex) {
    // Surface 0: two vertices close together; surface 1: a vertex near one of
    // surface 0's, and one alone. The selected quad is surface 2.
    addTriangle(Vec3(400, 100, 0), Vec3(408, 100, 0), Vec3(450, 180, 0));
    // Its first vertex is 2 pixels to the right of surface 0's (450, 180), so a pointer between or
    // beside them is in reach of both surfaces.
    addQuadThrough({Vec3(452, 180, 0), Vec3(600, 400, 0), Vec3(700, 400, 0), Vec3(700, 300, 0)});
    QuadSurface* selected = addQuad(100, 100, 100, 100);
    manager.selectSurface(selected);

    struct Row {
        std::string name;
        Vec2 pointer;
        Vec2 expected;
    };
    // Reach is less than 10 pixels. (406, 100) is 6 from (400, 100) and 2 from (408, 100), yet the
    // earlier vertex wins. (453, 180) is 3 from surface 0's vertex and 1 from surface 1's, yet
    // surface 0 wins. (201, 200) is 1 from the selected quad's own vertex 2, which is skipped.
    const std::vector<Row> rows = {
        {"exactly 10 pixels away", Vec2(710, 300), Vec2(710, 300)},
        {"9.9 pixels away", Vec2(709.9f, 300), Vec2(700, 300)},
        {"first vertex in reach wins over a nearer later one", Vec2(406, 100), Vec2(400, 100)},
        {"lower surface index wins over a nearer vertex", Vec2(453, 180), Vec2(450, 180)},
        {"own vertex is never a target", Vec2(201, 200), Vec2(201, 200)},
        {"out of everyone's reach", Vec2(300, 600), Vec2(300, 600)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rebuilding puts the joints back on the quad's vertices with no drag running. As the loop
        // never calls update(), those vertices stay unchanged and each row starts from the same
        // state.
        editor.createJoints();
        // The joint is dragged without being selected: mouse moves follow the dragging state
        // alone.
        editor.getJoints()[0]->startDrag();
        drag(row.pointer.x, row.pointer.y);
        EXPECT_TRUE(isAt(editor.getJoints()[0]->position, row.expected.x, row.expected.y));
        EXPECT_TRUE(isAt(editor.getJoints()[1]->position, 100, 200)) << "joints that are not dragging stay";
    }

    editor.createJoints();
    editor.getJoints()[0]->startDrag();
    drag(709.9f, 300);
    editor.update();
    EXPECT_EQ(selected->getVertices()[0], Vec3(700, 300, 0)) << "the vertex lands exactly on the other vertex";
    // The new position comes from the pointer, now 20 pixels from (700, 300), and not from the
    // snapped place, so a snap does not hold the joint.
    drag(720, 300);
    editor.update();
    EXPECT_EQ(selected->getVertices()[0], Vec3(720, 300, 0)) << "out of reach it follows the pointer again";
}

TEST_F(ProjectionEditorWidgetTest, MovingTheSelectedSurfaceCarriesItsJoints) {
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    manager.selectSurface(quad);

    // Unlike a dragged joint, this moves the surface at once, without an update(): (100, 100)
    // becomes (130, 80) and (300, 200) becomes (330, 180).
    editor.moveSelectedSurface(Vec3(30, -20, 0));
    EXPECT_EQ(quad->getVertices()[0], Vec3(130, 80, 0));
    EXPECT_EQ(quad->getVertices()[2], Vec3(330, 180, 0));
    EXPECT_TRUE(jointsOn(editor.getJoints(), quad->getVertices()));
}

TEST_F(ProjectionEditorWidgetTest, AfterADeselectionTheNextUpdateEmptiesTheJoints) {
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    manager.selectSurface(quad);
    manager.selectVertex(1);
    manager.deselectSurface();
    // Deselecting leaves the old joints in place, so until the next update the list may describe a
    // surface that is no longer selected.
    ASSERT_EQ(editor.getJoints().size(), 4u);

    editor.update();
    EXPECT_TRUE(editor.getJoints().empty());
    editor.draw();
    EXPECT_TRUE(editor.getJoints().empty());
    EXPECT_EQ(litPixels(80, 80, 320, 220), 0);
    // The leftover joint 1 was still selected when update() ran; with no surface to write to, it
    // must not touch the quad.
    EXPECT_EQ(quad->getVertices()[1], Vec3(100, 200, 0));
}

TEST_F(ProjectionEditorWidgetTest, APressOnOverlappingJointsPicksTheLowerIndex) {
    QuadSurface* quad = addQuadThrough({Vec3(100, 100, 0), Vec3(106, 100, 0), Vec3(200, 200, 0), Vec3(200, 100, 0)});
    manager.selectSurface(quad);

    // The press is 4 pixels from vertex 0 and 2 from vertex 1, inside both rings. The order of the
    // joints decides, not the distance.
    EXPECT_EQ(pressJoint(104, 100), 0);
    EXPECT_EQ(pressJoint(300, 300), -1);
}

TEST_F(ProjectionEditorWidgetTest, NotificationsForVerticesBeyondTheJointsAreIgnored) {
    QuadSurface* other = addQuad(400, 100, 100, 100);
    TriangleSurface* triangle = addTriangle(Vec3(150, 100, 0), Vec3(100, 200, 0), Vec3(200, 200, 0));
    manager.selectSurface(triangle);

    // Vertex 3 of the unselected quad reaches the editor as "vertex 3 changed".
    other->setVertex(3, Vec3(520, 90, 0));
    EXPECT_TRUE(jointsOn(editor.getJoints(), triangle->getVertices()));
    EXPECT_EQ(jointStates(editor.getJoints()), "- - -");

    int beyond = 5;
    // The handlers are called directly, to test indices past both ends of the joint list.
    editor.onVertexSelected(beyond);
    EXPECT_EQ(jointStates(editor.getJoints()), "- - -");
    int negative = -1;
    editor.onVertexChanged(negative);
    EXPECT_EQ(jointStates(editor.getJoints()), "- - -");
}

TEST_F(ProjectionEditorWidgetTest, JointsLeftFromASurfaceSelectedWithoutAnEventAreRebuiltNotWritten) {
    QuadSurface* quad = addQuad(400, 100, 100, 100);
    TriangleSurface* triangle = addTriangle(Vec3(150, 100, 0), Vec3(100, 200, 0), Vec3(200, 200, 0));
    manager.selectSurface(quad);
    // This leaves four joints with number 3 selected, an index the triangle does not have.
    manager.selectVertex(3);
    manager.selectSurface(1); // the triangle, by index: no event

    ::testing::internal::CaptureStdout();
    // The editor has to notice that its four joints do not fit three vertices and rebuild them
    // before it writes any position back.
    editor.update();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "no write to a vertex the triangle lacks";
    EXPECT_TRUE(jointsOn(editor.getJoints(), triangle->getVertices()));
    EXPECT_EQ(quad->getVertices()[3], Vec3(500, 100, 0));
}

TEST_F(ProjectionEditorWidgetTest, CreatingJointsWithNothingSelectedWarns) {
    addQuad(100, 100, 200, 100);
    ::testing::internal::CaptureStdout();
    // A manager is set and holds a surface, so the missing selection alone leads to the warning.
    editor.createJoints();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "[warning] Trying to create joints while no surface selected.\n");
    EXPECT_TRUE(editor.getJoints().empty());
}

TEST_F(ProjectionEditorWidgetTest, TheSurfaceSelectedMessageRebuildsTheJoints) {
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    manager.selectSurface(0);

    ofMessage other("somethingElse");
    // The message text decides: any other text leaves the list empty even though a surface is
    // selected.
    editor.gotMessage(other);
    EXPECT_TRUE(editor.getJoints().empty());

    ofMessage selected("surfaceSelected");
    editor.gotMessage(selected);
    EXPECT_TRUE(jointsOn(editor.getJoints(), quad->getVertices()));
}

TEST_F(ProjectionEditorWidgetTest, ListensToOneManagerAtATime) {
    // Reads the listener counts of the five events in a fixed order, so one comparison shows a
    // subscription that was missed or made twice.
    auto listenerCounts = [](SurfaceManager& m) {
        return std::vector<std::size_t>{m.vertexChangedEvent.size(), m.verticesChangedEvent.size(),
                                        m.surfaceSelectedEvent.size(), m.vertexSelectedEvent.size(),
                                        m.vertexUnselectedEvent.size()};
    };
    const std::vector<std::size_t> none(5, 0);
    const std::vector<std::size_t> one(5, 1);
    EXPECT_EQ(listenerCounts(manager), one);

    SurfaceManager second;
    editor.setSurfaceManager(&second);
    editor.setSurfaceManager(&second);
    EXPECT_EQ(listenerCounts(manager), none);
    EXPECT_EQ(listenerCounts(second), one) << "setting the same manager again subscribes once";

    // The old manager's selections no longer reach the editor.
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    manager.selectSurface(quad);
    EXPECT_TRUE(editor.getJoints().empty());

    // `second` is local and dies before the fixture's editor, so the editor has to let go of it
    // here; its destructor would otherwise unsubscribe from a destroyed manager.
    editor.setSurfaceManager(nullptr);
    EXPECT_EQ(listenerCounts(second), none);

    {
        ProjectionEditorWidget scoped;
        scoped.setSurfaceManager(&second);
        EXPECT_EQ(listenerCounts(second), one);
    }
    EXPECT_EQ(listenerCounts(second), none) << "the destructor unsubscribes";
}

} // namespace
