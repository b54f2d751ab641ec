// The texture-coordinate, canvas, draw-mode, mode and preset commands: what
// each exec changes, that its undo through the command manager restores the
// state exactly, and the notice lines both log.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GlTestWindow.h"
#include "LogLines.h"
#include "PointMatchers.h"
#include "TestMedia.h"
#include "ofGL.h"
#include "ofTexture.h"
#include "ofVec3f.h"

#include "application/Application.h"
#include "application/PresentationMode.h"
#include "application/ProjectionMappingMode.h"
#include "application/SourceSelectionMode.h"
#include "application/TextureMappingMode.h"
#include "commands/CmdManager.h"
#include "commands/DeselectTexCoordCmd.h"
#include "commands/MvAllTexCoordsCmd.h"
#include "commands/MvTexCoordCmd.h"
#include "commands/SaveTexCoordPosCmd.h"
#include "commands/SelNextTexCoordCmd.h"
#include "commands/SelPrevTexCoordCmd.h"
#include "commands/SelTexCoordCmd.h"
#include "commands/SetApplicationModeCmd.h"
#include "commands/SetPresetCmd.h"
#include "commands/SetTexMapDrawModeCmd.h"
#include "commands/TranslateCanvasCmd.h"
#include "geometry/Vec2.h"
#include "gui/CircleJoint.h"
#include "gui/Gui.h"
#include "gui/TextureEditorWidget.h"
#include "sources/BaseSource.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceType.h"

