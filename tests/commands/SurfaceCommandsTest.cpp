// The commands that add, remove, copy, clear, reshape, layer and regrid
// surfaces: what each exec changes, that its undo through the command manager
// gives back the exact state, what they log, and who deletes the surfaces a
// command takes out of a preset.

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GlTestWindow.h"
#include "LogLines.h"
#include "ofEvent.h"

#include "commands/AddGridColCmd.h"
#include "commands/AddGridRowCmd.h"
#include "commands/AddSurfaceCmd.h"
#include "commands/ClearSurfacesCmd.h"
#include "commands/CmdManager.h"
#include "commands/DuplicateSurfaceCmd.h"
#include "commands/FullscreenSurfaceCmd.h"
#include "commands/MvLayerDnCmd.h"
#include "commands/MvLayerUpCmd.h"
#include "commands/RmGridColCmd.h"
#include "commands/RmGridRowCmd.h"
#include "commands/RmSurfaceCmd.h"
#include "commands/ScaleSurfaceFromToCmd.h"
#include "commands/TogglePerspectiveCmd.h"
#include "geometry/Vec2.h"
#include "geometry/Vec3.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/SurfaceType.h"
#include "surfaces/TriangleSurface.h"

namespace {

using namespace ofx::velmora;
using velmora_test::captureStderr;
using velmora_test::captureStdout;
using velmora_test::noticeLine;

// Expected stdout of an undo starts with this line, because the manager logs its own notice before
// the command logs one. The tests compare whole strings, so the order of the lines counts too.
const std::string managerUndo = noticeLine("CmdManager", "undo");
// On an empty stack the manager still logs its undo notice first, so the expected text is two
// lines. Tests use it to show that no command was left on the stack.
const std::string nothingToUndo = managerUndo + noticeLine("CmdManager", "Nothing to undo");

/// A triangle that writes its name into a list when it is destroyed, so a test
/// can tell who deleted a surface and when.
class TrackedTriangle : public TriangleSurface {
public:
    // The list is kept by reference, so it must outlive the triangle. The parameters hide the
    // members of the same name; the initialisers still reach the members on the left and the
    // parameters on the right.
    TrackedTriangle(std::string name, std::vector<std::string>& graveyard)
        : name(std::move(name)), graveyard(graveyard) {}
    // The name is copied into the list while the member is still alive; members are destroyed only
    // after this body has run.
    ~TrackedTriangle() override { graveyard.push_back(name); }

    /// A tracked copy named after this one, so copies can be followed too.
    BaseSurface* clone() const override {
        // The new triangle starts in its default shape, so vertices and texture coordinates are
        // carried over by hand; nothing else is. The caller gets a raw pointer it must own.
        // Cloning "A" gives "A copy", which writes to the same list when it dies.
        auto* copy = new TrackedTriangle(name + " copy", graveyard);
        copy->setVertices(getVertices());
        copy->setTexCoords(getTexCoords());
        return copy;
    }

private:
    std::string name;
    std::vector<std::string>& graveyard;
};

/// Counts one surface's vertex-changed events.
class VertexEventCounter {
public:
    int events = 0;
    // Vertex indices in the order the events arrived, so a test can check which vertices were
    // reported and in what order, not just how many.
    std::vector<int> indices;

