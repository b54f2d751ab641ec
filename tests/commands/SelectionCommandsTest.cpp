// The commands that select surfaces and vertices and move them: what each exec
// changes, that its undo through the command manager walks the selection and
// the geometry back exactly, what they log, and drags that one undo reverts.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GlTestWindow.h"
#include "LogLines.h"

#include "commands/CmdManager.h"
#include "commands/DeselectSurfaceCmd.h"
#include "commands/MvSelectionCmd.h"
#include "commands/MvSurfaceVertCmd.h"
#include "commands/SelNextSurfaceCmd.h"
#include "commands/SelNextVertexCmd.h"
#include "commands/SelPrevSurfaceCmd.h"
#include "commands/SelPrevVertexCmd.h"
#include "commands/SelSurfaceCmd.h"
#include "commands/SelVertexCmd.h"
#include "commands/StartDragSurfaceCmd.h"
#include "geometry/Vec3.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/TriangleSurface.h"

namespace {

using namespace ofx::velmora;
using velmora_test::captureStderr;
using velmora_test::captureStdout;
using velmora_test::noticeLine;

// The manager's own line comes first on an undo, ahead of what the undone command prints, so the
// tests below put this string in front of the command's line.
const std::string managerUndo = noticeLine("CmdManager", "undo");

// Adds d to each vertex in one step and returns a new list. The results are compared with ==, so
// several small moves match one big shift only where both round alike.
std::vector<Vec3> shifted(const std::vector<Vec3>& vertices, const Vec3& d) {
    std::vector<Vec3> result;
    for (const Vec3& v : vertices) result.push_back(v + d);
    return result;
}

/// The selection and the geometry of every surface of the active preset.
struct Snapshot {
    // Not owned, and null when no surface is selected.
    BaseSurface* selected = nullptr;
    // -1 stands for no vertex selected.
    int selectedVertex = -1;
    // One list per surface in the manager's index order, so a changed order or number of surfaces
    // also makes two snapshots differ.
    std::vector<std::vector<Vec3>> vertices;

    // Surfaces compare by address, so selecting another surface of the same shape counts as a
    // difference.
    bool operator==(const Snapshot& o) const {
        return selected == o.selected && selectedVertex == o.selectedVertex && vertices == o.vertices;
    }
};

// Stores the vertices by value, so a snapshot keeps the old positions while the surfaces are moved
// afterwards.
Snapshot snapshotOf(SurfaceManager& manager) {
    Snapshot s;
    s.selected = manager.getSelectedSurface();
    s.selectedVertex = manager.getSelectedVertexIndex();
    for (int i = 0; i < manager.size(); ++i) s.vertices.push_back(manager.getSurface(i)->getVertices());
    return s;
}

/// A preset of a triangle, a quad and a second triangle in a surface manager,
/// and the command manager that runs the commands.
class SelectionCommandsTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the fixture would go on to build surfaces.
        if (HasFatalFailure()) return;
        manager.createPreset();
        a = new TriangleSurface();
        b = new QuadSurface();
        c = new TriangleSurface();
        // Both triangles are built the same way; the shift gives c vertices of its own, so that
        // mixing up a and c shows in the geometry.
        c->moveBy(Vec3(30.0f, 40.0f, 0.0f));
        // The order fixes the indices the tests rely on: a is 0, b is 1 and c is 2. Next from c
        // therefore wraps to a, and start.vertices[1] is the quad.
        manager.addSurface(a);
        manager.addSurface(b);
        manager.addSurface(c);
    }

    // The surface goes first because selecting one drops the vertex. A vertex of -1 therefore
    // leaves the surface selected with no vertex, whatever an earlier table row left behind.
    void select(BaseSurface* surface, int vertex) {
        manager.selectSurface(surface);
        if (vertex >= 0) manager.selectVertex(vertex);
    }

    // Declared before the manager and so destroyed after it: the destructor of a command still in
    // the history can't count on the manager being alive.
    CmdManager commands;
    SurfaceManager manager;
    // Plain pointers for the tests to compare and move; the fixture deletes none of them after
    // handing them to addSurface.
    BaseSurface* a = nullptr;
    BaseSurface* b = nullptr;
    BaseSurface* c = nullptr;
};