namespace {

using namespace ofx::velmora;
using velmora_test::captureStdoutDroppingStderr;
using velmora_test::near;
using velmora_test::noticeLine;

constexpr float textureWidth = 640.0f;
constexpr float textureHeight = 480.0f;

// The manager logs its own undo notice before the command logs one, so the undo outputs expected
// below start with this line.
const std::string managerUndo = noticeLine("CmdManager", "undo");

// Compares without a tolerance, so a canvas position that comes back slightly rounded counts as
// different.
bool sameVector(const ofVec3f& a, const ofVec3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// --- Texture-coordinate commands -----------------------------------------------------

/// A quad over a 640 x 480 texture, edited by the hub's texture editor (the
/// one the commands without a widget pointer reach).
class TexCoordCommands : public velmora_test::GlWindowTest {
protected:
    // A fatal failure inside the base SetUp returns from that function alone, so it has to be
    // checked here before any texture is made. Allocating makes GL calls and needs the window the
    // base class opened.
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        texture.allocate(static_cast<int>(textureWidth), static_cast<int>(textureHeight), GL_RGBA);
        ASSERT_TRUE(texture.isAllocated());
        source = std::make_unique<BaseSource>(&texture);
        quad = std::make_unique<QuadSurface>();
        // The quad gets a raw pointer; the fixture keeps ownership of the source, and the source
        // in turn points at the fixture's texture.
        quad->setSource(source.get());
        editor = Gui::instance()->getTextureEditorWidget();
        reset();
    }
    // The editor belongs to the Gui instance and outlives the test, so it must let go of the quad
    // before the fixture destroys it. It is fetched again here because `editor` is still null when
    // SetUp returned early, and TearDown runs in that case too.
    void TearDown() override { Gui::instance()->getTextureEditorWidget()->clear(); }

    /// The quad's texture coordinates back to the start, fresh unselected joints.
    void reset() {
        // The coordinates go first because the editor places its joints from the quad when it is
        // handed the surface; in the other order the joints would show the previous row's
        // coordinates.
        quad->setTexCoords(startTexCoords);
        editor->setSurface(quad.get());
    }

    // Indexes come out in ascending order, so expectations have to list them that way. No selected
    // joint gives an empty list.
    std::vector<int> selectedJoints() {
        std::vector<int> selected;
        const std::vector<CircleJoint*>& joints = *editor->getJoints();
        for (std::size_t i = 0; i < joints.size(); ++i) {
            if (joints[i]->isSelected()) selected.push_back(static_cast<int>(i));
        }
        return selected;
    }

    // Works on the joints directly and not through a command, so it adds nothing to the undo
    // history and can set up several selected joints at once. The indexes are not range checked
    // and must be 0 to 3 for the quad.
    void selectOnly(const std::vector<int>& indexes) {
        editor->unselectAllJoints();
        for (int i : indexes) (*editor->getJoints())[static_cast<std::size_t>(i)]->select();
    }

    // Returns a copy in texture pixels, not the fraction the quad stores. The index must belong to
    // an existing joint.
    Vec2 joint(int i) { return (*editor->getJoints())[static_cast<std::size_t>(i)]->position; }

    /// Texture pixels of the start coordinates: (64, 48), (576, 48), (576, 432), (64, 432).
    const std::vector<Vec2> startTexCoords = {Vec2(0.1f, 0.1f), Vec2(0.9f, 0.1f), Vec2(0.9f, 0.9f),
                                              Vec2(0.1f, 0.9f)};

    // GoogleTest builds a new fixture for each test, so the history starts empty each time.
    CmdManager commands;
    ofTexture texture;
    // Members are destroyed in reverse order, so the quad goes before the source it points at, and
    // the source before the texture.
    std::unique_ptr<BaseSource> source;
    std::unique_ptr<QuadSurface> quad;
    // Borrowed from the Gui instance, never deleted here.
    TextureEditorWidget* editor = nullptr;
};

// Runs one table of commands through the same steps: arrange, make, exec, check, undo, check. The
// rows share the quad, the editor and the manager, and reset() before each row keeps one row's
// changes out of the next.
TEST_F(TexCoordCommands, EachCommandLogsExecAndUndoAndItsUndoRestoresTheState) {
    struct Row {
        const char* name;
        const char* module;
        std::function<void()> arrange;
        // A factory and not a finished command, so that the command is constructed after `arrange`
        // has put the selection or the drag in place.
        std::function<BaseUndoCmd*()> make;
        std::function<void()> afterExec;
        std::function<void()> afterUndo;
    };
    // The lambdas capture by reference and run later in the loop, so they read the joints and
    // coordinates as they are at that moment, not as they were when the table was built.
    const std::vector<Row> rows = {
        {"select 2 with 0 selected", "SelTexCoordCmd", [&] { selectOnly({0}); },
         [&] { return new SelTexCoordCmd(editor, 2); },
         [&] { EXPECT_EQ(selectedJoints(), std::vector<int>{2}); },
         [&] { EXPECT_EQ(selectedJoints(), std::vector<int>{0}); }},
        {"select 2 with none selected", "SelTexCoordCmd", [] {}, [&] { return new SelTexCoordCmd(editor, 2); },
         [&] { EXPECT_EQ(selectedJoints(), std::vector<int>{2}); },
         [&] { EXPECT_TRUE(selectedJoints().empty()); }},
        {"select past the joints keeps the selection", "SelTexCoordCmd", [&] { selectOnly({1}); },
         [&] { return new SelTexCoordCmd(editor, 4); },
         [&] { EXPECT_EQ(selectedJoints(), std::vector<int>{1}); },
         [&] { EXPECT_EQ(selectedJoints(), std::vector<int>{1}); }},
        {"next after the last wraps to 0", "SelNextTexCoordCmd", [&] { selectOnly({3}); },
         [&] { return new SelNextTexCoordCmd(editor); },
         [&] { EXPECT_EQ(selectedJoints(), std::vector<int>{0}); },
         [&] { EXPECT_EQ(selectedJoints(), std::vector<int>{3}); }},
        {"previous with none selected picks the last", "SelPrevTexCoordCmd", [] {},
         [&] { return new SelPrevTexCoordCmd(editor); },
         [&] { EXPECT_EQ(selectedJoints(), std::vector<int>{3}); },
         [&] { EXPECT_TRUE(selectedJoints().empty()); }},
        {"deselect with 1 and 3 selected restores only 3", "DeselectTexCoordCmd", [&] { selectOnly({1, 3}); },
         [&] { return new DeselectTexCoordCmd(editor); }, [&] { EXPECT_TRUE(selectedJoints().empty()); },
         [&] { EXPECT_EQ(selectedJoints(), std::vector<int>{3}); }},
        {"deselect with none selected", "DeselectTexCoordCmd", [] {},
         [&] { return new DeselectTexCoordCmd(editor); }, [&] { EXPECT_TRUE(selectedJoints().empty()); },
         [&] { EXPECT_TRUE(selectedJoints().empty()); }},
        {"move the selected joint", "MvTexCoordCmd", [&] { selectOnly({1}); },
         [&] { return new MvTexCoordCmd(1, Vec2(10.0f, 0.0f)); },
         [&] {
             // Joint 1 starts at 0.9 * 640 = 576 and moves by 10 pixels to 586. Joint 0 is checked
             // as well to show that an unselected joint stays put.
             EXPECT_TRUE(near(joint(1), Vec2(586.0f, 48.0f)));
             EXPECT_TRUE(near(joint(0), Vec2(64.0f, 48.0f)));
             // The joint reaches the surface in the editor's next update.
             editor->update();
             // The editor divides by the texture size on the way to the quad: 586 / 640 = 0.915625
             // across, while the untouched 48 / 480 stays 0.1.
             EXPECT_TRUE(near(quad->getTexCoord(1), Vec2(586.0f / textureWidth, 0.1f)));
         },
         [&] {
             // The undo is checked in the same two stages as the exec: first the joint in pixels,
             // then the quad once an update has carried the joint over.
             EXPECT_TRUE(near(joint(1), Vec2(576.0f, 48.0f)));
             editor->update();
             // All four coordinates are compared, so a neighbour disturbed by the move or its undo
             // would show up as well.
             EXPECT_TRUE(near(quad->getTexCoords(), startTexCoords));
         }},
        {"move with none selected moves every coordinate", "MvTexCoordCmd", [] {},
         [&] { return new MvTexCoordCmd(-1, Vec2(64.0f, -24.0f)); },
         [&] {
             // The offset is in pixels: 64 / 640 = 0.1 and -24 / 480 = -0.05, so (0.1, 0.1)
             // becomes (0.2, 0.05). No editor update is needed here, unlike the move of a single
             // joint, because the quad's coordinates change during exec.
             EXPECT_TRUE(near(quad->getTexCoords(), {Vec2(0.2f, 0.05f), Vec2(1.0f, 0.05f), Vec2(1.0f, 0.85f),
                                                     Vec2(0.2f, 0.85f)}));
         },
         [&] { EXPECT_TRUE(near(quad->getTexCoords(), startTexCoords)); }},
        {"record all, then a drag of (0.1, 0.05)", "MvAllTexCoordsCmd", [] {},
         [&] { return new MvAllTexCoordsCmd(quad.get(), editor); },
         [&] {
             // This command is issued at the press, before any movement. It has to remember where
             // the coordinates were and leave them alone, since the drag itself does the moving.
             EXPECT_TRUE(near(quad->getTexCoords(), startTexCoords)) << "exec moves nothing";
             // What the texture-area drag does after the press: 64 x 24 pixels.
             editor->moveTexCoords(Vec2(64.0f, 24.0f));
             // 64 / 640 = 0.1 and 24 / 480 = 0.05, so (0.1, 0.1) becomes (0.2, 0.15) and (0.9,
             // 0.9) becomes (1.0, 0.95).
             EXPECT_TRUE(near(quad->getTexCoords(), {Vec2(0.2f, 0.15f), Vec2(1.0f, 0.15f), Vec2(1.0f, 0.95f),
                                                     Vec2(0.2f, 0.95f)}));
         },
         [&] {
             // One undo takes back the drag although the drag itself was no command. Quad and
             // joints are both checked because the editor keeps its own pixel positions, which
             // would otherwise disagree with the surface.
             EXPECT_TRUE(near(quad->getTexCoords(), startTexCoords));
             EXPECT_TRUE(near(joint(0), Vec2(64.0f, 48.0f)));
         }},
        {"save the position before a drag", "SaveTexCoordPosCmd",
         [&] {
             // The drag has moved coordinate 2 and its joint already.
             editor->moveTexCoordTo(2, Vec2(0.75f, 0.5f));
         },
         [&] { return new SaveTexCoordPosCmd(2, Vec2(0.9f, 0.9f)); },
         [&] { EXPECT_TRUE(near(quad->getTexCoord(2), Vec2(0.75f, 0.5f))) << "exec changes nothing"; },
         [&] {
             // The undo goes to the (0.9, 0.9) given to the constructor, not to the (0.75, 0.5)
             // the coordinate held when the command ran.
             EXPECT_TRUE(near(quad->getTexCoords(), startTexCoords));
             // The joint follows the coordinate back without an editor update: 0.9 * 640 = 576 and
             // 0.9 * 480 = 432.
             EXPECT_TRUE(near(joint(2), Vec2(576.0f, 432.0f)));
         }},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        // Arranging can log too, as moveTexCoordTo does, so its output is swallowed apart from the
        // exec output checked next.
        captureStdoutDroppingStderr(row.arrange);
        BaseUndoCmd* command = row.make();
        const std::string execOut = captureStdoutDroppingStderr([&] { commands.exec(command); });
        // rfind with position 0 can match at the very start and nowhere else, which makes this a
        // "starts with" test. Further text is allowed because a command may call methods that log
        // their own notices after it.
        EXPECT_EQ(execOut.rfind(noticeLine(row.module, "exec"), 0), 0u) << execOut;
        row.afterExec();
        const std::string undoOut = captureStdoutDroppingStderr([&] { commands.undo(); });
        // The order matters here: the manager's notice comes first, then the command's.
        EXPECT_EQ(undoOut.rfind(managerUndo + noticeLine(row.module, "undo"), 0), 0u) << undoOut;
        row.afterUndo();
    }
}

// The table test accepts any text after the command's notice; this one compares the whole undo
// output, including the move that follows it.
TEST_F(TexCoordCommands, SaveTexCoordPosUndoLogsTheMoveBackAfterItsOwnNotice) {
    // Coordinate 1 still lies at (0.9, 0.1), so the position in the log line can only come from
    // the command's own arguments.
    commands.exec(new SaveTexCoordPosCmd(1, Vec2(0.5f, 0.25f)));
    const std::string out = captureStdoutDroppingStderr([&] { commands.undo(); });
    EXPECT_EQ(out, managerUndo + noticeLine("SaveTexCoordPosCmd", "undo") +
                       noticeLine("TextureEditorWidget::moveTexCoordTo", "1, 0.5, 0.25"));
}

TEST_F(TexCoordCommands, SelectionUndoneFirstMakesTheMoveUndoActOnTheJointItMoved) {
    // Select 1, move it, select 3: undoing in order puts joint 1 back, not 3.
    captureStdoutDroppingStderr([&] {
        commands.exec(new SelTexCoordCmd(editor, 1));
        commands.exec(new MvTexCoordCmd(1, Vec2(0.0f, 20.0f)));
        commands.exec(new SelTexCoordCmd(editor, 3));
    });
    // Joint 1 started at y = 0.1 * 480 = 48 and moved down by 20, which gives 68.
    EXPECT_TRUE(near(joint(1), Vec2(576.0f, 68.0f)));
    captureStdoutDroppingStderr([&] {
        // The first undo drops the selection of 3 and leaves 1 selected; the second takes back the
        // 20 pixels. The first selection command remains in the history.
        commands.undo();
        commands.undo();
    });
    EXPECT_TRUE(near(joint(1), Vec2(576.0f, 48.0f)));
    // Joint 3 was the last one selected, so it would have ended at y = 412 if the move's undo had
    // acted on that selection.
    EXPECT_TRUE(near(joint(3), Vec2(64.0f, 432.0f)));
    EXPECT_EQ(selectedJoints(), std::vector<int>{1});
}

// --- Canvas, draw mode, mode and preset commands -------------------------------------------

/// An application set up in a real window with a data folder of its own (no
/// boot or USB media), one empty preset loaded.
class ApplicationCommands : public velmora_test::GlWindowTest {
protected:
    // Builds a whole application, which needs the window from the base class and a writable data
    // folder, so both are checked before anything is constructed.
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok());
        MediaServer::ExternalFolders folders;
        // These point at subfolders of the temporary folder that the fixture never creates, so
        // that media mounted on the test machine does not enter the tests.
        folders.boot = data.path() + "no-boot/";
        folders.usb0 = data.path() + "no-usb0/";
        folders.usb1 = data.path() + "no-usb1/";
        folders.usb2 = data.path() + "no-usb2/";
        folders.usb3 = data.path() + "no-usb3/";
        captureStdoutDroppingStderr([&] {
            app = std::make_unique<Application>(folders);
            app->setup();
        });
        surfaces = app->getSurfaceManager();
        textureMode = TextureMappingMode::instance();
        // The mode object is shared through instance() and keeps its values from test to test, so
        // draw mode and canvas are put back to a known start here.
        textureMode->setDrawMode(0);
        textureMode->setTranslation(ofVec3f(0.0f, 0.0f, 0.0f));
    }
    // Destroys the application while its data folder still exists; `surfaces` must not be used
    // afterwards. If SetUp stopped early the pointer is null and reset() does nothing.
    void TearDown() override { app.reset(); }

    // Uses the application's own manager because the tests undo through app->undo(), which takes
    // from that history. A separate manager would leave it nothing to undo.
    void exec(BaseUndoCmd* command) { app->getCmdManager()->exec(command); }

    /// Adds `count` quads to the active preset (the last one stays selected).
    void addQuads(int count) {
        captureStdoutDroppingStderr([&] {
            for (int i = 0; i < count; ++i) app->createSurface(SurfaceType::Quad);
        });
    }

    // Declared before the application so that it is destroyed after it.
    velmora_test::TemporaryDataFolder data;
    std::unique_ptr<Application> app;
    // Both pointers are borrowed: the surface manager from the application, the mode from its
    // shared instance.
    SurfaceManager* surfaces = nullptr;
    TextureMappingMode* textureMode = nullptr;
};

