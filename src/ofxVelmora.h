#pragma once

#include <string>

#include "application/Application.h"
#include "geometry/Vec3.h"
#include "surfaces/SurfaceType.h"

namespace ofx {
namespace velmora {

class FboSource;

/// The facade's names for the four modes, used by `ofxVelmora::setMode` and
/// `ofxVelmora::getMode`.
enum Mode : int {
    Presentation = 0,      ///< only the mapped output
    TextureMapping = 1,    ///< choose the part of the media each surface shows
    ProjectionMapping = 2, ///< create, place, warp, scale and layer surfaces
    SourceSelection = 3    ///< assign a source to the selected surface
};

} // namespace velmora
} // namespace ofx

/// The one type a host program needs to embed the projection-mapping editor.
///
/// It owns one `ofx::velmora::Application` and turns every call into a call on
/// it; most operations are one-to-one forwards (see `Application` for what
/// each does), a few have logic of their own, noted below. A host constructs
/// it (inside a GL context: the application builds textures), calls `setup`
/// once, then `update` and `draw` once per frame, and forwards its key and
/// mouse callbacks the way `ofApp` does. The editing operations are undoable
/// commands; preset cloning and erasing and `togglePauseForSurface` act
/// directly and are not. Main thread only.
///
/// The project lives in the data folder (by default `data/` beside the
/// executable; `ofSetDataPathRoot` moves it): `ofxvelmora.xml` and the media
/// folders `sources/images/` and `sources/videos/`. The host owns the facade
/// and its generated sources; the facade owns everything else, and leaves
/// nothing behind in process-wide state that would outlive it, so it may be
/// held in a global (destroyed after `main` returns) as well as in the app.
class ofxVelmora {
public:
    /// Makes the data folder and its media folders where missing (an error
    /// line for one that cannot be made), then constructs the application
    /// (media folders listed, presentation mode, cursor hidden).
    ofxVelmora();
    ~ofxVelmora();

    ofxVelmora(const ofxVelmora&) = delete;
    ofxVelmora& operator=(const ofxVelmora&) = delete;

    /// Loads the project or writes the default one; passes on the
    /// std::runtime_error the application throws when neither works.
    void setup();
    /// One frame's update (with autosave while editing).
    void update();
    /// One frame's drawing. Needs the GL context.
    void draw();

    /// A key press with the platform's key code.
    void keyPressed(int key);
    /// A key release with the platform's key code.
    void keyReleased(int key);
    /// A mouse press at (x, y) window pixels.
    void mousePressed(int x, int y, int button);
    /// A mouse release at (x, y).
    void mouseReleased(int x, int y, int button);
    /// A mouse drag at (x, y).
    void mouseDragged(int x, int y, int button);

    /// Registers a host's generated source (the host keeps owning it and keeps
    /// it alive while the editor runs). A duplicate name ends the process.
    /// Register every source before `setup`: the project is loaded there, and
    /// a surface whose saved source is not registered by then keeps the
    /// default source, so the next save drops the assignment.
    void registerFboSource(ofx::velmora::FboSource& source);
    /// The same; `source` must not be null.
    void registerFboSource(ofx::velmora::FboSource* source);

    /// Switches to preset `i` (undoable).
    void setPreset(unsigned int i);
    /// Switches to the next preset (undoable); nothing with only one.
    void setNextPreset();
    /// Deselects, then appends a copy of the active preset and makes it
    /// active. Not undoable.
    void cloneActivePreset();
    /// Deselects, then erases the active preset (one always remains). Not undoable.
    void eraseActivePreset();
    /// Number of presets.
    unsigned int getNumPresets();
    /// Index of the active preset; -1 when none.
    int getActivePresetIndex();
    /// Number of surfaces in the active preset; throws std::runtime_error without one.
    unsigned int getNumSurfaces();
    /// Index of the selected surface; -1 when none.
    int getSelectedSurface();
    /// Index of the selected vertex; -1 when none.
    int getSelectedVertex();