    explicit VertexEventCounter(BaseSurface& surface) : surface(surface) {
        // The event keeps a pointer to this object until the destructor removes it. That is why
        // copying is deleted below: a copy would never have been registered, yet its destructor
        // would try to unregister.
        ofAddListener(surface.vertexChangedEvent, this, &VertexEventCounter::onVertex, OF_EVENT_ORDER_AFTER_APP);
    }
    ~VertexEventCounter() {
        // This reaches into the surface's event, so the surface must still be alive when the
        // counter goes out of scope.
        ofRemoveListener(surface.vertexChangedEvent, this, &VertexEventCounter::onVertex, OF_EVENT_ORDER_AFTER_APP);
    }
    VertexEventCounter(const VertexEventCounter&) = delete;
    VertexEventCounter& operator=(const VertexEventCounter&) = delete;

private:
    void onVertex(int& index) {
        ++events;
        indices.push_back(index);
    }
    BaseSurface& surface;
};

/// Counts the surface manager's all-vertices events (what reaches the editor).
class ManagerVerticesCounter {
public:
    int events = 0;
    // Like the counter above, it registers itself by address, so it must be destroyed before the
    // manager. As a local of a test body it is, since the fixture's manager lives longer.
    explicit ManagerVerticesCounter(SurfaceManager& manager) : manager(manager) {
        ofAddListener(manager.verticesChangedEvent, this, &ManagerVerticesCounter::onVertices,
                      OF_EVENT_ORDER_AFTER_APP);
    }
    ~ManagerVerticesCounter() {
        ofRemoveListener(manager.verticesChangedEvent, this, &ManagerVerticesCounter::onVertices,
                         OF_EVENT_ORDER_AFTER_APP);
    }
    ManagerVerticesCounter(const ManagerVerticesCounter&) = delete;
    ManagerVerticesCounter& operator=(const ManagerVerticesCounter&) = delete;

private:
    void onVertices(std::vector<Vec3>&) { ++events; }
    SurfaceManager& manager;
};

/// Everything a surface command may touch, to compare before and after.
struct Snapshot {
    // The surfaces themselves, not copies: an undo passes only if it brings back the same objects
    // in the same order, and equal-looking replacements would fail.
    std::vector<BaseSurface*> order;
    std::vector<std::vector<Vec3>> vertices;
    std::vector<std::vector<Vec2>> texCoords;
    // One entry per surface, false for a surface that is not a quad, so the indices stay in step
    // with the order list.
    std::vector<bool> perspective;
    // Columns and rows per surface, or 0 and 0 for one that is not a grid, again to keep one entry
    // per surface.
    std::vector<std::pair<int, int>> gridSize;
    BaseSurface* selected = nullptr;
    int selectedVertex = -1;
};

// Reads the active preset from index 0 upward. Vertices and texture coordinates are copied by
// value, so later changes to a surface leave the snapshot as it was. The casts give null for
// surfaces of another kind, which then get the neutral entries false and (0, 0).
Snapshot snapshotOf(SurfaceManager& manager) {
    Snapshot s;
    for (int i = 0; i < manager.size(); ++i) {
        BaseSurface* surface = manager.getSurface(i);
        s.order.push_back(surface);
        s.vertices.push_back(surface->getVertices());
        s.texCoords.push_back(surface->getTexCoords());
        auto* quad = dynamic_cast<QuadSurface*>(surface);
        s.perspective.push_back(quad != nullptr && quad->getPerspectiveWarping());
        auto* grid = dynamic_cast<GridWarpSurface*>(surface);
        s.gridSize.emplace_back(grid ? grid->getGridCols() : 0, grid ? grid->getGridRows() : 0);
    }
    s.selected = manager.getSelectedSurface();
    s.selectedVertex = manager.getSelectedVertexIndex();
    return s;
}

void expectSame(const Snapshot& actual, const Snapshot& expected) {
    EXPECT_EQ(actual.order, expected.order) << "surface order";
    // The loop below indexes both snapshots with one counter, so different sizes must stop here.
    // The assertion leaves this helper only; the calling test goes on. Texture coordinates need no
    // check of their own, because a snapshot holds one list of each per surface.
    ASSERT_EQ(actual.vertices.size(), expected.vertices.size());
    for (std::size_t i = 0; i < actual.vertices.size(); ++i) {
        SCOPED_TRACE("surface " + std::to_string(i));
        EXPECT_TRUE(actual.vertices[i] == expected.vertices[i]) << "vertices differ";
        EXPECT_TRUE(actual.texCoords[i] == expected.texCoords[i]) << "texture coordinates differ";
    }
    EXPECT_EQ(actual.perspective, expected.perspective);
    EXPECT_EQ(actual.gridSize, expected.gridSize);
    EXPECT_EQ(actual.selected, expected.selected) << "selected surface";
    EXPECT_EQ(actual.selectedVertex, expected.selectedVertex) << "selected vertex";
}

std::vector<Vec3> shifted(const std::vector<Vec3>& vertices, const Vec3& d) {
    std::vector<Vec3> result;
    for (const Vec3& v : vertices) result.push_back(v + d);
    return result;
}

/// A grid with every vertex pulled a little to its own side, so that a
/// regular grid is easy to tell from it.
void warp(GridWarpSurface& grid) {
    std::vector<Vec3> vertices = grid.getVertices();
    std::vector<Vec2> texCoords = grid.getTexCoords();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // The offset grows with the index, so the result is no mere shift of a regular grid:
        // vertex 0 moves by (1, 5), vertex 1 by (4, 7), vertex 2 by (7, 9).
        vertices[i] = vertices[i] + Vec3(float(i * 3 + 1), float(i * 2 + 5), 0.0f);
        // Halves and shifts the coordinates, so that 0 to 1 becomes 0.1 to 0.6 across and 0.2 to
        // 0.7 down. The same index is used for both lists, which therefore need equal lengths.
        texCoords[i] = Vec2(texCoords[i].x * 0.5f + 0.1f, texCoords[i].y * 0.5f + 0.2f);
    }
    grid.setVertices(vertices);
    grid.setTexCoords(texCoords);
}

/// One active preset in a surface manager, with a command manager beside it.
/// The members are destroyed as the application destroys them: the surface
/// manager (with the surfaces its presets hold) before the undo stack, so a
/// command still on the stack must not reach for either when it is deleted.
class SurfaceCommandsTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // A fatal assertion in the base class returns from that function only, so without this
        // check the setup would carry on after the window setup had failed.
        if (HasFatalFailure()) return;
        preset = manager.createPreset();
    }

    /// A tracked triangle moved by `offset` from the default place, on top of
    /// the active preset.
    BaseSurface* addTracked(const std::string& name, float offset = 0.0f) {
        auto* surface = new TrackedTriangle(name, graveyard);
        // The vertical shift is half the horizontal one: an offset of 10 moves the triangle by
        // (10, 5). Different offsets keep the surfaces of a test apart, so a mix-up shows in their
        // vertices. Zero leaves the default place.
        if (offset != 0.0f) surface->moveBy(Vec3(offset, offset / 2.0f, 0.0f));
        // From here on the preset owns the triangle; the returned pointer is just for comparing
        // and for passing to commands.
        manager.addSurface(surface);
        return surface;
    }

    std::vector<BaseSurface*> order() { return preset->getSurfaces(); }

    // Must stay the first member. Members are destroyed in reverse order, so the list goes last,
    // after the manager and the commands have deleted their tracked triangles, whose destructors
    // still write into it.
    std::vector<std::string> graveyard;
    CmdManager commands;
    // Declared after the command manager so that it is destroyed before it; swapping the two would
    // lose the order described above the class.
    SurfaceManager manager;
    // Owned by the manager and set again for each test in the setup.
    SurfaceStack* preset = nullptr;
};

// --- Every command: exact log lines, and an undo that restores all ----------