TEST_F(ApplicationCommands, SetTexMapDrawModeSetsTheModeAndUndoRestoresIt) {
    const std::string execOut = captureStdoutDroppingStderr([&] { exec(new SetTexMapDrawModeCmd(textureMode, 1)); });
    // SetUp left the draw mode at 0, so 1 is a real change. The output is compared whole, which
    // means the command may log this one line and no more.
    EXPECT_EQ(execOut, noticeLine("SetTexMapDrawModeCmd", "exec"));
    EXPECT_EQ(textureMode->getDrawMode(), 1);
    const std::string undoOut = captureStdoutDroppingStderr([&] { app->undo(); });
    EXPECT_EQ(undoOut, managerUndo + noticeLine("SetTexMapDrawModeCmd", "undo"));
    EXPECT_EQ(textureMode->getDrawMode(), 0);
}

TEST_F(ApplicationCommands, TranslateCanvasKeepsThePannedCanvasAndUndoMovesItBack) {
    captureStdoutDroppingStderr([&] { app->setTextureMode(); });
    ASSERT_EQ(app->getState(), textureMode);
    // The pan has moved the canvas before the command is made.
    textureMode->setTranslation(ofVec3f(40.0f, -20.0f, 0.0f));

    const std::string execOut = captureStdoutDroppingStderr([&] {
        // The first vector is the canvas position before the pan, the second the one after it. The
        // command is given both because the canvas has already moved when it is made.
        exec(new TranslateCanvasCmd(app.get(), ofVec3f(0.0f, 0.0f, 0.0f), ofVec3f(40.0f, -20.0f, 0.0f)));
    });
    EXPECT_EQ(execOut, noticeLine("TranslateCanvasCmd", "exec"));
    // The exec sets the end position and does not add the pan again; adding it would give (80,
    // -40).
    EXPECT_TRUE(sameVector(textureMode->getTranslation(), ofVec3f(40.0f, -20.0f, 0.0f)));

    const std::string undoOut = captureStdoutDroppingStderr([&] { app->undo(); });
    EXPECT_EQ(undoOut, managerUndo + noticeLine("TranslateCanvasCmd", "undo"));
    EXPECT_TRUE(sameVector(textureMode->getTranslation(), ofVec3f(0.0f, 0.0f, 0.0f)));
}

