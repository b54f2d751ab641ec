#pragma once

#include <string>

#include "ofKeyEventArgs.h"
#include "ofMouseEventArgs.h"

#include "application/Info.h"
#include "commands/CmdManager.h"
#include "geometry/Vec2.h"
#include "geometry/Vec3.h"
#include "gui/GuiBackgroundEvent.h"
#include "gui/GuiEvent.h"
#include "gui/GuiJointEvent.h"
#include "gui/GuiSurfaceEvent.h"
#include "media/MediaServer.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceType.h"

namespace ofx {
namespace velmora {

class ApplicationBaseMode;
class FboSource;

/// The editor's core: owns the undo manager, the media server, the surface
/// manager and the help overlay, and holds the current mode.
///
/// It runs the per-frame update (with autosave while editing) and draw, loads
/// and saves the project file "ofxvelmora.xml", turns key presses into typed
/// words, global bindings or mode keys, routes mouse input and the Gui hub's
/// reports to the current mode, and offers the editing operations that the
/// facade, the keys, the modes and the mode and preset commands call. Every
/// editing action made through it is one command executed through its
/// `CmdManager`, so one undo step.
///
/// The four modes and the Gui hub are process-wide singletons that the
/// application only points to or listens to; its four Gui subscriptions
/// (priority 200) are never removed, so an application must not be destroyed
/// while the hub can still notify (the host destroys it after the main loop).
/// Main thread only; construction, `setup`, `draw` and anything that makes,
/// draws or deletes surfaces need the window's GL context.
class Application {
public:
    /// Builds the command manager, the media server (which lists the media
    /// folders and copies boot and USB media), the surface manager (given the
    /// media server) and the hidden help overlay; enters presentation mode,
    /// hides the cursor and subscribes to the Gui hub's joint-pressed,
    /// surface-pressed, background-pressed and gui events (priority 200).
    Application();
    /// The same, with the media server looking for boot and USB media in other
    /// folders than the application's; for tests.
    explicit Application(const MediaServer::ExternalFolders& folders);
    ~Application();

    // The members hold each other's addresses; one application per facade.
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // --- Lifecycle, input and routing --------------------------------------------

    /// Start-up, once: sets the media server up, removes the temporary files
    /// that saves of "ofxvelmora.xml" cut short left beside it (a notice
    /// each), and loads "ofxvelmora.xml".
    /// Only when that file does not exist in the data folder, writes the
    /// default project (one empty preset) and loads it. Throws
    /// std::runtime_error "ofxVelmora: Failed to create default settings
    /// file." when the default cannot be written and "ofxVelmora: Failed to
    /// load settings." when a project cannot be loaded; an existing project
    /// that fails to load is left untouched. Then sets up the four modes
    /// (presentation, texture mapping, projection mapping, source selection)
    /// and gives the scale widget the surface manager.
    void setup();
    /// Once per frame: generated sources, the current mode's update, then,
    /// outside presentation mode, the project is saved when more than the
    /// autosave interval (60 s) has passed since the previous autosave.
    void update();
    /// Once per frame after `update`: generated sources into their frame
    /// buffers, the current mode (presentation mode while the editing GUI is
    /// off), then the help overlay on top.
    void draw();

    /// A key press: typed words ("new", "rbt", "sdn", "ext"), then the global
    /// keys ('z', 's', 'i', 'f', 'F', '1' to '4', shift, '/'), else the
    /// current mode's `onKeyPressed`. "ext" ends the process with status 0.
    /// Any key but shift first ends a drag in progress as its release would
    /// (`ApplicationBaseMode::finishPress`).
    void onKeyPressed(ofKeyEventArgs& args);
    /// A key release: the shift key (code 1) clears the shift flag; others nothing.
    void onKeyReleased(ofKeyEventArgs& args);
    /// Passes the press to the current mode.
    void onMousePressed(ofMouseEventArgs& args);
    /// Passes the release to the current mode.
    void onMouseReleased(ofMouseEventArgs& args);
    /// Passes the drag to the current mode.
    void onMouseDragged(ofMouseEventArgs& args);
    /// Listener of `Gui::jointPressedEvent`: passes it to the current mode.
    void onJointPressed(GuiJointEvent& event);
    /// Listener of `Gui::surfacePressedEvent`: passes it to the current mode.
    void onSurfacePressed(GuiSurfaceEvent& event);
    /// Listener of `Gui::backgroundPressedEvent`: passes it to the current mode.
    void onBackgroundPressed(GuiBackgroundEvent& event);
    /// Listener of `Gui::guiEvent`: passes it to the current mode.
    void onGuiEvent(GuiEvent& event);

