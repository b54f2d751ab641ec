// The application core: start-up and the project file, autosave, drawing,
// and the routing of mouse input and the Gui hub's reports to the mode.

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "ofFilePath.h"
#include "ofTime.h"

#include "ApplicationTestSupport.h"
#include "application/PresentationMode.h"
#include "application/ProjectionMappingMode.h"
#include "application/TextureMappingMode.h"
#include "commands/AddSurfaceCmd.h"
#include "gui/Gui.h"
#include "project/SettingsLoader.h"
#include "surfaces/SurfaceFactory.h"
#include "surfaces/SurfaceStack.h"

namespace {

using ofx::velmora::AddSurfaceCmd;
using ofx::velmora::Application;
using ofx::velmora::Gui;
using ofx::velmora::PresentationMode;
using ofx::velmora::ProjectionMappingMode;
using ofx::velmora::SurfaceType;
using ofx::velmora::TextureMappingMode;
using velmora_test::ApplicationInWindow;
using velmora_test::occurrences;
using velmora_test::SpyMode;

// Logged when a save begins, so counting it counts attempts: a save that fails to write its file
// prints this line too.
const char* const savingLine = "[notice ] Application::saveProject: Saving project...";

// --- Start-up and the project file -------------------------------------------------------

using ApplicationSetup = ApplicationInWindow;

// A missing project is reported as an error, yet it does not stop the start: the default is
// written and then loaded. The file must be absent first, or the test would only load what it
// found.
TEST_F(ApplicationSetup, WithoutProjectFileWritesTheDefaultAndLoadsIt) {
    const std::string project = data.path() + "ofxvelmora.xml";
    ASSERT_FALSE(std::filesystem::exists(project));

    setUpApplication();

    EXPECT_NE(setupErr.find("[ error ] Application::loadXmlSettings(): ofxvelmora.xml does not exist"),
              std::string::npos)
        << setupErr;
    ASSERT_TRUE(std::filesystem::exists(project));
    EXPECT_NE(velmora_test::readFile(project).find("<surfaces"), std::string::npos);
    EXPECT_EQ(app->getSurfaceManager()->getNumPresets(), 1u);
    EXPECT_EQ(app->getSurfaceManager()->getActivePresetIndex(), 0);
    EXPECT_EQ(app->getSurfaceManager()->size(), 0);
    EXPECT_EQ(app->getState(), PresentationMode::instance());

    // The first frame is black: presentation mode over an empty preset.
    frame();
    // The corners given span the whole 1024 by 768 window.
    EXPECT_FALSE(velmora_test::anyLit(0, 0, 1023, 767));
}

// The triangle goes into the first preset and the second stays empty. After loading, a size of 1
// therefore also shows that the first preset is the active one.
TEST_F(ApplicationSetup, LoadsAnExistingProjectWithItsPresets) {
    {
        // A project of two presets, written by the project writer itself.
        ofx::velmora::MediaServer media(velmora_test::noExternalMedia(data));
        // Declared after `media`, so it is destroyed first and does not outlive the media server
        // it points to.
        ofx::velmora::SurfaceManager written;
        written.setMediaServer(&media);
        written.createPreset();
        written.addSurface(ofx::velmora::SurfaceFactory::instance()->createSurface(SurfaceType::Triangle));
        written.createPreset();
        ASSERT_TRUE(ofx::velmora::SettingsLoader::instance()->save(written, "ofxvelmora.xml"));
    }
    // Kept to show that loading an existing project does not write it back, not even in another
    // form.
    const std::string before = velmora_test::readFile(data.path() + "ofxvelmora.xml");

    setUpApplication();

    EXPECT_EQ(setupErr.find("does not exist"), std::string::npos) << setupErr;
    EXPECT_NE(setupOut.find("numPresets: 2"), std::string::npos) << setupOut;
    EXPECT_EQ(app->getSurfaceManager()->getNumPresets(), 2u);
    EXPECT_EQ(app->getSurfaceManager()->size(), 1);
    EXPECT_EQ(velmora_test::readFile(data.path() + "ofxvelmora.xml"), before);

    // The triangle shows its checkerboard in the first frame.
    frame();
    // A small area around the middle of the window, which the triangle covers at its default
    // place.
    EXPECT_TRUE(velmora_test::anyLit(500, 380, 524, 400));
}

// The default is written only when no project exists. A file that exists but cannot be read must
// stay as it is, or the start would overwrite work that might still be recovered.
TEST_F(ApplicationSetup, ExistingProjectThatDoesNotLoadIsLeftUntouchedAndSetupThrows) {
    struct Row {
        const char* name;
        const char* bytes;
    };
    const Row rows[] = {
        {"malformed XML", "<surfaces><surface type=\"0\"><vertices>"},
        {"empty file", ""},
        {"not XML at all", "\x01\x02 not a project \xff"},
    };
    const std::string project = data.path() + "ofxvelmora.xml";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        velmora_test::writeFile(project, row.bytes);
        // A new application per row, so that no row starts from what a failed setup left behind.
        Application fresh(velmora_test::noExternalMedia(data));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        std::string message;
        // The exception is caught here and not by EXPECT_THROW, since its message is compared and
        // both captures must be closed afterwards, whether setup throws or not. If nothing is
        // thrown, `message` stays empty and the comparison fails.
        try {
            fresh.setup();
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message, "ofxVelmora: Failed to load settings.");
        EXPECT_NE(err.find("Failed to load ofxvelmora.xml"), std::string::npos) << err;
        EXPECT_EQ(velmora_test::readFile(project), std::string(row.bytes));
    }
}