TEST_F(SurfaceCommandsTest, EachCommandLogsItsNoticesAndItsUndoRestoresThePresetExactly) {
    BaseSurface* triangle = addTracked("triangle");
    auto* quad = new QuadSurface();
    quad->moveBy(Vec3(7.0f, 3.0f, 0.0f)); // away from the full-window placement
    manager.addSurface(quad);
    auto* grid = new GridWarpSurface();
    // Warped before the commands run: on a regular grid, an undo that merely laid out an even grid
    // again could pass unnoticed.
    warp(*grid);
    manager.addSurface(grid);
    // With a surface selected, the comparison after each undo also covers the selection, which
    // commands such as adding and clearing change.
    manager.selectSurface(triangle);

    // The removal is not here: it moves the top surface into the removed
    // one's place (see the removal tests).
    struct Row {
        const char* name;
        // Builds the command only when its row runs, so whatever its constructor reads comes from
        // the state at that moment and not from when the table was made.
        std::function<BaseUndoCmd*()> make;
        bool logsExec;
    };
    // The layers are triangle, quad, grid from bottom to top, so the triangle has room to move up
    // and the grid to move down; the other way round both moves would throw. The grid rows for
    // removal need a grid of more than one column and row, since removing the last one does
    // nothing.
    const std::vector<Row> rows = {
        {"AddSurfaceCmd", [&] { return new AddSurfaceCmd(&manager, SurfaceType::Triangle); }, false},
        {"DuplicateSurfaceCmd", [&] { return new DuplicateSurfaceCmd(triangle, &manager); }, true},
        {"ClearSurfacesCmd", [&] { return new ClearSurfacesCmd(&manager); }, false},
        {"FullscreenSurfaceCmd", [&] { return new FullscreenSurfaceCmd(quad); }, true},
        {"ScaleSurfaceFromToCmd", [&] { return new ScaleSurfaceFromToCmd(triangle, 1.0f, 2.0f); }, true},
        {"TogglePerspectiveCmd", [&] { return new TogglePerspectiveCmd(quad); }, true},
        {"MvLayerUpCmd", [&] { return new MvLayerUpCmd(preset, triangle); }, true},
        {"MvLayerDnCmd", [&] { return new MvLayerDnCmd(preset, grid); }, true},
        {"AddGridColCmd", [&] { return new AddGridColCmd(grid); }, false},
        {"AddGridRowCmd", [&] { return new AddGridRowCmd(grid); }, false},
        {"RmGridColCmd", [&] { return new RmGridColCmd(grid); }, false},
        {"RmGridRowCmd", [&] { return new RmGridRowCmd(grid); }, false},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Snapshot before = snapshotOf(manager);
        // The command is also built inside the capture, so a line logged by its constructor would
        // count as output and fail the comparison.
        const std::string execLog = captureStdout([&] { commands.exec(row.make()); });
        EXPECT_EQ(execLog, row.logsExec ? noticeLine(row.name, "exec") : "");

        const Snapshot afterExec = snapshotOf(manager);
        // Without this check a command that did nothing would pass, since its undo would trivially
        // match. The selection is left out, so a command that moved just the selection would count
        // as having changed nothing.
        const bool changed = afterExec.order != before.order || afterExec.vertices != before.vertices ||
                             afterExec.texCoords != before.texCoords || afterExec.perspective != before.perspective ||
                             afterExec.gridSize != before.gridSize;
        EXPECT_TRUE(changed) << "exec changed nothing";

        const std::string undoLog = captureStdout([&] { commands.undo(); });
        EXPECT_EQ(undoLog, managerUndo + noticeLine(row.name, "undo"));
        // The match also makes the rows independent: the next command starts from the same preset
        // as this one did.
        expectSame(snapshotOf(manager), before);
    }
    EXPECT_EQ(captureStdout([&] { commands.undo(); }), nothingToUndo);
    // Only the duplicate's copy, out of the preset after its undo, was freed.
    EXPECT_EQ(graveyard, std::vector<std::string>{"triangle copy"});
}

// --- Adding -------------------------------------------------------------------

TEST_F(SurfaceCommandsTest, AddedSurfaceLiesOnTopSelectedAndUndoDeletesItAndRestoresTheSelection) {
    struct Row {
        const char* name;
        SurfaceType type;
        bool selectBefore;
        // What freeing the added surface prints. It is expected in the output of the undo itself,
        // which shows that the surface is deleted there and not later with the stack. A circle
        // prints the quad's line as well.
        std::string destructorLine;
    };
    const std::vector<Row> rows = {
        {"triangle, nothing selected before", SurfaceType::Triangle, false, ""},
        {"quad, a surface selected before", SurfaceType::Quad, true, "QuadSurface destructor.\n"},
        {"grid warp", SurfaceType::GridWarp, true, ""},
        {"hexagon", SurfaceType::Hexagon, false, ""},
        {"circle", SurfaceType::Circle, true, "QuadSurface destructor.\n"},
    };
    BaseSurface* a = addTracked("A");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both starting points are needed: an undo must bring back an empty selection as well as a
        // selected surface.
        if (row.selectBefore) {
            manager.selectSurface(a);
        } else {
            manager.deselectSurface();
        }
        BaseSurface* selectedBefore = manager.getSelectedSurface();

        EXPECT_EQ(captureStdout([&] { commands.exec(new AddSurfaceCmd(&manager, row.type)); }), "");
        // Fatal, because the next line reads index 1. Each undo takes the added surface out again,
        // so every row finds A alone and ends up with two.
        ASSERT_EQ(manager.size(), 2);
        BaseSurface* added = manager.getSurface(1);
        EXPECT_EQ(added->getType(), static_cast<int>(row.type));
        EXPECT_EQ(manager.getSelectedSurface(), added);

        EXPECT_EQ(captureStdout([&] { commands.undo(); }),
                  managerUndo + noticeLine("AddSurfaceCmd", "undo") + row.destructorLine);
        EXPECT_EQ(order(), std::vector<BaseSurface*>{a});
        EXPECT_EQ(manager.getSelectedSurface(), selectedBefore);
    }
    EXPECT_TRUE(graveyard.empty());
}