    // --- State and accessors --------------------------------------------------------

    /// The current mode (a singleton, not owned; never null).
    ApplicationBaseMode* getState();
    /// Stores `mode` as the current mode and does nothing else; the rest of a
    /// switch is `SetApplicationModeCmd`'s.
    void setState(ApplicationBaseMode* mode);
    /// The shift flag: the modes move in 10-pixel instead of 1-pixel steps.
    bool isShiftKeyDown();
    /// Flips the shift flag and returns the new value.
    bool toggleShift();
    /// The undo manager (owned by the application).
    CmdManager* getCmdManager();
    /// The media server (owned by the application).
    MediaServer* getMediaServer();
    /// The surface manager (owned by the application).
    SurfaceManager* getSurfaceManager();

    // --- Modes, project, overlay and media --------------------------------------------

    /// Executes `SetApplicationModeCmd` to presentation mode (one undo step,
    /// whatever the current mode).
    void setPresentationMode();
    /// The same to texture mapping mode.
    void setTextureMode();
    /// The same to projection mapping mode.
    void setProjectionMode();
    /// The same to source selection mode.
    void setSourceMode();
    /// Undoes the most recent command.
    void undo();
    /// Logs the notice "Saving project..." (module "Application::saveProject")
    /// and saves to the file the settings loader loaded last; a failed save is
    /// logged by the surface manager and leaves the old file intact. Does not
    /// move the autosave clock.
    void saveProject();
    /// Loads the project `path` (relative to the data folder). A missing file
    /// logs "<path> does not exist" and a failed load "Failed to load <path>",
    /// both as errors under "Application::loadXmlSettings()", and returns
    /// false; the composition shown then stays (missing file) or is what the
    /// loader left (it changes nothing on a file it cannot read).
    /// A load that succeeds empties the undo history (its commands are
    /// deleted without being undone) and ends a held press unrecorded, as a
    /// mode switch does.
    bool loadXmlSettings(std::string path);
    /// Logs the notice "Supported only on the embedded target"
    /// (module "Application::reboot()"); nothing else.
    void reboot();
    /// Logs the notice "Supported only on the embedded target"
    /// (module "Application::shutdown()"); nothing else.
    void shutdown();
    /// Replaces the help overlay's text; its visibility stays.
    void setInfoText(std::string text);
    /// Shows or hides the help overlay.
    void toggleInfo();
    /// False draws presentation mode instead of the current mode (and hides
    /// the cursor); true draws the current mode again (the cursor stays as it is).
    void setDrawGui(bool draw);
    /// Shows or hides projection mapping mode's layer panel; nothing in other modes.
    void toggleLayerPanel();
    /// Registers a host's generated source with the media server (the host
    /// keeps owning it and keeps it alive while the application runs).
    void addFboSource(FboSource& source);
    /// The same; `source` must not be null.
    void addFboSource(FboSource* source);
    /// Restarts every loaded video.
    void restart();
    /// Pauses every loaded video.
    void pause();
    /// Resumes every loaded video.
    void resume();

    // --- Editing operations ---------------------------------------------------------
    //
    // Each looks at the selection, the mode or the surface kind, and only when
    // the action applies executes one command (one undo step); otherwise it
    // does nothing, silently. They are defined in ApplicationEditing.cpp.

    /// Adds a surface of `type` with its default placement (`AddSurfaceCmd`).
    void createSurface(SurfaceType type);
    /// Removes surface `i` of the active preset when it exists (`RmSurfaceCmd`).
    void eraseSurface(int i);
    /// Copies the selected surface (`DuplicateSurfaceCmd`).
    void duplicateSurface();
    /// Makes the selected surface fill the window (`FullscreenSurfaceCmd`).
    void setFullscreenSurface();
    /// Switches perspective warping of a selected quad (`TogglePerspectiveCmd`).
    void togglePerspective();
    /// Moves the selected surface one layer up unless it is on top (`MvLayerUpCmd`).
    void moveLayerUp();
    /// Moves the selected surface one layer down unless it is at the bottom (`MvLayerDnCmd`).
    void moveLayerDown();
    /// Scale of the selected surface + 0.2 (`ScaleSurfaceFromToCmd`).
    void scaleUp();
    /// Scale of the selected surface - 0.2 while it is above 0.21.
    void scaleDown();
    /// One row more on a selected grid warp surface (`AddGridRowCmd`).
    void addGridRow();
    /// One column more on a selected grid warp surface (`AddGridColCmd`).
    void addGridColumn();
    /// One row fewer on a selected grid warp surface with more than one (`RmGridRowCmd`).
    void removeGridRow();
    /// One column fewer on a selected grid warp surface with more than one (`RmGridColCmd`).
    void removeGridColumn();