// --- Every command: exact log lines, and an undo that restores all ----------

TEST_F(SelectionCommandsTest, EachCommandLogsItsNoticesAndItsUndoRestoresSelectionAndGeometry) {
    struct Row {
        const char* name;
        // The name in the log lines, kept apart from the class name because MvSurfaceVertCmd logs
        // as MvSurfaceVertCommand.
        const char* module;
        // A factory, so that each command is constructed when its row runs and sees the selection
        // of that moment.
        std::function<BaseUndoCmd*()> make;
        // When false, exec must print nothing at all to stdout.
        bool logsExec;
    };
    const std::vector<Row> rows = {
        {"SelSurfaceCmd", "SelSurfaceCmd", [&] { return new SelSurfaceCmd(&manager, c); }, false},
        {"SelNextSurfaceCmd", "SelNextSurfaceCmd", [&] { return new SelNextSurfaceCmd(&manager); }, true},
        {"SelPrevSurfaceCmd", "SelPrevSurfaceCmd", [&] { return new SelPrevSurfaceCmd(&manager); }, false},
        {"DeselectSurfaceCmd", "DeselectSurfaceCmd", [&] { return new DeselectSurfaceCmd(&manager); }, true},
        {"SelVertexCmd", "SelVertexCmd", [&] { return new SelVertexCmd(&manager, 3); }, false},
        {"SelNextVertexCmd", "SelNextVertexCmd", [&] { return new SelNextVertexCmd(&manager); }, false},
        {"SelPrevVertexCmd", "SelPrevVertexCmd", [&] { return new SelPrevVertexCmd(&manager); }, false},
        {"MvSelectionCmd", "MvSelectionCmd", [&] { return new MvSelectionCmd(&manager, Vec3(-10, 4, 0)); }, true},
        {"MvSurfaceVertCmd", "MvSurfaceVertCommand", [&] { return new MvSurfaceVertCmd(1, b); }, true},
        {"StartDragSurfaceCmd", "StartDragSurfaceCmd", [&] { return new StartDragSurfaceCmd(b); }, true},
    };
    // Vertex 1 of the middle surface leaves room on both sides: next and previous reach vertices 2
    // and 0, or surfaces c and a, without wrapping. An undo then has a real vertex to go back to.
    select(b, 1); // the quad with its vertex 1
    // Taken once for the whole table, so each row has to leave the state as it found it for the
    // next one.
    const Snapshot before = snapshotOf(manager);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The command is constructed inside the capture too, so output from its constructor would
        // also fail the comparison.
        EXPECT_EQ(captureStdout([&] { commands.exec(row.make()); }),
                  row.logsExec ? noticeLine(row.module, "exec") : "");
        EXPECT_EQ(captureStdout([&] { commands.undo(); }), managerUndo + noticeLine(row.module, "undo"));
        EXPECT_TRUE(snapshotOf(manager) == before) << "undo did not restore the selection and vertices";
    }
}

// --- Surface selection --------------------------------------------------------