TEST_F(SurfaceCommandsTest, AddingWithoutAnActivePresetChangesNothingAndFreesTheNewSurface) {
    SurfaceManager empty; // no preset
    const std::string log = captureStdout([&] { commands.exec(new AddSurfaceCmd(&empty, SurfaceType::Triangle)); });
    // The command does not throw when the manager refuses the surface. It goes on to select it,
    // which gives the second warning, and it still lands on the stack, as the undo below shows.
    EXPECT_EQ(log, "[warning] SurfaceManager::addSurface: Can not add surface. No active preset.\n"
                   "[warning] SurfaceManager::selectSurface: Can not select surface. No active preset.\n");
    EXPECT_EQ(empty.getSelectedSurface(), nullptr);
    // The refused surface is freed (the leak check would report it otherwise);
    // undo only logs the manager's warnings.
    EXPECT_EQ(captureStdout([&] { commands.undo(); }),
              managerUndo + noticeLine("AddSurfaceCmd", "undo") +
                  "[warning] SurfaceManager::removeSurface: Can not remove surface. No active preset.\n"
                  "[warning] SurfaceManager::selectSurface: Can not select surface. No active preset.\n");
}

TEST_F(SurfaceCommandsTest, AddWithAnUndefinedTypeThrowsAndAddsNothing) {
    BaseSurface* a = addTracked("A");
    try {
        // The cast produces a value for which the command has no surface, so the failure comes as
        // an exception and not as an empty addition.
        commands.exec(new AddSurfaceCmd(&manager, static_cast<SurfaceType>(4)));
        // Reached only if nothing was thrown. It records the failure and returns from the test, so
        // the checks after the handler are skipped.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Undefined surface type");
    }
    EXPECT_EQ(order(), std::vector<BaseSurface*>{a});
    // A command that throws leaves no entry behind, so there is nothing for an undo to act on.
    EXPECT_EQ(captureStdout([&] { commands.undo(); }), nothingToUndo);
}

// --- Removing -----------------------------------------------------------------

TEST_F(SurfaceCommandsTest, RemovingAMiddleSurfaceAndUndoingRestoresTheOrderSelected) {
    BaseSurface* a = addTracked("A");
    BaseSurface* b = addTracked("B", 10.0f);
    BaseSurface* c = addTracked("C", 20.0f);
    BaseSurface* d = addTracked("D", 30.0f);
    manager.selectSurface(b);

    EXPECT_EQ(captureStdout([&] { commands.exec(new RmSurfaceCmd(&manager, 1)); }), "");
    // The top surface D fills the gap at index 1, so A, B, C, D becomes A, D, C and not A, C, D.
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{a, d, c})) << "the top surface takes the removed one's place";
    EXPECT_EQ(manager.getSelectedSurface(), nullptr);
    EXPECT_TRUE(graveyard.empty()) << "a removed surface stays alive for its undo";

    EXPECT_EQ(captureStdout([&] { commands.undo(); }), managerUndo + noticeLine("RmSurfaceCmd", "undo"));
    // Putting B back at index 1 would not be enough, since that gives A, B, D, C. The undo must
    // also send D back to the top.
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{a, b, c, d})) << "the layers are as the removal found them";
    EXPECT_EQ(manager.getSelectedSurface(), b);
    EXPECT_TRUE(graveyard.empty()) << "the preset holds the surface again, the command must not delete it";
}

TEST_F(SurfaceCommandsTest, RemovingTheTopSurfaceAndUndoingRestoresTheOrderExactly) {
    BaseSurface* a = addTracked("A");
    BaseSurface* b = addTracked("B", 10.0f);
    BaseSurface* c = addTracked("C", 20.0f);
    // Index 2 is the top itself, so no other surface has to fill the gap and the order below it
    // stays as it was.
    commands.exec(new RmSurfaceCmd(&manager, 2));
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{a, b}));
    commands.undo();
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{a, b, c}));
    // The test selects nothing itself; after the undo the surface that came back is the selected
    // one.
    EXPECT_EQ(manager.getSelectedSurface(), c);
}

TEST_F(SurfaceCommandsTest, ARemovalThatIsNeverUndoneDeletesItsSurfaceWithTheCommand) {
    addTracked("A");
    addTracked("B", 10.0f);
    {
        // A separate command manager in its own block: it is destroyed at the closing brace while
        // the fixture's manager still lives, so what the commands free can be read from the list
        // afterwards.
        CmdManager session;
        session.exec(new RmSurfaceCmd(&manager, 0));
        session.exec(new RmSurfaceCmd(&manager, 0));
        EXPECT_EQ(manager.size(), 0);
        EXPECT_TRUE(graveyard.empty());
    }
    // The stack deletes newest first; each command frees the surface it holds
    // (the second removal took B, which had moved to index 0).
    EXPECT_EQ(graveyard, (std::vector<std::string>{"B", "A"}));
}

