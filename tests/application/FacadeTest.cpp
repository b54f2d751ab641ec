// The facade a host embeds, and the whole program run in a real window.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofExit.h"
#include "ofVideoPlayer.h"

#include "ApplicationTestSupport.h"
#include "gui/Gui.h"
#include "gui/SourcesEditorWidget.h"
#include "media/MediaServer.h"
#include "ofxVelmora.h"
#include "project/SettingsLoader.h"
#include "sources/VideoSource.h"

namespace {

using ofx::velmora::Gui;
using ofx::velmora::GuiBackgroundEvent;
using ofx::velmora::GuiEvent;
using ofx::velmora::Mode;
using ofx::velmora::SurfaceType;
using velmora_test::occurrences;
using velmora_test::notice;

/// Listens to one of the hub's events while it lives.
template <typename Record>
class Heard {
public:
    // Registered at order 200, so listeners of a lower order have handled the event before it is
    // recorded here. The destructor passes the same object, method and order, which is what
    // identifies the registration to remove.
    explicit Heard(ofEvent<Record>& event) : event(event) { ofAddListener(event, this, &Heard::onEvent, 200); }
    ~Heard() { ofRemoveListener(event, this, &Heard::onEvent, 200); }
    // The event holds this object's address, so a copy would exist without being registered, and
    // its destructor would still try to unregister. Copying is therefore ruled out.
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    // Stores a copy, so a test can read the record after the notification has ended. Returning
    // void also means the listener can't mark the event as consumed.
    void onEvent(Record& record) { records.push_back(record); }
    std::vector<Record> records;

private:
    // A reference, not a copy: the event has to outlive this listener, because the destructor
    // still uses it.
    ofEvent<Record>& event;
};

/// Reads whether a video source's player is paused; the player is the
/// source's own, so this peeks through a derived class.
struct PlayerPeek : ofx::velmora::VideoSource {
    // Naming the member through the derived class passes the access check, yet the resulting
    // member pointer applies to a plain VideoSource, so no PlayerPeek object is ever made. The
    // returned pointer is borrowed from the source and is null when the source holds no player.
    static const ofVideoPlayer* of(ofx::velmora::VideoSource* source) {
        return (source->*(&PlayerPeek::videoPlayer)).get();
    }
};

// Runs without a window or setup(). With no preset, the getters answer 0 or -1, while calls that
// need an active preset's surfaces throw std::runtime_error.
TEST(FacadeWithoutSetup, StartsInPresentationModeAndCountsNeedAPreset) {
    velmora_test::TemporaryDataFolder data;
    ofxVelmora facade;
    EXPECT_EQ(facade.getMode(), Mode::Presentation);
    EXPECT_EQ(facade.getNumPresets(), 0u);
    EXPECT_EQ(facade.getActivePresetIndex(), -1);
    EXPECT_EQ(facade.getSelectedSurface(), -1);
    EXPECT_EQ(facade.getSelectedVertex(), -1);
    EXPECT_THROW(facade.getNumSurfaces(), std::runtime_error);
    EXPECT_THROW(facade.eraseSurface(0), std::runtime_error);
    EXPECT_THROW(facade.togglePauseForSurface(0), std::runtime_error);
}

/// A set-up facade in a window, in a data folder of its own.
class Facade : public velmora_test::GlWindowTest {
protected:
    // The order matters: the folder has to be usable and the media written before the facade's
    // setup() runs. A failed ASSERT leaves just the function it stands in, hence the
    // HasFatalFailure() checks after the base class and after prepareMedia(). The clock is pinned
    // at 0 so that elapsed time doesn't vary between runs.
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok());
        ofSetElapsedTimeOverride(0.0f);
        prepareMedia();
        if (HasFatalFailure()) return;
        facade = std::make_unique<ofxVelmora>();
        quietly([&] { facade->setup(); });
    }
    // The facade goes first, while the clock is still pinned and the data folder, a member
    // destroyed later, still exists.
    void TearDown() override {
        facade.reset();
        ofClearElapsedTimeOverride();
    }

    // Hook for derived fixtures. It runs once the data folder is known to be good and before the
    // facade exists; an ASSERT that fails inside it stops SetUp() as well.
    virtual void prepareMedia() {}

    // Runs the action with both streams captured, returns what went to stdout and leaves stderr in
    // `errors`, which the next call overwrites. Calls can't be nested, since GoogleTest allows one
    // capture per stream at a time. Results other than text come out through the lambda's
    // references.
    template <typename Action>
    std::string quietly(Action action) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        action();
        errors = testing::internal::GetCapturedStderr();
        return testing::internal::GetCapturedStdout();
    }

    velmora_test::TemporaryDataFolder data;
    std::unique_ptr<ofxVelmora> facade;
    std::string errors;
};