TEST_F(SelectionCommandsTest, SurfaceSelectionUndoRestoresThePreviousSurfaceAndItsVertex) {
    struct Row {
        const char* name;
        // Null means the row starts with nothing selected; vertexBefore must then be -1, as it is
        // still compared after the undo.
        BaseSurface* selectedBefore;
        int vertexBefore;
        std::function<BaseUndoCmd*()> make;
        BaseSurface* selectedAfter;
    };
    const std::vector<Row> rows = {
        {"select another while vertex 2 is selected", a, 2, [&] { return new SelSurfaceCmd(&manager, b); }, b},
        {"select with nothing selected", nullptr, -1, [&] { return new SelSurfaceCmd(&manager, b); }, b},
        {"deselect with vertex 1 selected", b, 1, [&] { return new DeselectSurfaceCmd(&manager); }, nullptr},
        {"next from the middle", b, 3, [&] { return new SelNextSurfaceCmd(&manager); }, c},
        {"next wraps from the top", c, 0, [&] { return new SelNextSurfaceCmd(&manager); }, a},
        {"next with nothing selected", nullptr, -1, [&] { return new SelNextSurfaceCmd(&manager); }, a},
        {"previous wraps from the bottom", a, 1, [&] { return new SelPrevSurfaceCmd(&manager); }, c},
        {"previous with nothing selected", nullptr, -1, [&] { return new SelPrevSurfaceCmd(&manager); }, c},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An undo leaves the previous row's surface selected, so a row that starts with none has
        // to deselect explicitly.
        if (row.selectedBefore == nullptr) {
            manager.deselectSurface();
        } else {
            select(row.selectedBefore, row.vertexBefore);
        }
        commands.exec(row.make());
        EXPECT_EQ(manager.getSelectedSurface(), row.selectedAfter);
        EXPECT_EQ(manager.getSelectedVertexIndex(), -1) << "a surface selection drops the vertex";

        // Restoring "no vertex" with a surface selected goes through the
        // manager's out-of-range path, which logs its error.
        const std::string err = captureStderr([&] { commands.undo(); });
        EXPECT_EQ(manager.getSelectedSurface(), row.selectedBefore);
        EXPECT_EQ(manager.getSelectedVertexIndex(), row.vertexBefore);
        // A row with nothing selected has -1 as well, but there is no surface to restore a vertex
        // on, so its undo must leave stderr empty.
        const bool restoresNoVertex = row.selectedBefore != nullptr && row.vertexBefore == -1;
        EXPECT_EQ(err, restoresNoVertex ? "[ error ] SurfaceManager::selectVertex: index (-1) out of bounds\n\n" : "");
    }
}

// Makes no deselect call, so it also depends on adding surfaces in SetUp leaving nothing selected.
TEST_F(SelectionCommandsTest, SelectingWhenNothingWasSelectedUndoesToNothingSelected) {
    commands.exec(new SelSurfaceCmd(&manager, a));
    // Without this, the checks after the undo would pass even if exec had selected nothing.
    ASSERT_EQ(manager.getSelectedSurface(), a);
    const std::string err = captureStderr([&] { commands.undo(); });
    EXPECT_EQ(manager.getSelectedSurface(), nullptr);
    EXPECT_EQ(manager.getSelectedVertexIndex(), -1);
    EXPECT_EQ(err, "") << "with nothing selected there is no vertex to restore";
}

// --- Vertex selection ---------------------------------------------------------