// Something that exists at the project's path counts as a project even when it is a folder, so
// setup fails to load it and does not go on to write the default.
TEST_F(ApplicationSetup, ProjectPathThatIsAFolderIsNotReplaced) {
    const std::string project = data.path() + "ofxvelmora.xml";
    std::filesystem::create_directory(project);
    // The inner handler checks the message and throws again, because EXPECT_THROW itself looks at
    // the type only and needs to see the exception.
    EXPECT_THROW(
        {
            try {
                setUpApplication();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "ofxVelmora: Failed to load settings.");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(project));
}

TEST_F(ApplicationSetup, MissingDataFolderIsMadeWithItsMediaFoldersBeforeTheDefaultIsWritten) {
    // The data root is shared by the whole process, so the old one is kept and put back after the
    // inner application is destroyed.
    const std::string previous = ofGetDataPathRoot();
    // Two levels are missing, so making only the last folder would not be enough.
    const std::string missing = data.path() + "missing/deeper/";
    ofSetDataPathRoot(missing);
    {
        Application fresh(velmora_test::noExternalMedia(data));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        fresh.setup();
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(fresh.getSurfaceManager()->getNumPresets(), 1u);
    }
    ofSetDataPathRoot(previous);
    EXPECT_TRUE(std::filesystem::is_regular_file(missing + "ofxvelmora.xml"));
    EXPECT_TRUE(std::filesystem::is_directory(missing + "sources/images"));
    EXPECT_TRUE(std::filesystem::is_directory(missing + "sources/videos"));
}

TEST_F(ApplicationSetup, DefaultThatCannotBeWrittenThrows) {
    // A data folder that cannot be made: a file stands where it would be.
    velmora_test::writeFile(data.path() + "blocked", "a file, not a folder");
    const std::string previous = ofGetDataPathRoot();
    ofSetDataPathRoot(data.path() + "blocked/data/");
    // Declared outside the block so that the checks can wait until the data root has been put
    // back.
    std::string message;
    std::string err;
    {
        Application fresh(velmora_test::noExternalMedia(data));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        try {
            fresh.setup();
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
    }
    ofSetDataPathRoot(previous);
    EXPECT_EQ(message, "ofxVelmora: Failed to create default settings file.");
    EXPECT_NE(err.find("Could not make the folder " + data.path() + "blocked/data"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_regular_file(data.path() + "blocked"));
}

// The surface added here marks the current composition. Its count must still be 1 after both loads
// failed, so a failed load neither clears nor replaces it.
TEST_F(ApplicationSetup, LoadXmlSettingsReportsMissingAndBrokenFilesAndKeepsTheComposition) {
    setUpApplication();
    app->getCmdManager()->exec(new AddSurfaceCmd(app->getSurfaceManager(), SurfaceType::Quad));
    velmora_test::writeFile(data.path() + "broken.xml", "<surfaces><surface");

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool missing = app->loadXmlSettings("nothere.xml");
    const bool broken = app->loadXmlSettings("broken.xml");
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(missing);
    EXPECT_FALSE(broken);
    EXPECT_NE(err.find("[ error ] Application::loadXmlSettings(): nothere.xml does not exist"), std::string::npos)
        << err;
    EXPECT_NE(err.find("[ error ] Application::loadXmlSettings(): Failed to load broken.xml"), std::string::npos)
        << err;
    EXPECT_EQ(app->getSurfaceManager()->size(), 1);
}

// A successful load also decides where later saves go. The triangle, written as type 0, must
// appear in other.xml, while the default project keeps its bytes.
TEST_F(ApplicationSetup, SaveGoesToTheProjectLoadedLast) {
    setUpApplication();
    // Another project: the default written under another name.
    ASSERT_TRUE(ofx::velmora::SettingsLoader::instance()->create("other.xml"));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(app->loadXmlSettings("other.xml"));
    app->getCmdManager()->exec(new AddSurfaceCmd(app->getSurfaceManager(), SurfaceType::Triangle));
    // Read just before the save, so that a difference afterwards can only come from the save.
    const std::string defaultBefore = velmora_test::readFile(data.path() + "ofxvelmora.xml");
    app->saveProject();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(occurrences(out, savingLine), 1) << out;
    EXPECT_NE(velmora_test::readFile(data.path() + "other.xml").find("<surface type=\"0\">"), std::string::npos);
    EXPECT_EQ(velmora_test::readFile(data.path() + "ofxvelmora.xml"), defaultBefore);
}

// --- Autosave --------------------------------------------------------------------------------

/// Runs `update` at the given elapsed times and counts the saves.
class ApplicationAutosave : public ApplicationInWindow {
protected:
    void SetUp() override {
        ApplicationInWindow::SetUp();
        // Stops here if the base SetUp failed, because its ASSERT cannot leave this function too.
        if (HasFatalFailure()) return;
        // The clock is fixed at 0 before the setup, so the times given in the tests can be read as
        // seconds since the start.
        ofSetElapsedTimeOverride(0.0f);
        setUpApplication();
    }

    // Calls update once per time and counts the saves begun. The clock keeps the last time given,
    // and the autosave's own state carries over, so successive calls continue one timeline. Only
    // standard output is captured, which leaves a test free to capture standard error around the
    // call.
    int savesWhileUpdatingAt(std::initializer_list<float> times) {
        testing::internal::CaptureStdout();
        for (float t : times) {
            ofSetElapsedTimeOverride(t);
            app->update();
        }
        return occurrences(testing::internal::GetCapturedStdout(), savingLine);
    }
};

TEST_F(ApplicationAutosave, SavesOnlyWhenStrictlyMoreThanSixtySecondsPassedWhileEditing) {
    app->setProjectionMode();
    app->getCmdManager()->exec(new AddSurfaceCmd(app->getSurfaceManager(), SurfaceType::Triangle));
    const std::string project = data.path() + "ofxvelmora.xml";
    // The default project holds no surface, so one found later must come from the autosave.
    ASSERT_EQ(velmora_test::readFile(project).find("<surface type"), std::string::npos);

    EXPECT_EQ(savesWhileUpdatingAt({1.0f, 30.0f, 59.9f, 60.0f}), 0);
    EXPECT_EQ(savesWhileUpdatingAt({60.25f}), 1);
    // The autosave wrote the composition.
    EXPECT_NE(velmora_test::readFile(project).find("<surface type=\"0\">"), std::string::npos);
    // The next one comes more than 60 s after that save, not after the previous minute mark.
    EXPECT_EQ(savesWhileUpdatingAt({61.0f, 100.0f, 120.0f, 120.25f}), 0);
    EXPECT_EQ(savesWhileUpdatingAt({120.5f}), 1);
}

// Presentation mode does not move the start of the interval along. At 600 the last save time still
// lies far more than 60 seconds back, so the first update in another mode saves. After that 650 is
// only 50 seconds later.
TEST_F(ApplicationAutosave, NeverSavesInPresentationModeAndSavesAtOnceAfterLeavingIt) {
    EXPECT_EQ(savesWhileUpdatingAt({61.0f, 300.0f, 600.0f}), 0);
    app->setTextureMode();
    EXPECT_EQ(savesWhileUpdatingAt({600.0f}), 1);
    EXPECT_EQ(savesWhileUpdatingAt({600.5f, 650.0f}), 0);
}

TEST_F(ApplicationAutosave, FailedSaveIsLoggedAndRetriedOneIntervalLater) {
    app->setProjectionMode();
    // A folder where the project file was: nothing can be written there.
    const std::string project = data.path() + "ofxvelmora.xml";
    // The file has to go first, since a folder cannot be made under a name that is taken.
    std::filesystem::remove(project);
    std::filesystem::create_directory(project);

    testing::internal::CaptureStderr();
    // Still counted as one, because the line is logged before the write fails.
    EXPECT_EQ(savesWhileUpdatingAt({60.5f}), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ofxvelmora.xml"), std::string::npos) << "the error names the file: " << err;
    EXPECT_TRUE(std::filesystem::is_directory(project));

    // The failed attempt at 60.5 starts a new interval just as a successful one would. At 120.5
    // exactly 60 seconds have passed, which is not yet enough; at 120.75 the save is tried again.
    EXPECT_EQ(savesWhileUpdatingAt({60.6f, 61.0f, 90.0f, 120.5f}), 0) << "not retried on every frame";
    // Captured only to keep the expected error out of the test's output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(savesWhileUpdatingAt({120.75f}), 1);
    testing::internal::GetCapturedStderr();
}

// The key saves at 50, and the autosave still comes at 60.5, more than 60 seconds after the start.
// Had the manual save restarted the interval, only 10.5 seconds would have passed by then.
TEST_F(ApplicationAutosave, ManualSaveDoesNotDelayTheAutosave) {
    app->setProjectionMode();
    ofSetElapsedTimeOverride(50.0f);
    testing::internal::CaptureStdout();
    velmora_test::typeText(*app, "s");
    EXPECT_EQ(occurrences(testing::internal::GetCapturedStdout(), savingLine), 1);
    EXPECT_EQ(savesWhileUpdatingAt({55.0f, 60.5f}), 1);
}

// --- Drawing ---------------------------------------------------------------------------------

using ApplicationDrawing = ApplicationInWindow;

// Switching the editing GUI off changes what is drawn, not which mode is current. Updates, keys
// and mouse presses must therefore go on reaching the spy while its draw count stands still.
TEST_F(ApplicationDrawing, WithoutEditingGuiDrawsPresentationWhileInputStillGoesToTheMode) {
    setUpApplication();
    app->getCmdManager()->exec(new AddSurfaceCmd(app->getSurfaceManager(), SurfaceType::Triangle));
    SpyMode spy;
    app->setState(&spy);

    frame();
    EXPECT_EQ(spy.draws, 1);
    EXPECT_EQ(spy.updates, 1);
    // Since the spy leaves the area dark, pixels lit there later can only come from the
    // presentation drawing.
    EXPECT_FALSE(velmora_test::anyLit(500, 380, 524, 400)) << "the spy mode draws nothing";

    app->setDrawGui(false);
    frame();
    EXPECT_EQ(spy.draws, 1) << "the current mode is not drawn without the editing GUI";
    EXPECT_EQ(spy.updates, 2);
    EXPECT_TRUE(velmora_test::anyLit(500, 380, 524, 400)) << "presentation drawing shows the surface";

    velmora_test::typeText(*app, "q");
    ofMouseEventArgs press(ofMouseEventArgs::Pressed, 5.0f, 6.0f);
    app->onMousePressed(press);
    EXPECT_EQ(spy.keys, std::vector<int>({'q'}));
    EXPECT_EQ(spy.presses.size(), 1u);

    app->setDrawGui(true);
    frame();
    EXPECT_EQ(spy.draws, 2);
}

TEST_F(ApplicationDrawing, HelpOverlayIsDrawnOnTopInEveryModeAndWithoutGui) {
    setUpApplication();
    SpyMode spy;
    app->setState(&spy);
    // The overlay's box starts at (10, 20) - its first baseline - and spans many lines.
    frame();
    EXPECT_FALSE(velmora_test::anyLit(10, 10, 300, 60));

    // The key is handled while the spy is the current mode, so the overlay does not depend on a
    // mode to switch it.
    velmora_test::typeText(*app, "i");
    frame();
    EXPECT_TRUE(velmora_test::anyLit(10, 10, 300, 60));

    app->setDrawGui(false);
    frame();
    EXPECT_TRUE(velmora_test::anyLit(10, 10, 300, 60));

    velmora_test::typeText(*app, "i");
    frame();
    EXPECT_FALSE(velmora_test::anyLit(10, 10, 300, 60));
}

TEST_F(ApplicationDrawing, LayerPanelTogglesOnlyInProjectionMappingMode) {
    setUpApplication();
    app->getCmdManager()->exec(new AddSurfaceCmd(app->getSurfaceManager(), SurfaceType::Triangle));
    // Unselected, so that no scale handle is drawn near the panel.
    app->getSurfaceManager()->deselectSurface();
    // With one surface the panel's box is at x 959, y 40, 45 x 20.
    auto panelShown = [&] {
        frame();
        return velmora_test::anyLit(957, 38, 1006, 62);
    };

    app->setProjectionMode();
    EXPECT_TRUE(panelShown());

    app->setTextureMode();
    // Called in texture mapping mode, where the panel is not drawn, so the effect can be seen only
    // after returning. If the call counted, the panel would be hidden by then.
    app->toggleLayerPanel();
    app->setProjectionMode();
    EXPECT_TRUE(panelShown()) << "toggling outside projection mapping mode changes nothing";

    app->toggleLayerPanel();
    EXPECT_FALSE(panelShown());
    app->toggleLayerPanel();
    EXPECT_TRUE(panelShown());
}

// --- State, routing and small operations -----------------------------------------------------

TEST(ApplicationState, StartsInPresentationModeWithItsOwnMembers) {
    // Declared before the application, so the folder outlives it. No window or setup is needed
    // here, since these members exist from construction.
    velmora_test::TemporaryDataFolder data;
    Application app(velmora_test::noExternalMedia(data));
    EXPECT_EQ(app.getState(), PresentationMode::instance());
    EXPECT_FALSE(app.isShiftKeyDown());
    EXPECT_NE(app.getCmdManager(), nullptr);
    EXPECT_NE(app.getMediaServer(), nullptr);
    EXPECT_NE(app.getSurfaceManager(), nullptr);
    // Two calls return the same object, so the getter does not make a new manager each time.
    EXPECT_EQ(app.getCmdManager(), app.getCmdManager());

    SpyMode spy;
    testing::internal::CaptureStdout();
    app.setState(&spy);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "setState only stores the mode";
    EXPECT_EQ(app.getState(), &spy);

    // The base mode's setState is the application's.
    PresentationMode::instance()->setState(&app, TextureMappingMode::instance());
    EXPECT_EQ(app.getState(), TextureMappingMode::instance());

    // Returns the state after the change, so the first call gives true and the second false.
    EXPECT_TRUE(app.toggleShift());
    EXPECT_TRUE(app.isShiftKeyDown());
    EXPECT_FALSE(app.toggleShift());
}

TEST(ApplicationState, MouseInputAndTheHubsReportsReachTheCurrentMode) {
    velmora_test::TemporaryDataFolder data;
    Application app(velmora_test::noExternalMedia(data));
    SpyMode spy;
    app.setState(&spy);

    // The three events differ in position, button and type, so one that arrived through the wrong
    // route would show in the checks.
    ofMouseEventArgs press(ofMouseEventArgs::Pressed, 1.0f, 2.0f, 0);
    ofMouseEventArgs drag(ofMouseEventArgs::Dragged, 3.0f, 4.0f, 1);
    ofMouseEventArgs release(ofMouseEventArgs::Released, 5.0f, 6.0f, 2);
    app.onMousePressed(press);
    app.onMouseDragged(drag);
    app.onMouseReleased(release);
    ASSERT_EQ(spy.presses.size(), 1u);
    ASSERT_EQ(spy.drags.size(), 1u);
    ASSERT_EQ(spy.releases.size(), 1u);
    EXPECT_FLOAT_EQ(spy.drags[0].x, 3.0f);
    EXPECT_EQ(spy.drags[0].button, 1);
    EXPECT_EQ(spy.releases[0].type, ofMouseEventArgs::Released);

    Gui* gui = Gui::instance();
    int stand = 0;
    // Only the address is used, to see whether the same pointer arrives. It does not point to a
    // surface, so nothing on the way may dereference it.
    auto* surface = reinterpret_cast<ofx::velmora::BaseSurface*>(&stand);
    gui->notifyJointPressed(press, 2);
    gui->notifySurfacePressed(press, surface);
    gui->notifyBackgroundPressed(press);
    ofx::velmora::GuiWidgetEvent widgetReport;
    widgetReport.args = drag;
    // Sent from the scale widget itself and not through a notify call, to check that the hub
    // passes a widget's own event on to the mode. The report's `widget` is not set here, yet the
    // event that arrives must name the scale widget.
    ofNotifyEvent(gui->getScaleWidget()->widgetEvent, widgetReport, gui->getScaleWidget());
    // The hub's other events have no listener in the application.
    gui->notifyJointReleased(release, 1);
    gui->notifyJointDragged(drag, 1);
    gui->notifySurfaceReleased(release, surface);
    gui->notifySurfaceDragged(drag, surface);

    // The exact counts of one also show that the four notifications just above did not reach the
    // mode.
    ASSERT_EQ(spy.joints.size(), 1u);
    EXPECT_EQ(spy.joints[0].jointIndex, 2);
    ASSERT_EQ(spy.surfaces.size(), 1u);
    EXPECT_EQ(spy.surfaces[0].surface, surface);
    EXPECT_EQ(spy.backgrounds.size(), 1u);
    ASSERT_EQ(spy.guiEvents.size(), 1u);
    EXPECT_EQ(spy.guiEvents[0].args.type, ofMouseEventArgs::Dragged);
    EXPECT_EQ(spy.guiEvents[0].widget, static_cast<ofx::velmora::GuiBaseWidget*>(gui->getScaleWidget()));
}

TEST(ApplicationState, DestroyedApplicationNoLongerHearsTheHub) {
    velmora_test::TemporaryDataFolder data;
    // Declared outside the block so that it outlives the application and can still be asked what
    // it heard.
    SpyMode spy;
    {
        Application app(velmora_test::noExternalMedia(data));
        app.setState(&spy);
    }
    ofMouseEventArgs press(ofMouseEventArgs::Pressed, 1.0f, 2.0f, 0);
    // The hub is a single object that lives on after the application. A listener left registered
    // would be called here on a destroyed object.
    Gui::instance()->notifyBackgroundPressed(press);
    EXPECT_TRUE(spy.backgrounds.empty());
}

TEST(ApplicationState, RebootAndShutdownOnlyLogANotice) {
    velmora_test::TemporaryDataFolder data;
    Application app(velmora_test::noExternalMedia(data));
    testing::internal::CaptureStdout();
    app.reboot();
    app.shutdown();
    const std::string out = testing::internal::GetCapturedStdout();
    // The whole text is compared, so any further line logged by either call would fail the test.
    // Reaching this point shows that both calls return.
    EXPECT_EQ(out,
              "[notice ] Application::reboot(): Supported only on the embedded target\n"
              "[notice ] Application::shutdown(): Supported only on the embedded target\n");
}

} // namespace