TEST_F(Facade, SetModeSwitchesAndUndoReturns) {
    // Presentation comes last so that the loop ends in the starting mode; the undo further down
    // then has a known mode to return to.
    const Mode modes[] = {Mode::TextureMapping, Mode::ProjectionMapping, Mode::SourceSelection,
                          Mode::Presentation};
    for (Mode m : modes) {
        SCOPED_TRACE(static_cast<int>(m));
        quietly([&] { facade->setMode(m); });
        EXPECT_EQ(facade->getMode(), m);
    }
    quietly([&] {
        facade->setMode(Mode::TextureMapping);
        facade->undo();
    });
    EXPECT_EQ(facade->getMode(), Mode::Presentation);
}

TEST_F(Facade, InvalidModeOnlyWarns) {
    quietly([&] { facade->setMode(Mode::TextureMapping); });
    const std::string out = quietly([&] { facade->setMode(static_cast<Mode>(7)); });
    // Compares the whole of stdout, so a further line printed for the rejected value would fail
    // the test too.
    EXPECT_EQ(out, "[warning] ofxVelmora::setMode: Please specify valid mode\n");
    EXPECT_EQ(facade->getMode(), Mode::TextureMapping);
    // Only the valid switch left an undo step.
    quietly([&] { facade->undo(); });
    EXPECT_EQ(facade->getMode(), Mode::Presentation);
    // The stack is now empty: the one valid switch was undone above, and an extra step from the
    // rejected value would have been found here instead of the notice.
    EXPECT_NE(quietly([&] { facade->undo(); }).find(notice("CmdManager", "Nothing to undo")), std::string::npos);
}

TEST_F(Facade, EraseSurfacePrintsItsLineAndRemovesOnlyExistingSurfaces) {
    quietly([&] {
        facade->createSurface(SurfaceType::Triangle);
        facade->createSurface(SurfaceType::Quad);
        facade->createSurface(SurfaceType::Circle);
    });
    ASSERT_EQ(facade->getNumSurfaces(), 3u);

    // The rows share one facade and run in order. The count in each line is the one before
    // erasing, so the valid index has to come last: it takes 3 surfaces down to 2, and a row after
    // it would print 2.
    const struct {
        int index;
        const char* line;
        unsigned int countAfter;
    } rows[] = {
        {-1, "numSurfaces: 3, i: -1\n", 3u},
        {3, "numSurfaces: 3, i: 3\n", 3u},
        {2, "numSurfaces: 3, i: 2\n", 2u},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        const std::string out = quietly([&] { facade->eraseSurface(row.index); });
        // Compares just the beginning of the output, which leaves room for whatever a real erase
        // prints after this line.
        EXPECT_EQ(out.substr(0, std::string(row.line).size()), row.line) << out;
        EXPECT_EQ(facade->getNumSurfaces(), row.countAfter);
    }
    // The last row's erase is the newest step, so a single undo takes the count from 2 back to 3.
    quietly([&] { facade->undo(); });
    EXPECT_EQ(facade->getNumSurfaces(), 3u);
}

TEST_F(Facade, ClonedAndErasedPresetsAreNotUndone) {
    // A new surface comes selected: the second one, so that selecting the
    // first is an undo step.
    quietly([&] {
        facade->createSurface(SurfaceType::Quad);
        facade->createSurface(SurfaceType::Quad);
        facade->selectSurface(0);
    });
    ASSERT_EQ(facade->getSelectedSurface(), 0);

    quietly([&] { facade->cloneActivePreset(); });
    // The clone becomes the active preset at index 1 with both surfaces copied, but without the
    // selection that was set on the original.
    EXPECT_EQ(facade->getSelectedSurface(), -1);
    EXPECT_EQ(facade->getNumPresets(), 2u);
    EXPECT_EQ(facade->getActivePresetIndex(), 1);
    EXPECT_EQ(facade->getNumSurfaces(), 2u);

    // The newest step on the stack is still selectSurface(0) from before the clone. Undo reverses
    // that one, and the preset count stays at 2.
    const std::string out = quietly([&] { facade->undo(); });
    EXPECT_NE(out.find(notice("SelSurfaceCmd", "undo")), std::string::npos) << out;
    EXPECT_EQ(facade->getNumPresets(), 2u);
}