    /// Adds a surface of `type` with its default placement.
    void createSurface(ofx::velmora::SurfaceType type);
    /// Prints "numSurfaces: <count>, i: <i>" to standard output, then removes
    /// surface `i` (undoable) when 0 <= i < count; otherwise nothing more.
    /// Throws std::runtime_error without an active preset.
    void eraseSurface(int i);
    /// Copies the selected surface 10 pixels right and down.
    void duplicateSurface();
    /// Selects surface `i`; throws std::runtime_error for a bad index.
    void selectSurface(int i);
    /// Selects the next surface.
    void selectNextSurface();
    /// Selects the previous surface.
    void selectPrevSurface();
    /// Clears the surface selection.
    void deselect();
    /// Switches perspective warping of the selected quad.
    void togglePerspective();
    /// Moves the selected surface one layer up.
    void moveLayerUp();
    /// Moves the selected surface one layer down.
    void moveLayerDown();
    /// Scales the selected surface up by 0.2.
    void scaleUp();
    /// Scales the selected surface down by 0.2 while it stays above 0.21.
    void scaleDown();
    /// Moves the selection by `by` (projection and texture mapping modes only).
    void moveSelection(ofx::velmora::Vec3 by);
    /// One column more on the selected grid warp surface.
    void addGridColumn();
    /// One column fewer on the selected grid warp surface.
    void removeGridColumn();
    /// One row more on the selected grid warp surface.
    void addGridRow();
    /// One row fewer on the selected grid warp surface.
    void removeGridRow();
    /// Selects the next vertex of the selected surface.
    void selectNextVertex();
    /// Selects the previous vertex of the selected surface.
    void selectPrevVertex();
    /// Selects `surface` and then its vertex `vertex` (two undo steps).
    void selectVertex(int surface, int vertex);
    /// Selects the next texture coordinate.
    void selectNextTexCoord();
    /// Selects the previous texture coordinate.
    void selectPrevTexCoord();

    /// Gives the selected surface the next source (or selects a surface).
    void setNextSource();
    /// Gives the selected surface the generated source `name`.
    void setFboSource(std::string name);
    /// Gives the selected surface the first local video whose name contains `name`.
    void setVideoSource(std::string name, bool loop);
    /// Gives the selected surface the first local image whose name contains `name`.
    void setImageSource(std::string name);
    /// Pauses or resumes the selected surface's video (undoable).
    void togglePause();
    /// Pauses or resumes the video on surface `i` of the active preset; other
    /// sources are left alone. Not undoable; the selection stays. Throws
    /// std::out_of_range for a bad index and std::runtime_error without an
    /// active preset.
    void togglePauseForSurface(unsigned int i);
    /// Restarts every loaded video.
    void restart();
    /// Pauses every loaded video.
    void pause();
    /// Resumes every loaded video.
    void resume();

    /// Switches to mode `m` (undoable); any other value logs the warning
    /// "Please specify valid mode" (module "ofxVelmora::setMode").
    void setMode(ofx::velmora::Mode m);
    /// The current mode.
    ofx::velmora::Mode getMode();
    /// False shows only the mapped output (and hides the cursor); true the editor again.
    void setDrawGui(bool draw);
    /// Replaces the help text.
    void setInfoText(std::string text);
    /// Shows or hides the help overlay.
    void toggleInfo();
    /// Shows or hides the layer panel (projection mapping mode only).
    void toggleLayerPanel();
    /// Flips the shift flag; returns the new value.
    bool toggleShift();
    /// Undoes the most recent command.
    void undo();
    /// Saves the project to the file loaded last.
    void saveProject();
    /// Loads the project `path` (relative to the data folder); true when loaded.
    bool loadProject(std::string path);
    /// Logs that rebooting is supported only on the embedded target.
    void reboot();
    /// Logs that shutting down is supported only on the embedded target.
    void shutdown();

private:
    ofx::velmora::Application application;
};