    /// Selects surface `i` unless it is selected already (`SelSurfaceCmd`);
    /// throws as `SurfaceManager::getSurface` does for a bad index.
    void selectSurface(int i);
    /// Selects the next surface (`SelNextSurfaceCmd`).
    void selectNextSurface();
    /// Selects the previous surface (`SelPrevSurfaceCmd`).
    void selectPrevSurface();
    /// Clears the surface selection (`DeselectSurfaceCmd`).
    void deselect();
    /// Selects the next vertex of the selected surface (`SelNextVertexCmd`).
    void selectNextVertex();
    /// Selects the previous vertex of the selected surface (`SelPrevVertexCmd`).
    void selectPrevVertex();
    /// Selects `surface` and then its vertex `vertex`: two commands, two undo steps.
    void selectVertex(int surface, int vertex);
    /// Selects the next texture coordinate in the texture editor (`SelNextTexCoordCmd`).
    void selectNextTexCoord();
    /// Selects the previous texture coordinate (`SelPrevTexCoordCmd`).
    void selectPrevTexCoord();

    /// In projection mapping mode moves the selected vertex, else surface, else
    /// all surfaces (`MvSelectionCmd`); in texture mapping mode moves the
    /// selected texture coordinate by (x, y).
    void moveSelection(Vec3 by);
    /// Moves texture coordinate `i` by `by` texture pixels (`MvTexCoordCmd`);
    /// with `i` < 0 all of them (`MvAllTexCoordsCmd`).
    void moveTexCoord(int i, Vec2 by);

    /// Switches to preset `i` (`SetPresetCmd`).
    void setPreset(unsigned int i);
    /// Switches to the next preset, after the last the first; nothing with one.
    void setNextPreset();
    /// Pauses or resumes the selected surface's video (`ToggleAnimatedSourceCmd`).
    void togglePause();
    /// Gives the selected surface the next source (`SetNextSourceCmd`); with
    /// nothing selected, selects the next surface instead; on an empty preset
    /// nothing.
    void setNextSource();
    /// Gives the selected surface the generated source `name`; with nothing
    /// selected, selects the next surface instead; on an empty preset nothing.
    void setFboSource(std::string name);
    /// Gives the selected surface the first local video whose file name
    /// contains `name`, looping or not.
    void setVideoSource(std::string name, bool loop);
    /// Gives the selected surface the first local image whose file name
    /// contains `name`.
    void setImageSource(std::string name);

private:
    /// Construction after the members: media server to the surface manager,
    /// presentation mode, cursor, Gui subscriptions, autosave clock.
    void initialise();
    /// Stage 1 of a key press: appends a character key to the typed words and
    /// runs a completed word; true when a word ended the key's handling.
    /// Modifier and special keys (codes outside printable ASCII that carry no
    /// character) neither enter nor break a word.
    bool handleTypedWord(const ofKeyEventArgs& args);
    /// Stage 2: the global bindings; true when the key was one of them.
    bool handleGlobalKey(int key);
    /// What the source operations do with nothing selected: select the next
    /// surface (`SelNextSurfaceCmd`); nothing on an empty preset.
    void selectNextSurfaceInstead();

    ApplicationBaseMode* state;
    CmdManager cmdManager;
    MediaServer mediaServer;
    SurfaceManager surfaceManager;
    Info info;
    bool shiftKeyDown;
    bool drawGui;
    /// Platform elapsed time, in seconds, of the last autosave (0 at start).
    float lastSaveTime;
    /// Seconds between autosaves.
    float autosaveInterval;
    /// The last characters typed, at most three (a non-ASCII one as '\0').
    std::string typedKeys;
};

} // namespace velmora
} // namespace ofx