TEST_F(SelectionCommandsTest, VertexSelectionStepsAndTheirUndoWalkTheOtherWay) {
    struct Row {
        const char* name;
        int vertexBefore;
        std::function<BaseUndoCmd*()> make;
        int vertexAfter;
        // Kept apart from vertexBefore because next and previous undo by stepping the other way,
        // not by restoring. From none, next gives 0; its undo steps back from 0 and wraps to 2,
        // not to -1.
        int vertexAfterUndo;
    };
    // On the triangle a: vertices 0, 1, 2.
    const std::vector<Row> rows = {
        {"select vertex 2 from 1", 1, [&] { return new SelVertexCmd(&manager, 2); }, 2, 1},
        {"select vertex 0 from none", -1, [&] { return new SelVertexCmd(&manager, 0); }, 0, -1},
        {"select an index the triangle lacks", 1, [&] { return new SelVertexCmd(&manager, 3); }, -1, 1},
        {"next from none gives 0, undo the last", -1, [&] { return new SelNextVertexCmd(&manager); }, 0, 2},
        {"next from the last wraps to 0", 2, [&] { return new SelNextVertexCmd(&manager); }, 0, 2},
        {"next from the middle", 0, [&] { return new SelNextVertexCmd(&manager); }, 1, 0},
        {"previous from none gives the last, undo 0", -1, [&] { return new SelPrevVertexCmd(&manager); }, 2, 0},
        {"previous from 0 wraps to the last", 0, [&] { return new SelPrevVertexCmd(&manager); }, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        select(a, row.vertexBefore);
        // Index 3 on the triangle and a return to -1 are out of range, which makes the manager log
        // errors. They are captured here to be discarded, and the index alone is checked.
        captureStderr([&] { commands.exec(row.make()); });
        EXPECT_EQ(manager.getSelectedVertexIndex(), row.vertexAfter);
        captureStderr([&] { commands.undo(); });
        EXPECT_EQ(manager.getSelectedVertexIndex(), row.vertexAfterUndo);
        EXPECT_EQ(manager.getSelectedSurface(), a);
    }
}

// --- Moving -------------------------------------------------------------------

TEST_F(SelectionCommandsTest, MoveSelectionMovesWhatIsSelectedAndUndoMovesItBack) {
    const Vec3 right(1.0f, 0.0f, 0.0f);
    // Taken with nothing selected; the last check compares against the whole snapshot, so the
    // selection must be empty again by then.
    const Snapshot start = snapshotOf(manager);

    // The selected vertex only.
    select(b, 2);
    commands.exec(new MvSelectionCmd(&manager, right));
    // Index 1 is the quad b. Changing one entry of the copy means that a move of any other vertex
    // fails the comparison.
    std::vector<Vec3> expected = start.vertices[1];
    expected[2] = expected[2] + right;
    EXPECT_TRUE(b->getVertices() == expected);
    EXPECT_TRUE(a->getVertices() == start.vertices[0]);
    commands.undo();
    EXPECT_TRUE(b->getVertices() == start.vertices[1]);

    // The selected surface as a whole.
    select(b, -1);
    // With a surface but no vertex selected, the same command shifts all its vertices, while the
    // neighbour c stays put.
    commands.exec(new MvSelectionCmd(&manager, right));
    EXPECT_TRUE(b->getVertices() == shifted(start.vertices[1], right));
    EXPECT_TRUE(c->getVertices() == start.vertices[2]);
    commands.undo();
    EXPECT_TRUE(b->getVertices() == start.vertices[1]);

    // Every surface of the preset.
    manager.deselectSurface();
    commands.exec(new MvSelectionCmd(&manager, Vec3(-10.0f, 10.0f, 0.0f)));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(manager.getSurface(i)->getVertices() == shifted(start.vertices[i], Vec3(-10.0f, 10.0f, 0.0f)))
            << "surface " << i;
    }
    // One undo takes back the move of all three surfaces, since the exec was a single command.
    commands.undo();
    EXPECT_TRUE(snapshotOf(manager) == start);
}

TEST_F(SelectionCommandsTest, DragStartCommandsRecordButMoveNothing) {
    select(b, -1);
    // Sets the moved flag, so that finding it cleared below means something. The snapshot comes
    // after this move and holds the shifted vertices.
    b->moveBy(Vec3(5.0f, 5.0f, 0.0f));
    ASSERT_TRUE(b->getMoved());
    const Snapshot before = snapshotOf(manager);
    commands.exec(new MvSurfaceVertCmd(2, b));
    commands.exec(new StartDragSurfaceCmd(b));
    EXPECT_TRUE(snapshotOf(manager) == before);
    // Checked after both commands have run, so it does not tell which of them cleared the flag.
    EXPECT_FALSE(b->getMoved()) << "a drag starts with the moved flag cleared";
}

TEST_F(SelectionCommandsTest, OneUndoRevertsAWholeVertexDragAndTheNextTheVertexSelection) {
    // As a press on joint 2 of the selected quad with vertex 0 selected, a
    // drag of 40 pixels in steps (the editor writing the joint into the
    // vertex each frame), and a release.
    select(b, 0);
    const std::vector<Vec3> start = b->getVertices();
    commands.exec(new SelVertexCmd(&manager, 2));
    // Must run before the first setVertex, since the undo returns to the position the vertex has
    // now. Coming after the selection command, it is also the first to be undone.
    commands.exec(new MvSurfaceVertCmd(2, manager.getSelectedSurface()));
    // Written straight to the surface, so the steps add nothing to the history. Each is measured
    // from the start: 10, 20, 30, then 40.
    for (int step = 1; step <= 4; ++step) b->setVertex(2, start[2] + Vec3(10.0f * step, 0.0f, 0.0f));
    ASSERT_TRUE(b->getVertices()[2] == start[2] + Vec3(40.0f, 0.0f, 0.0f));

    commands.undo();
    EXPECT_TRUE(b->getVertices() == start);
    EXPECT_EQ(manager.getSelectedVertexIndex(), 2) << "the press's vertex selection stays until the next undo";
    commands.undo();
    EXPECT_EQ(manager.getSelectedVertexIndex(), 0);
}