TEST_F(SurfaceCommandsTest, RemovingWithABadIndexThrowsBeforeAnythingIsRemoved) {
    BaseSurface* a = addTracked("A");
    struct Row {
        const char* name;
        int index;
        const char* message;
    };
    // The two bad indices are refused with different messages, so they fail in different checks.
    // With one surface in the preset, 1 is the first index past the end.
    const std::vector<Row> rows = {
        {"one past the end", 1, "Surface index out of bounds."},
        {"negative", -1, "SurfaceStack index out of bounds"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            commands.exec(new RmSurfaceCmd(&manager, row.index));
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        EXPECT_EQ(order(), std::vector<BaseSurface*>{a});
    }
    EXPECT_EQ(captureStdout([&] { commands.undo(); }), nothingToUndo);
    EXPECT_TRUE(graveyard.empty());
}

TEST_F(SurfaceCommandsTest, UndoingARemovalThatStoredNothingLogsAnError) {
    BaseSurface* a = addTracked("A");
    // Built on the test's own stack and undone without an exec, so no surface was ever taken out.
    // Since the command manager is not involved, its notice is missing from the expected output.
    RmSurfaceCmd command(&manager, 0);
    std::string out;
    // The captures are nested to keep the streams apart: the notice goes to stdout and the error
    // to stderr. The inner result is handed out through the variable declared above.
    const std::string err = captureStderr([&] { out = captureStdout([&] { command.undo(); }); });
    EXPECT_EQ(out, noticeLine("RmSurfaceCmd", "undo"));
    EXPECT_EQ(err, "[ error ] RmSurfaceCmd: No surface stored\n");
    EXPECT_EQ(order(), std::vector<BaseSurface*>{a});
}

// --- Duplicating --------------------------------------------------------------

TEST_F(SurfaceCommandsTest, DuplicateLiesTenPixelsRightAndDownOnTopSelectedAndUndoTakesItOut) {
    BaseSurface* a = addTracked("A");
    BaseSurface* b = addTracked("B", 10.0f);
    manager.selectSurface(a);
    // Moves one texture coordinate off its default; otherwise a copy with default coordinates
    // would pass the comparison below.
    a->getMesh().getTexCoords()[1] = glm::vec2(0.25f, 0.75f);

    commands.exec(new DuplicateSurfaceCmd(a, &manager));
    ASSERT_EQ(manager.size(), 3);
    BaseSurface* copy = manager.getSurface(2);
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->getType(), a->getType());
    // Compared with the source after the exec, so this also shows that the source was not moved
    // along with its copy.
    EXPECT_TRUE(copy->getVertices() == shifted(a->getVertices(), Vec3(10.0f, 10.0f, 0.0f)));
    EXPECT_TRUE(copy->getTexCoords() == a->getTexCoords());
    EXPECT_EQ(manager.getSelectedSurface(), copy);

    commands.undo();
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{a, b}));
    EXPECT_EQ(manager.getSelectedSurface(), a);
    // Out of the preset, the copy went with the command that made it.
    EXPECT_EQ(graveyard, std::vector<std::string>{"A copy"});
}

TEST_F(SurfaceCommandsTest, ADuplicateThatIsNeverUndoneStaysWithThePreset) {
    BaseSurface* a = addTracked("A");
    {
        CmdManager session;
        // Ownership runs opposite to a removal. A duplicate belongs to the preset until it is
        // undone and to the command after that, whereas a removed surface belongs to the command
        // until it is undone.
        session.exec(new DuplicateSurfaceCmd(a, &manager));
    }
    EXPECT_TRUE(graveyard.empty()) << "the preset holds the copy; the command must not delete it";
    EXPECT_EQ(manager.size(), 2);
}

TEST_F(SurfaceCommandsTest, UndoingADuplicateOfASurfaceOutsideThePresetLeavesNothingSelected) {
    // The copied surface is gone from the preset by the time of the undo: the
    // copy, which was selected, must not stay selected once it is out.
    addTracked("A");
    // A local object that no preset or command may delete. It dies at the end of the test, when
    // the fixture's list still exists to take its name.
    TrackedTriangle outside("outside", graveyard);
    commands.exec(new DuplicateSurfaceCmd(&outside, &manager));
    ASSERT_EQ(manager.size(), 2);
    EXPECT_EQ(manager.getSelectedSurface(), manager.getSurface(1));
    commands.undo();
    EXPECT_EQ(manager.size(), 1);
    // The undo normally selects the source again, but this source is not in the preset, so the
    // selection must end up empty.
    EXPECT_EQ(manager.getSelectedSurface(), nullptr);
    EXPECT_EQ(manager.getSelectedVertexIndex(), -1);
}

// --- Clearing -----------------------------------------------------------------

TEST_F(SurfaceCommandsTest, ClearingThreeSurfacesAndUndoingGivesThemBackInOrderWithTheSelection) {
    BaseSurface* a = addTracked("A");
    BaseSurface* b = addTracked("B", 10.0f);
    BaseSurface* c = addTracked("C", 20.0f);
    manager.selectSurface(b);
    ManagerVerticesCounter editorEvents(manager);

    EXPECT_EQ(captureStdout([&] { commands.exec(new ClearSurfacesCmd(&manager)); }), "");
    EXPECT_EQ(manager.size(), 0);
    EXPECT_EQ(manager.getSelectedSurface(), nullptr);
    // The surface is out of the preset but alive, held by the command. Moving it shows whether the
    // manager is still subscribed to it; the opposite move afterwards puts it back before the
    // undo.
    a->moveBy(Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(editorEvents.events, 0) << "a cleared surface still reaches the manager";
    a->moveBy(Vec3(-1.0f, 0.0f, 0.0f));

    commands.undo();
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{a, b, c}));
    EXPECT_EQ(manager.getSelectedSurface(), b);
    a->moveBy(Vec3(1.0f, 0.0f, 0.0f));
    // The count covers the undo and the move together, so a second subscription to the same
    // surface would make it two.
    EXPECT_EQ(editorEvents.events, 1) << "a restored surface is subscribed again exactly once";
    EXPECT_TRUE(graveyard.empty());
}