TEST_F(Facade, ErasedPresetIsNotUndone) {
    // Empty presets: an erased preset's surfaces are never freed, by design.
    quietly([&] {
        facade->cloneActivePreset();
        facade->cloneActivePreset();
    });
    ASSERT_EQ(facade->getNumPresets(), 3u);
    ASSERT_EQ(facade->getActivePresetIndex(), 2);

    quietly([&] { facade->eraseActivePreset(); });
    EXPECT_EQ(facade->getNumPresets(), 2u);
    EXPECT_EQ(facade->getActivePresetIndex(), 1);
    // Neither the two clones nor the erase left a step, so undo finds an empty stack and the count
    // stays at 2.
    EXPECT_NE(quietly([&] { facade->undo(); }).find(notice("CmdManager", "Nothing to undo")), std::string::npos);
    EXPECT_EQ(facade->getNumPresets(), 2u);
}

// Surface 1 is selected when selectVertex(0, 2) runs, so the call first selects surface 0 and then
// vertex 2. The undos peel these off in reverse: the vertex first, then the surface.
TEST_F(Facade, SelectVertexIsTwoUndoSteps) {
    quietly([&] {
        facade->createSurface(SurfaceType::Quad);
        facade->createSurface(SurfaceType::Quad);
        facade->selectVertex(0, 2);
    });
    EXPECT_EQ(facade->getSelectedSurface(), 0);
    EXPECT_EQ(facade->getSelectedVertex(), 2);
    quietly([&] { facade->undo(); });
    EXPECT_EQ(facade->getSelectedSurface(), 0);
    EXPECT_NE(facade->getSelectedVertex(), 2);
    quietly([&] { facade->undo(); });
    EXPECT_EQ(facade->getSelectedSurface(), 1) << "the second surface was selected when it was made";
}

TEST_F(Facade, KeysAndShiftReachTheApplication) {
    const std::string out = quietly([&] { facade->keyPressed('s'); });
    // Counts the notice rather than searching for it, so a key that reached the application twice
    // would be caught.
    EXPECT_EQ(occurrences(out, notice("Application::saveProject", "Saving project...")), 1);

    // toggleShift() gives false after a press and true once a release has followed. Shift is
    // pressed again before the release, so the second reading follows a full press and release.
    facade->keyPressed(OF_KEY_SHIFT);
    EXPECT_FALSE(facade->toggleShift());
    facade->keyPressed(OF_KEY_SHIFT);
    facade->keyReleased(OF_KEY_SHIFT);
    EXPECT_TRUE(facade->toggleShift());
}

TEST_F(Facade, MouseRecordsCarryPositionButtonAndType) {
    quietly([&] { facade->setMode(Mode::ProjectionMapping); });

    {
        // Lives in a block of its own, so that it is unregistered before the handle part of the
        // test starts.
        Heard<GuiBackgroundEvent> background(Gui::instance()->backgroundPressedEvent);
        quietly([&] { facade->mousePressed(12, 34, 0); });
        ASSERT_EQ(background.records.size(), 1u);
        EXPECT_FLOAT_EQ(background.records[0].args.x, 12.0f);
        EXPECT_FLOAT_EQ(background.records[0].args.y, 34.0f);
        EXPECT_EQ(background.records[0].args.button, 0);
        EXPECT_EQ(background.records[0].args.type, ofMouseEventArgs::Pressed);
        // Ends the press, so that the later press on the handle starts from a released mouse.
        facade->mouseReleased(12, 34, 0);
    }

    // The scale handle sits on the selected quad's top-right corner (974, 50)
    // after an update, and reports its press, drag and release.
    quietly([&] {
        facade->createSurface(SurfaceType::Quad);
        facade->selectSurface(0);
        facade->update();
    });
    // Created after the quad has been set up and updated, so its records cover just the three
    // mouse calls below.
    Heard<GuiEvent> handle(Gui::instance()->guiEvent);
    quietly([&] {
        facade->mousePressed(974, 50, 0);
        // Uses button 2 and a position unlike the press, and the release differs again (1001, 31).
        // Each record must therefore carry the values of its own call, not ones remembered from
        // the press.
        facade->mouseDragged(1000, 30, 2);
        facade->mouseReleased(1001, 31, 0);
    });
    ASSERT_EQ(handle.records.size(), 3u);
    EXPECT_EQ(handle.records[0].args.type, ofMouseEventArgs::Pressed);
    EXPECT_EQ(handle.records[1].args.type, ofMouseEventArgs::Dragged);
    EXPECT_FLOAT_EQ(handle.records[1].args.x, 1000.0f);
    EXPECT_FLOAT_EQ(handle.records[1].args.y, 30.0f);
    EXPECT_EQ(handle.records[1].args.button, 2);
    EXPECT_EQ(handle.records[2].args.type, ofMouseEventArgs::Released);
    EXPECT_FLOAT_EQ(handle.records[2].args.x, 1001.0f);
}