TEST_F(ApplicationCommands, SetApplicationModeSwitchesAndUndoReturnsToThePreviousModeAsItWasLeft) {
    struct Row {
        const char* name;
        // `from` is set directly on the application, `to` through the command. `canvasAfterUndo`
        // is needed because the undo brings back the mode but does not always bring back the pan.
        ApplicationBaseMode* from;
        ApplicationBaseMode* to;
        ofVec3f canvasAfterUndo;
    };
    // Differs from the origin in both axes, so a canvas that was reset can be told from one that
    // was left alone.
    const ofVec3f panned(120.0f, 40.0f, 0.0f);
    const ofVec3f origin(0.0f, 0.0f, 0.0f);
    // The pan is lost when the command enters texture mapping and survives otherwise. Leaving
    // texture mapping for projection mapping and undoing gives (120, 40) again; going from
    // presentation to texture mapping resets the canvas, and the undo leaves it at the origin.
    const Row rows[] = {
        {"texture mapping to projection mapping", textureMode, ProjectionMappingMode::instance(), panned},
        {"texture mapping again puts the canvas at the origin", textureMode, textureMode, origin},
        {"projection mapping to presentation", ProjectionMappingMode::instance(), PresentationMode::instance(),
         panned},
        {"presentation to texture mapping", PresentationMode::instance(), textureMode, origin},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set without a command, so the one history entry of this row is the switch under test.
        // The pan is applied afterwards, so that nothing done to the canvas on entering `from` can
        // replace it.
        app->setState(row.from);
        textureMode->setTranslation(panned);

        const std::string execOut =
            captureStdoutDroppingStderr([&] { exec(new SetApplicationModeCmd(app.get(), row.to)); });
        // The command's name must not appear anywhere in the exec output, though other lines may.
        // Its undo does log a notice, as checked below.
        EXPECT_EQ(execOut.find("SetApplicationModeCmd"), std::string::npos) << "no exec notice: " << execOut;
        EXPECT_EQ(app->getState(), row.to);
        if (row.to == textureMode) {
            EXPECT_TRUE(sameVector(textureMode->getTranslation(), origin));
        }

        const std::string undoOut = captureStdoutDroppingStderr([&] { app->undo(); });
        EXPECT_EQ(undoOut.rfind(managerUndo + noticeLine("SetApplicationModeCmd", "undo"), 0), 0u) << undoOut;
        EXPECT_EQ(app->getState(), row.from);
        // The position is printed on failure, since a bare true or false would not show whether
        // the canvas was reset or moved elsewhere.
        EXPECT_TRUE(sameVector(textureMode->getTranslation(), row.canvasAfterUndo))
            << "canvas at (" << textureMode->getTranslation().x << ", " << textureMode->getTranslation().y << ")";
    }
}