TEST_F(SurfaceCommandsTest, AClearThatIsNeverUndoneDeletesItsSurfacesWithTheCommand) {
    addTracked("A");
    addTracked("B", 10.0f);
    addTracked("C", 20.0f);
    {
        CmdManager session;
        session.exec(new ClearSurfacesCmd(&manager));
        EXPECT_TRUE(graveyard.empty());
    }
    // One command held all three and frees them from the bottom layer up, unlike separate
    // removals, which go newest first.
    EXPECT_EQ(graveyard, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SurfaceCommandsTest, CommandsLeftOnTheStackOutliveTheSurfaceManagerSafely) {
    // The application destroys its surface manager before its undo stack. A
    // removal left on the stack must free only its own surface then.
    std::vector<std::string> graves;
    {
        // The declaration order is the point of the test: locals are destroyed in reverse, so the
        // owner goes first and the stack afterwards. The list of names stands outside the block
        // and outlives both.
        CmdManager stack;
        SurfaceManager owner;
        owner.createPreset();
        owner.addSurface(new TrackedTriangle("kept", graves));
        owner.addSurface(new TrackedTriangle("removed", graves));
        stack.exec(new RmSurfaceCmd(&owner, 1));
        // A plain triangle, not a tracked one, so it adds no name to the list.
        stack.exec(new AddSurfaceCmd(&owner, SurfaceType::Triangle));
        stack.exec(new DuplicateSurfaceCmd(owner.getSurface(0), &owner));
    }
    // Sorted because the test is about who is freed and how often, not about the order. A surface
    // deleted by both the owner and a command would have its name in the list twice.
    std::sort(graves.begin(), graves.end());
    EXPECT_EQ(graves, (std::vector<std::string>{"kept", "kept copy", "removed"}));
}

// --- Shape --------------------------------------------------------------------

TEST_F(SurfaceCommandsTest, FullscreenUndoPutsEveryVertexBackOneEventEach) {
    struct Row {
        const char* name;
        std::function<BaseSurface*()> make;
        // Only the quad is stretched over the window. The triangle keeps its vertices on exec, but
        // its undo still sets each vertex and reports it.
        bool coversWindow;
    };
    const std::vector<Row> rows = {
        {"quad", [] { return new QuadSurface(); }, true},
        {"triangle", [] { return new TriangleSurface(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BaseSurface* surface = row.make();
        surface->moveBy(Vec3(13.0f, 21.0f, 0.0f));
        manager.addSurface(surface);
        const std::vector<Vec3> before = surface->getVertices();
        const std::size_t count = before.size();

        commands.exec(new FullscreenSurfaceCmd(surface));
        if (row.coversWindow) {
            // The corners of the 1024 x 768 window, going round from (0, 0) along the x axis
            // first.
            EXPECT_TRUE(surface->getVertices() ==
                        (std::vector<Vec3>{Vec3(0, 0, 0), Vec3(1024, 0, 0), Vec3(1024, 768, 0), Vec3(0, 768, 0)}));
        } else {
            EXPECT_TRUE(surface->getVertices() == before);
        }

        // Attached after the exec, so the count holds the events of the undo alone: four for the
        // quad, three for the triangle, with the indices rising from 0.
        VertexEventCounter events(*surface);
        commands.undo();
        EXPECT_TRUE(surface->getVertices() == before);
        EXPECT_EQ(events.events, static_cast<int>(count));
        std::vector<int> expectedIndices;
        for (std::size_t i = 0; i < count; ++i) expectedIndices.push_back(static_cast<int>(i));
        EXPECT_EQ(events.indices, expectedIndices);
    }
}

TEST_F(SurfaceCommandsTest, ScaleCommandSetsTheScaleAfterAndUndoTheScaleBefore) {
    BaseSurface* a = addTracked("A");
    const std::vector<Vec3> atOne = a->getVertices();
    // As after a scale-handle drag: the surface already has the new scale.
    a->scaleTo(2.0f);
    const std::vector<Vec3> atTwo = a->getVertices();
    // This constructor is given the old vertices because the surface has already been scaled;
    // reading them now would record the shape at scale 2. The exec sets the scale to 2 and does
    // not multiply by it, which would give 4.
    commands.exec(new ScaleSurfaceFromToCmd(a, 1.0f, atOne, 2.0f));
    EXPECT_FLOAT_EQ(a->getScale(), 2.0f);
    EXPECT_TRUE(a->getVertices() == atTwo) << "exec after the drag changes nothing visible";
    commands.undo();
    EXPECT_FLOAT_EQ(a->getScale(), 1.0f);
    EXPECT_TRUE(a->getVertices() == atOne);
}

TEST_F(SurfaceCommandsTest, ScaleUndoGivesBackTheVerticesToTheBitFromTheSmallestScale) {
    BaseSurface* a = addTracked("A");
    // Fractional coordinates that are likely to be rounded when scaled down and up again. An undo
    // that scaled back by the inverse factor could miss them slightly, so the vertices have to
    // come back from a stored copy.
    a->setVertex(0, Vec3(289.333f, 60.1f, 0.0f));
    a->setVertex(1, Vec3(417.77f, 93.9f, 0.0f));
    const std::vector<Vec3> before = a->getVertices();
    struct Row {
        const char* name;
        float to;
    };
    // The rows share one surface. Each undo must return it to scale 1 with the exact vertices, or
    // the error would carry over into the next row.
    const Row rows[] = {{"the smallest scale", 0.0011f}, {"a key's step down", 0.8f}, {"far up", 3000.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // As the scale keys issue it: exec records and scales.
        commands.exec(new ScaleSurfaceFromToCmd(a, 1.0f, row.to));
        ASSERT_FLOAT_EQ(a->getScale(), row.to);
        commands.undo();
        EXPECT_FLOAT_EQ(a->getScale(), 1.0f);
        EXPECT_TRUE(a->getVertices() == before);
    }
}

TEST_F(SurfaceCommandsTest, TogglingPerspectiveTwiceAndUndoingTwiceReturnsToTheFirstState) {
    auto* quad = new QuadSurface();
    manager.addSurface(quad);
    // Both starting states are tried, because a command that always switched the warping on, or
    // always off, would be right for just one of them. Starting warped, the states run on, off,
    // on, and the undos go off, on.
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "starting warped" : "starting flat");
        quad->setPerspectiveWarping(first);
        commands.exec(new TogglePerspectiveCmd(quad));
        EXPECT_EQ(quad->getPerspectiveWarping(), !first);
        commands.exec(new TogglePerspectiveCmd(quad));
        EXPECT_EQ(quad->getPerspectiveWarping(), first);
        commands.undo();
        EXPECT_EQ(quad->getPerspectiveWarping(), !first);
        commands.undo();
        EXPECT_EQ(quad->getPerspectiveWarping(), first);
    }
}

// --- Layers -------------------------------------------------------------------

TEST_F(SurfaceCommandsTest, LayerMovesSwapWithTheNeighbourAndUndoSwapsBack) {
    BaseSurface* a = addTracked("A");
    BaseSurface* b = addTracked("B", 10.0f);
    BaseSurface* c = addTracked("C", 20.0f);

    // Index 0 is the bottom layer, so moving up means a higher index: A, B, C becomes A, C, B. The
    // next two commands move C down to the bottom and back up, so the undos pass through the same
    // orders in reverse.
    commands.exec(new MvLayerUpCmd(preset, b));
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{a, c, b}));
    commands.exec(new MvLayerDnCmd(preset, c));
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{c, a, b}));
    commands.exec(new MvLayerUpCmd(preset, c));
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{a, c, b}));

    commands.undo();
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{c, a, b}));
    commands.undo();
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{a, c, b}));
    commands.undo();
    EXPECT_EQ(order(), (std::vector<BaseSurface*>{a, b, c}));
}