TEST_F(SelectionCommandsTest, OneUndoRevertsAWholeSurfaceDragAndTheNextTheSelection) {
    // As a press on the unselected triangle c while the quad is selected and
    // a drag by (25, -10) in steps.
    select(b, -1);
    // A copy, so it keeps the position before the drag while c moves.
    const std::vector<Vec3> start = c->getVertices();
    commands.exec(new SelSurfaceCmd(&manager, c));
    commands.exec(new StartDragSurfaceCmd(c));
    // Both moves bypass the command manager, and they add up to (10 + 15, -4 - 6) = (25, -10),
    // which the single undo has to take back.
    c->moveBy(Vec3(10.0f, -4.0f, 0.0f));
    c->moveBy(Vec3(15.0f, -6.0f, 0.0f));
    ASSERT_TRUE(c->getVertices() == shifted(start, Vec3(25.0f, -10.0f, 0.0f)));

    commands.undo();
    EXPECT_TRUE(c->getVertices() == start);
    EXPECT_EQ(manager.getSelectedSurface(), c);
    // The history now has the selection command on top, whose undo returns from c to the quad.
    commands.undo();
    EXPECT_EQ(manager.getSelectedSurface(), b);
}

TEST_F(SelectionCommandsTest, ASurfaceDragUndoGivesBackEveryVertexToTheBit) {
    struct Row {
        const char* name;
        std::function<void()> drag;
    };
    const Row rows[] = {
        {"vertices changed unevenly", [&] {
             // Vertex 1 ends up moved by (108, 6) and the others by (8, 6), so no single offset
             // could bring all of them back.
             a->moveBy(Vec3(8.0f, 6.0f, 0.0f));
             a->setVertex(1, a->getVertices()[1] + Vec3(100.0f, 0.0f, 0.0f));
         }},
        // Far out a float's step is 0.125: moving back by a difference rounds.
        {"dragged far outside the window", [&] {
             // For x = 289.333 the first move rounds to 1300289.375 and the second to 1300289.75.
             // The difference from the start rounds to 1300000.375, and subtracting it gives
             // 289.375, not 289.333. The undo must therefore bring back stored positions.
             a->moveBy(Vec3(1.3e6f, -1.1e6f, 0.0f));
             a->moveBy(Vec3(0.333f, 0.777f, 0.0f));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fractions that a float holds only roughly, so lost low bits show up. Set before the
        // start is copied, as part of the state to restore.
        a->setVertex(0, Vec3(289.333f, 60.1f, 0.0f));
        const std::vector<Vec3> start = a->getVertices();
        commands.exec(new StartDragSurfaceCmd(a));
        row.drag();
        captureStdout([&] { commands.undo(); });
        EXPECT_TRUE(a->getVertices() == start);
    }
}

TEST_F(SelectionCommandsTest, AThousandMovesAreAThousandUndoSteps) {
    select(c, -1);
    const std::vector<Vec3> start = c->getVertices();
    // Each exec must stay a step of its own, neither merged with the last nor pushed out by a
    // history limit. Whole steps matter: a thousand additions of 0.1 would not match one shift of
    // 100 exactly.
    for (int i = 0; i < 1000; ++i) commands.exec(new MvSelectionCmd(&manager, Vec3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(c->getVertices() == shifted(start, Vec3(1000.0f, 0.0f, 0.0f)));
    captureStdout([&] {
        // Stops one short: 1000 - 999 leaves a single move, so c must stand exactly 1 to the right
        // of its start.
        for (int i = 0; i < 999; ++i) commands.undo();
    });
    EXPECT_TRUE(c->getVertices() == shifted(start, Vec3(1.0f, 0.0f, 0.0f)));
    captureStdout([&] { commands.undo(); });
    EXPECT_TRUE(c->getVertices() == start);
    // On an empty history the manager still logs its undo line first, then the notice, and no
    // command prints anything.
    EXPECT_EQ(captureStdout([&] { commands.undo(); }), managerUndo + noticeLine("CmdManager", "Nothing to undo"));
}

} // namespace