TEST_F(ApplicationCommands, SetApplicationModeHandsTheTextureEditorTheSelectedSurface) {
    addQuads(1);
    ASSERT_NE(surfaces->getSelectedSurface(), nullptr);
    TextureEditorWidget* editor = Gui::instance()->getTextureEditorWidget();
    // Empties the editor so that the joints counted below must come from the exec.
    editor->clear();

    captureStdoutDroppingStderr([&] { exec(new SetApplicationModeCmd(app.get(), textureMode)); });
    EXPECT_EQ(editor->getJoints()->size(), 4u) << "one joint per corner of the selected quad";

    // Emptied again, because the four joints left from the exec would otherwise satisfy the check
    // whatever the undo did.
    editor->clear();
    captureStdoutDroppingStderr([&] { app->undo(); });
    EXPECT_EQ(editor->getJoints()->size(), 4u) << "undo hands it the selected surface again";
}

TEST_F(ApplicationCommands, SetApplicationModeEnablesTheSourceListsOnlyForSourceSelection) {
    // With no surface selected, trying to enable the source lists ends in this message. It serves
    // as the visible sign that the attempt was made, so the test needs neither surfaces nor
    // sources.
    const std::string notEnabling = "No surface selected. Not enabling and not showing source list.";
    ASSERT_EQ(surfaces->getSelectedSurface(), nullptr);

    const std::string toSources = captureStdoutDroppingStderr(
        [&] { exec(new SetApplicationModeCmd(app.get(), SourceSelectionMode::instance())); });
    EXPECT_NE(toSources.find(notEnabling), std::string::npos) << toSources;

    const std::string toProjection = captureStdoutDroppingStderr(
        [&] { exec(new SetApplicationModeCmd(app.get(), ProjectionMappingMode::instance())); });
    // Entering projection mapping must not even try to enable the lists, so the message has to be
    // missing.
    EXPECT_EQ(toProjection.find(notEnabling), std::string::npos) << toProjection;

    // Undo back to source selection enables them again, as that mode wants.
    const std::string undoOut = captureStdoutDroppingStderr([&] { app->undo(); });
    EXPECT_NE(undoOut.find(notEnabling), std::string::npos) << undoOut;
    EXPECT_EQ(app->getState(), SourceSelectionMode::instance());
}