TEST_F(SurfaceCommandsTest, LayerMovesPastTheEndOrOfAForeignSurfaceThrowAfterTheExecNotice) {
    BaseSurface* a = addTracked("A");
    BaseSurface* b = addTracked("B", 10.0f);
    TrackedTriangle outside("outside", graveyard);
    struct Row {
        const char* name;
        std::function<BaseUndoCmd*()> make;
        const char* module;
        const char* message;
    };
    const std::vector<Row> rows = {
        {"up from the top", [&] { return new MvLayerUpCmd(preset, b); }, "MvLayerUpCmd",
         "Check if selected surface is not top before using MvLayerUpCmd"},
        {"down from the bottom", [&] { return new MvLayerDnCmd(preset, a); }, "MvLayerDnCmd",
         "Check if selected surface is not bottom before using MvLayerDnCmd"},
        {"up, not in the preset", [&] { return new MvLayerUpCmd(preset, &outside); }, "MvLayerUpCmd",
         "MvLayerUpCmd used with no surface selected"},
        {"down, not in the preset", [&] { return new MvLayerDnCmd(preset, nullptr); }, "MvLayerDnCmd",
         "MvLayerDnCmd used with no surface selected"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string message;
        // The exception is caught inside the captured function so that the capture can finish and
        // return what was logged before the throw. If nothing is thrown, the message stays empty
        // and the comparison below fails.
        const std::string log = captureStdout([&] {
            try {
                commands.exec(row.make());
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
        });
        EXPECT_EQ(message, row.message);
        // The notice is logged before the position is checked, so a refused move shows up in the
        // log although it changes nothing and is not kept for undo.
        EXPECT_EQ(log, noticeLine(row.module, "exec"));
        EXPECT_EQ(order(), (std::vector<BaseSurface*>{a, b}));
    }
    EXPECT_EQ(captureStdout([&] { commands.undo(); }), nothingToUndo);
}

// --- Grid size ----------------------------------------------------------------

TEST_F(SurfaceCommandsTest, GridSizeCommandsLayOutARegularGridAndUndoBringsTheWarpBack) {
    struct Row {
        const char* name;
        // Takes the grid as an argument, since each row works on a new one that does not exist yet
        // when the table is made.
        std::function<BaseUndoCmd*(GridWarpSurface*)> make;
        int cols, rows;         // before
        int colsAfter, rowsAfter;
    };
    const std::vector<Row> rows = {
        {"add a column to 2 x 2", [](GridWarpSurface* g) { return new AddGridColCmd(g); }, 2, 2, 3, 2},
        {"add a row to 2 x 2", [](GridWarpSurface* g) { return new AddGridRowCmd(g); }, 2, 2, 2, 3},
        {"remove a column from 3 x 2", [](GridWarpSurface* g) { return new RmGridColCmd(g); }, 3, 2, 2, 2},
        {"remove a row from 2 x 4", [](GridWarpSurface* g) { return new RmGridRowCmd(g); }, 2, 4, 2, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* grid = new GridWarpSurface();
        manager.addSurface(grid);
        grid->setGridCols(row.cols);
        grid->setGridRows(row.rows);
        // Warped after the size is set, as the last step, so the vertices and coordinates saved
        // next are the ones the undo has to restore.
        warp(*grid);
        const std::vector<Vec3> warpedVertices = grid->getVertices();
        const std::vector<Vec2> warpedTexCoords = grid->getTexCoords();

        // The reference for the expected result: a grid that was never warped and gets the new
        // size directly. Matching it means the command drops the warp and lays the grid out
        // evenly, which is why the undo needs the stored vertices and not just the old size.
        GridWarpSurface regular;
        regular.setGridCols(row.colsAfter);
        regular.setGridRows(row.rowsAfter);

        commands.exec(row.make(grid));
        EXPECT_EQ(grid->getGridCols(), row.colsAfter);
        EXPECT_EQ(grid->getGridRows(), row.rowsAfter);
        EXPECT_TRUE(grid->getVertices() == regular.getVertices()) << "not an even grid";
        EXPECT_TRUE(grid->getTexCoords() == regular.getTexCoords());

        commands.undo();
        EXPECT_EQ(grid->getGridCols(), row.cols);
        EXPECT_EQ(grid->getGridRows(), row.rows);
        EXPECT_TRUE(grid->getVertices() == warpedVertices) << "the warp did not come back";
        EXPECT_TRUE(grid->getTexCoords() == warpedTexCoords);
    }
}

TEST_F(SurfaceCommandsTest, RemovingTheLastColumnOrRowDoesNothingAndItsUndoOnlyLogs) {
    struct Row {
        const char* name;
        std::function<BaseUndoCmd*(GridWarpSurface*)> make;
        const char* module;
    };
    const std::vector<Row> rows = {
        {"column", [](GridWarpSurface* g) { return new RmGridColCmd(g); }, "RmGridColCmd"},
        {"row", [](GridWarpSurface* g) { return new RmGridRowCmd(g); }, "RmGridRowCmd"},
    };
    auto* grid = new GridWarpSurface();
    manager.addSurface(grid);
    // One column and one row is the smallest grid here. The warp that follows makes it visible if
    // a refused removal laid the grid out again.
    grid->setGridCols(1);
    grid->setGridRows(1);
    warp(*grid);
    const std::vector<Vec3> vertices = grid->getVertices();
    const std::vector<Vec2> texCoords = grid->getTexCoords();
    ManagerVerticesCounter editorEvents(manager);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(captureStdout([&] { commands.exec(row.make(grid)); }), "");
        // The command goes on the stack even though it did nothing, so its undo logs as usual and
        // leaves the grid alone.
        EXPECT_EQ(captureStdout([&] { commands.undo(); }), managerUndo + noticeLine(row.module, "undo"));
        EXPECT_EQ(grid->getGridCols(), 1);
        EXPECT_EQ(grid->getGridRows(), 1);
        EXPECT_TRUE(grid->getVertices() == vertices);
        EXPECT_TRUE(grid->getTexCoords() == texCoords);
    }
    // Neither the execs nor the undos wrote vertices; even rewriting the same values would reach
    // the manager as an event.
    EXPECT_EQ(editorEvents.events, 0);
}

// --- A session ----------------------------------------------------------------

TEST_F(SurfaceCommandsTest, UndoingAWholeSessionStepByStepEndsInTheStartingState) {
    BaseSurface* a = addTracked("A");
    addTracked("B", 10.0f);
    manager.selectSurface(a);
    const Snapshot start = snapshotOf(manager);

    // Entry k is the preset after k commands, with the start at 0, so undoing command k must lead
    // back to entry k - 1.
    std::vector<Snapshot> states{start};
    auto run = [&](BaseUndoCmd* command) {
        commands.exec(command);
        states.push_back(snapshotOf(manager));
    };
    run(new AddSurfaceCmd(&manager, SurfaceType::Quad));
    // Relies on the new surface being selected by its command. The cast gives null for any other
    // kind, and the assertion stops the test before the pointer is used.
    auto* quad = dynamic_cast<QuadSurface*>(manager.getSelectedSurface());
    ASSERT_NE(quad, nullptr);
    run(new TogglePerspectiveCmd(quad));
    // The quad goes from the top to the middle, giving A, quad, B; the duplicate that follows then
    // lies above B.
    run(new MvLayerDnCmd(preset, quad));
    run(new DuplicateSurfaceCmd(quad, &manager));
    run(new FullscreenSurfaceCmd(quad));
    run(new ScaleSurfaceFromToCmd(a, 1.0f, 2.0f));
    // The commands before this one hold pointers to A and the quad. Those stay valid because the
    // clear keeps the surfaces alive, and its undo gives back the same objects before the earlier
    // undos run.
    run(new ClearSurfacesCmd(&manager));
    run(new AddSurfaceCmd(&manager, SurfaceType::GridWarp));
    run(new AddGridRowCmd(dynamic_cast<GridWarpSurface*>(manager.getSelectedSurface())));
    run(new AddSurfaceCmd(&manager, SurfaceType::Hexagon));
    run(new MvLayerDnCmd(preset, manager.getSelectedSurface()));

    // Eleven commands give twelve states, so the loop runs from 11 down to 1, comparing with
    // entries 10 to 0. Stopping above 0 keeps both the index and the unsigned counter from running
    // below zero.
    for (std::size_t step = states.size() - 1; step > 0; --step) {
        SCOPED_TRACE("undoing step " + std::to_string(step));
        commands.undo();
        expectSame(snapshotOf(manager), states[step - 1]);
    }
    expectSame(snapshotOf(manager), start);
    // A and B went through the clear and back without being deleted. The quads, the grid and the
    // hexagon are not tracked, so they leave no names here.
    EXPECT_TRUE(graveyard.empty());
}

} // namespace