TEST_F(Facade, LoadProjectReportsWhetherItLoaded) {
    quietly([&] { facade->createSurface(SurfaceType::Triangle); });
    // Starts as true so that the false expected below has to come from loadProject() itself.
    bool loaded = true;
    quietly([&] { loaded = facade->loadProject("nothere.xml"); });
    EXPECT_FALSE(loaded);
    EXPECT_NE(errors.find("[ error ] Application::loadXmlSettings(): nothere.xml does not exist"), std::string::npos)
        << errors;
    // A failed load leaves the current project alone: the triangle is still there.
    EXPECT_EQ(facade->getNumSurfaces(), 1u);

    ASSERT_TRUE(ofx::velmora::SettingsLoader::instance()->create("empty.xml"));
    // A successful load replaces the surfaces instead of adding to them, so the count drops from 1
    // to 0.
    quietly([&] { loaded = facade->loadProject("empty.xml"); });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(facade->getNumSurfaces(), 0u);
}

/// One local image and one local video on offer.
class FacadeWithMedia : public Facade {
protected:
    void prepareMedia() override {
        auto blue = [](int, int) { return velmora_test::Rgba{0, 0, 255, 255}; };
        ASSERT_FALSE(velmora_test::writePng(data.subfolder("sources/images"), "picture.png", 16, 16, blue).empty());
        std::string error;
        // An empty return value means the clip could not be written; the reason is then in
        // `error`.
        ASSERT_FALSE(velmora_test::writeLocalClip(data, "clip.ogv", velmora_test::ClipFormat::TheoraOgv, error).empty())
            << error;
    }
};

TEST_F(FacadeWithMedia, TogglePauseForSurfaceActsOnVideosOnlyAndIsNoCommand) {
    // setImageSource() and setVideoSource() act on the selected surface, so each is preceded by
    // its selection: surface 0 gets the picture, surface 1 the clip.
    quietly([&] {
        facade->createSurface(SurfaceType::Quad);
        facade->createSurface(SurfaceType::Quad);
        facade->selectSurface(0);
        facade->setImageSource("picture");
        facade->selectSurface(1);
        facade->setVideoSource("clip", true);
    });
    ofx::velmora::MediaServer* media = Gui::instance()->getSourcesEditorWidget()->getMediaServer();
    ASSERT_NE(media, nullptr);
    ASSERT_EQ(media->getVideoPaths().size(), 1u);
    // The server hands out sources by their base type; the cast gives null if the path belongs to
    // something other than a video.
    auto* video = dynamic_cast<ofx::velmora::VideoSource*>(media->getSourceByPath(media->getVideoPaths()[0]));
    ASSERT_NE(video, nullptr);
    ASSERT_NE(PlayerPeek::of(video), nullptr);
    ASSERT_FALSE(PlayerPeek::of(video)->isPaused());

    quietly([&] { facade->togglePauseForSurface(0); });
    EXPECT_FALSE(PlayerPeek::of(video)->isPaused()) << "an image surface leaves the video alone";

    quietly([&] { facade->togglePauseForSurface(1); });
    EXPECT_TRUE(PlayerPeek::of(video)->isPaused());
    EXPECT_EQ(facade->getSelectedSurface(), 1);
    quietly([&] { facade->togglePauseForSurface(1); });
    EXPECT_FALSE(PlayerPeek::of(video)->isPaused());

    // Two surfaces give the valid indices 0 and 1. With a preset present, a bad index throws
    // std::out_of_range, not the std::runtime_error seen without setup.
    EXPECT_THROW(facade->togglePauseForSurface(2), std::out_of_range);

    // The pauses left no undo step: the next undo is the video assignment.
    const std::string out = quietly([&] { facade->undo(); });
    EXPECT_NE(out.find(notice("SetVideoSourceCmd", "undo")), std::string::npos) << out;
}

