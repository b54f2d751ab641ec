#include "Application.h"

#include <cstdlib>
#include <stdexcept>

#include "ofAppRunner.h"
#include "ofAtomicFileWriter.h"
#include "ofEvent.h"
#include "ofFile.h"
#include "ofFilePath.h"
#include "ofLog.h"
#include "ofTime.h"

#include "ApplicationBaseMode.h"
#include "PresentationMode.h"
#include "ProjectionMappingMode.h"
#include "SourceSelectionMode.h"
#include "TextureMappingMode.h"
#include "commands/ClearSurfacesCmd.h"
#include "commands/SetApplicationModeCmd.h"
#include "gui/Gui.h"
#include "project/SettingsLoader.h"

namespace ofx {
namespace velmora {

namespace {

// Names the start-up project only. Later saves ask the settings loader for its last loaded file,
// so they follow any other project loaded in the meantime.
const char* const projectFileName = "ofxvelmora.xml";
// Shared by the subscriptions and their removal, because a listener is found again by its object,
// method and priority together.
const int guiListenerPriority = 200;

} // namespace

Application::Application()
    : state(nullptr),
      shiftKeyDown(false),
      drawGui(true),
      lastSaveTime(0.0f),
      autosaveInterval(60.0f),
      typedKeys("") {
    initialise();
}

Application::Application(const MediaServer::ExternalFolders& folders)
    : state(nullptr),
      mediaServer(folders),
      shiftKeyDown(false),
      drawGui(true),
      lastSaveTime(0.0f),
      autosaveInterval(60.0f),
      typedKeys("") {
    initialise();
}

void Application::initialise() {
    surfaceManager.setMediaServer(&mediaServer);
    // Set directly rather than through a command, so the undo history starts empty. It also comes
    // before the subscriptions below, because the handlers use `state` without a null check.
    setState(PresentationMode::instance());
    ofHideCursor();

    Gui* gui = Gui::instance();
    ofAddListener(gui->jointPressedEvent, this, &Application::onJointPressed, guiListenerPriority);
    ofAddListener(gui->surfacePressedEvent, this, &Application::onSurfacePressed, guiListenerPriority);
    ofAddListener(gui->backgroundPressedEvent, this, &Application::onBackgroundPressed, guiListenerPriority);
    ofAddListener(gui->guiEvent, this, &Application::onGuiEvent, guiListenerPriority);

    lastSaveTime = 0.0f;
    autosaveInterval = 60.0f;
    drawGui = true;
    shiftKeyDown = false;
}

Application::~Application() {
    // The hub and its widgets outlive every application. Leaving them bound to
    // this one's surface manager and surfaces would leave dangling listeners
    // and joints for a host that builds another application in the same
    // process, so they are let go here; in the host application this runs
    // after the main loop, when nothing is notified any more.
    Gui* gui = Gui::instance();
    // The destructor body runs before the members are destroyed, so the surface manager and the
    // media server still exist while the hub and its widgets let go of them.
    ofRemoveListener(gui->jointPressedEvent, this, &Application::onJointPressed, guiListenerPriority);
    ofRemoveListener(gui->surfacePressedEvent, this, &Application::onSurfacePressed, guiListenerPriority);
    ofRemoveListener(gui->backgroundPressedEvent, this, &Application::onBackgroundPressed, guiListenerPriority);
    ofRemoveListener(gui->guiEvent, this, &Application::onGuiEvent, guiListenerPriority);
    gui->getProjectionEditorWidget()->setSurfaceManager(nullptr);
    gui->getTextureEditorWidget()->clear();
    gui->getSourcesEditorWidget()->detachMediaServer();
}

// --- Lifecycle ---------------------------------------------------------------------

void Application::setup() {
    mediaServer.setup();
    // A save killed mid-way leaves its temporary file beside the project, and
    // nothing else would ever remove it.
    for (const std::string& leftover : ofAtomicFileWriter::removeLeftovers(ofToDataPath(projectFileName, true))) {
        ofLogNotice("Application::setup") << "Removed " << leftover << ", left by a save that was cut short";
    }

    if (!loadXmlSettings(projectFileName)) {
        // A project that exists but does not load is the user's work: it is
        // never overwritten by the default.
        if (ofFile::doesFileExist(projectFileName, true)) {
            throw std::runtime_error("ofxVelmora: Failed to load settings.");
        }
        if (!SettingsLoader::instance()->create(projectFileName)) {
            throw std::runtime_error("ofxVelmora: Failed to create default settings file.");
        }
        if (!loadXmlSettings(projectFileName)) {
            throw std::runtime_error("ofxVelmora: Failed to load settings.");
        }
    }

    PresentationMode::instance()->setup(this);
    TextureMappingMode::instance()->setup(this);
    ProjectionMappingMode::instance()->setup(this);
    SourceSelectionMode::instance()->setup(this);

    Gui::instance()->getScaleWidget()->setSurfaceManager(&surfaceManager);
}

void Application::update() {
    mediaServer.update();
    state->update(this);

    if (state != PresentationMode::instance()) {
        const float now = ofGetElapsedTimef();
        // The comparison is strict and the clock starts at 0. If editing is first entered after
        // 300 s of presentation, 300 - 0 > 60 holds and the project is saved on that update; the
        // next autosave then comes after 360 s.
        if (now - lastSaveTime > autosaveInterval) {
            saveProject();
            // Stored whatever the outcome, so a failing save is retried one
            // interval later rather than on every frame.
            lastSaveTime = now;
        }
    }
}

void Application::draw() {
    mediaServer.draw();
    if (drawGui) {
        state->draw(this);
    } else {
        // Only the drawing changes here. `state` keeps its mode, so updates, input and autosave
        // carry on as if the GUI were shown.
        PresentationMode::instance()->draw(this);
    }
    info.draw();
}

// --- Input and routing ----------------------------------------------------------------

void Application::onKeyPressed(ofKeyEventArgs& args) {
    // A key acts on a finished drag: what its release records is recorded
    // first, and the drag goes no further. The shift keys change no step.
    if (args.key != OF_KEY_SHIFT && args.key != OF_KEY_LEFT_SHIFT && args.key != OF_KEY_RIGHT_SHIFT) {
        state->finishPress(this);
    }
    if (handleTypedWord(args)) return;
    if (handleGlobalKey(args.key)) return;
    state->onKeyPressed(this, args);
}

bool Application::handleTypedWord(const ofKeyEventArgs& args) {
    // Only characters make words. Modifier and special keys have codes above
    // the character range whose low byte would alias a letter (right alt is
    // 0xE65: 'e'), so they are left out; a character outside ASCII still
    // breaks a word, as a placeholder no word holds.
    if (args.key >= 0x20 && args.key < 0x7F) {
        typedKeys += static_cast<char>(args.key);
    } else if (args.codepoint >= 0x80 && static_cast<int>(args.codepoint) == args.key) {
        typedKeys += '\0';
    } else {
        return false;
    }
    if (typedKeys.size() < 3) return false;
    if (typedKeys.size() > 3) typedKeys.erase(0, typedKeys.size() - 3);

    if (typedKeys == "new") {
        // The surface count of the active preset; 0 (nothing to clear) when a
        // loaded project left no active preset.
        if (surfaceManager.size() != 0) cmdManager.exec(new ClearSurfacesCmd(&surfaceManager));
        return true;
    }
    if (typedKeys == "rbt") {
        reboot();
        return true;
    }
    if (typedKeys == "sdn") {
        shutdown();
        return true;
    }
    if (typedKeys == "ext") {
        std::exit(0);
    }
    return false;
}

bool Application::handleGlobalKey(int key) {
    switch (key) {
    case 'z':
        undo();
        return true;
    case 's':
        saveProject();
        return true;
    case 'i':
        toggleInfo();
        return true;
    case 'f':
        setNextPreset();
        return true;
    case 'F':
        setFullscreenSurface();
        return true;
    case '1':
        setPresentationMode();
        return true;
    case '2':
        setTextureMode();
        return true;
    case '3':
        setProjectionMode();
        return true;
    case '4':
        setSourceMode();
        return true;
    case OF_KEY_SHIFT:
        shiftKeyDown = true;
        return true;
    case '/':
        toggleShift();
        return true;
    default:
        return false;
    }
}

void Application::onKeyReleased(ofKeyEventArgs& args) {
    // Releasing shift also clears a flag that was switched on with '/'. After '/', pressing and
    // releasing shift leaves it off.
    if (args.key == OF_KEY_SHIFT) shiftKeyDown = false;
}

void Application::onMousePressed(ofMouseEventArgs& args) { state->onMousePressed(this, args); }
void Application::onMouseReleased(ofMouseEventArgs& args) { state->onMouseReleased(this, args); }
void Application::onMouseDragged(ofMouseEventArgs& args) { state->onMouseDragged(this, args); }
// The hub stays bound to the application while modes change, and `state` is read on each event, so
// a mode switch needs no new subscription.
void Application::onJointPressed(GuiJointEvent& event) { state->onJointPressed(this, event); }
void Application::onSurfacePressed(GuiSurfaceEvent& event) { state->onSurfacePressed(this, event); }
void Application::onBackgroundPressed(GuiBackgroundEvent& event) { state->onBackgroundPressed(this, event); }
void Application::onGuiEvent(GuiEvent& event) { state->onGuiEvent(this, event); }

// --- State and accessors ------------------------------------------------------------------

ApplicationBaseMode* Application::getState() { return state; }
void Application::setState(ApplicationBaseMode* mode) { state = mode; }
bool Application::isShiftKeyDown() { return shiftKeyDown; }

bool Application::toggleShift() {
    shiftKeyDown = !shiftKeyDown;
    return shiftKeyDown;
}

CmdManager* Application::getCmdManager() { return &cmdManager; }
MediaServer* Application::getMediaServer() { return &mediaServer; }
SurfaceManager* Application::getSurfaceManager() { return &surfaceManager; }

// --- Modes, project, overlay and media --------------------------------------------------------

void Application::setPresentationMode() {
    cmdManager.exec(new SetApplicationModeCmd(this, PresentationMode::instance()));
}

void Application::setTextureMode() {
    // There is no test for the mode already being current, so pressing '2' twice executes two
    // commands and takes two undos.
    cmdManager.exec(new SetApplicationModeCmd(this, TextureMappingMode::instance()));
}

void Application::setProjectionMode() {
    cmdManager.exec(new SetApplicationModeCmd(this, ProjectionMappingMode::instance()));
}

void Application::setSourceMode() {
    cmdManager.exec(new SetApplicationModeCmd(this, SourceSelectionMode::instance()));
}

void Application::undo() { cmdManager.undo(); }

void Application::saveProject() {
    ofLogNotice("Application::saveProject") << "Saving project...";
    surfaceManager.saveXmlSettings(SettingsLoader::instance()->getLastLoadedFilename());
}

bool Application::loadXmlSettings(std::string path) {
    if (!ofFile::doesFileExist(path, true)) {
        ofLogError("Application::loadXmlSettings()") << path << " does not exist";
        return false;
    }
    if (!surfaceManager.loadXmlSettings(path)) {
        ofLogError("Application::loadXmlSettings()") << "Failed to load " << path << "\n";
        return false;
    }
    // The loaded project is another document: no step of the old one can be
    // undone on it, and a press held over the load ends unrecorded (what it
    // pointed to is gone; every widget let go of it during the load).
    state->cancelPress(this);
    cmdManager.clear();
    return true;
}

void Application::reboot() { ofLogNotice("Application::reboot()") << "Supported only on the embedded target"; }

void Application::shutdown() { ofLogNotice("Application::shutdown()") << "Supported only on the embedded target"; }

void Application::setInfoText(std::string text) { info.setText(text); }

void Application::toggleInfo() { info.toggle(); }

void Application::setDrawGui(bool draw) {
    drawGui = draw;
    if (!draw) ofHideCursor();
}

void Application::toggleLayerPanel() {
    // Modes are singletons, so comparing pointers is enough to tell which one is current.
    if (state == ProjectionMappingMode::instance()) ProjectionMappingMode::instance()->toggleLayerPanel();
}

void Application::addFboSource(FboSource& source) { mediaServer.addFboSource(source); }
void Application::addFboSource(FboSource* source) { mediaServer.addFboSource(source); }

// Restart, pause and resume bypass `cmdManager`, so they leave no undo step.
void Application::restart() { mediaServer.restart(); }
void Application::pause() { mediaServer.pause(); }
void Application::resume() { mediaServer.resume(); }

} // namespace velmora
} // namespace ofx