TEST_F(ApplicationCommands, SetPresetSwitchesPresetAndUndoBringsBackPresetAndSelection) {
    struct Row {
        const char* name;
        // -1 stands for no selection, the same value getSelectedSurfaceIndex() returns in that
        // case.
        int selectedBefore;
    };
    const Row rows[] = {{"surface 2 selected", 2}, {"nothing selected", -1}};
    // The three quads get indexes 0 to 2 in the first preset, so surface 2 exists for the first
    // row. The second preset is added afterwards and does not become active, which the asserts
    // confirm.
    addQuads(3);
    captureStdoutDroppingStderr([&] { surfaces->createPreset(); });
    ASSERT_EQ(surfaces->getNumPresets(), 2u);
    ASSERT_EQ(surfaces->getActivePresetIndex(), 0);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        captureStdoutDroppingStderr([&] {
            if (row.selectedBefore >= 0) {
                surfaces->selectSurface(row.selectedBefore);
            } else {
                surfaces->deselectSurface();
            }
        });

        const std::string execOut = captureStdoutDroppingStderr([&] { exec(new SetPresetCmd(app.get(), 1)); });
        EXPECT_EQ(execOut.rfind(noticeLine("SetPresetCmd", "exec"), 0), 0u) << execOut;
        EXPECT_NE(execOut.find("CALLED IT\n"), std::string::npos) << execOut;
        EXPECT_EQ(surfaces->getActivePresetIndex(), 1);
        // The selection belongs to the preset being left, so none may remain after the switch.
        EXPECT_EQ(surfaces->getSelectedSurfaceIndex(), -1);

        const std::string undoOut = captureStdoutDroppingStderr([&] { app->undo(); });
        EXPECT_EQ(undoOut.rfind(managerUndo + noticeLine("SetPresetCmd", "undo"), 0), 0u) << undoOut;
        EXPECT_EQ(surfaces->getActivePresetIndex(), 0);
        // Holds for both rows: index 2 is selected again, and a switch made with nothing selected
        // comes back to -1.
        EXPECT_EQ(surfaces->getSelectedSurfaceIndex(), row.selectedBefore);
    }
}

// Index 0 is an existing preset, yet the command still throws, because one preset leaves nothing
// to switch to.
TEST_F(ApplicationCommands, SetPresetWithOnePresetThrowsAfterClearingTheSelection) {
    addQuads(1);
    ASSERT_EQ(surfaces->getNumPresets(), 1u);
    ASSERT_NE(surfaces->getSelectedSurface(), nullptr);
    try {
        captureStdoutDroppingStderr([&] { exec(new SetPresetCmd(app.get(), 0)); });
        // Reached when nothing was thrown. The exception has to travel out through both the
        // command manager and the capture helper to get to the handler.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ofxVelmora: No presets to set.");
    }
    // The failed command is not free of effects: the selection is gone although the active preset
    // is unchanged. Callers cannot count on the old selection after the exception.
    EXPECT_EQ(surfaces->getSelectedSurface(), nullptr);
    EXPECT_EQ(surfaces->getActivePresetIndex(), 0);
}

} // namespace