// --- The whole program ---------------------------------------------------------------------

/// A host application like the real one, driven by a script of frames: it
/// feeds keys and clicks through the platform's input events and ends the run.
class ScriptedHost : public ofBaseApp {
public:
    void setup() override {
        ofBackground(0, 255);
        facade.setup();
    }
    // The facade updates before the scripted input is sent, so input of frame n is first drawn in
    // frame n and first updated in frame n + 1. The click comes in frame 2, the key in frame 3,
    // the readings in frame 5 and the exit in frame 6.
    void update() override {
        facade.update();
        ++frame;
        if (frame == 2) {
            // A click in presentation mode enters projection mapping mode.
            ofMouseEventArgs press(ofMouseEventArgs::Pressed, 5.0f, 700.0f, 0);
            // Goes through the platform's event, which calls this host's mousePressed() and from
            // there the facade, so the forwarding is tested as well.
            ofNotifyEvent(ofEvents().mousePressed, press);
            ofMouseEventArgs release(ofMouseEventArgs::Released, 5.0f, 700.0f, 0);
            ofNotifyEvent(ofEvents().mouseReleased, release);
        } else if (frame == 3) {
            ofKeyEventArgs key;
            key.key = 't';
            ofNotifyEvent(ofEvents().keyPressed, key);
            // The copy keeps the key 't'; just the type changes, since a default ofKeyEventArgs is
            // a press.
            ofKeyEventArgs up = key;
            up.type = ofKeyEventArgs::Released;
            ofNotifyEvent(ofEvents().keyReleased, up);
        } else if (frame == 6) {
            ofExit(0);
        }
    }
    void draw() override {
        facade.draw();
        // Frame 5 leaves one full update and draw after the key press, and comes before the exit
        // in frame 6. The pixel has to be read after facade.draw(), or it would miss this frame's
        // picture.
        if (frame == 5) {
            modeAtFrame5 = facade.getMode();
            surfacesAtFrame5 = facade.getNumSurfaces();
            centre = velmora_test::readPixel(512, 400);
        }
    }
    void keyPressed(int key) override { facade.keyPressed(key); }
    void keyReleased(int key) override { facade.keyReleased(key); }
    void mousePressed(int x, int y, int button) override { facade.mousePressed(x, y, button); }
    void mouseReleased(int x, int y, int button) override { facade.mouseReleased(x, y, button); }
    void mouseDragged(int x, int y, int button) override { facade.mouseDragged(x, y, button); }

    ofxVelmora facade;
    int frame = 0;
    // Read by the test after the run, when the host has been destroyed.
    static Mode modeAtFrame5;
    static unsigned int surfacesAtFrame5;
    static glm::u8vec4 centre;
};

// The starting values are ones the test rejects (presentation mode, no surfaces, black), so a run
// that ends before frame 5 can't pass by accident.
Mode ScriptedHost::modeAtFrame5 = Mode::Presentation;
unsigned int ScriptedHost::surfacesAtFrame5 = 0;
glm::u8vec4 ScriptedHost::centre = glm::u8vec4(0, 0, 0, 0);

TEST(WholeProgram, RunsInAWindowWithInputAndEndsCleanly) {
    velmora_test::TemporaryDataFolder data;
    ASSERT_TRUE(data.ok());
    if (!velmora_test::ensureWindow()) {
        FAIL() << "No OpenGL window could be opened (is DISPLAY set? run the tests through scripts/with-display).";
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = ofRunApp(new ScriptedHost());
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 0);
    // The data folder starts without a project, so setup reports the missing file and then writes
    // a default one, which the next check looks for.
    EXPECT_NE(err.find("ofxvelmora.xml does not exist"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(data.path() + "ofxvelmora.xml")) << "the default project was written";
    EXPECT_EQ(ScriptedHost::modeAtFrame5, Mode::ProjectionMapping);
    EXPECT_EQ(ScriptedHost::surfacesAtFrame5, 1u) << "'t' added a triangle";
    // The background is black, so one channel above 8 is enough to show that something was drawn
    // there; the exact shade of the checkerboard doesn't matter.
    EXPECT_TRUE(ScriptedHost::centre.r > 8 || ScriptedHost::centre.g > 8 || ScriptedHost::centre.b > 8)
        << "the triangle's checkerboard is drawn";
}

} // namespace
