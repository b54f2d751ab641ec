// The application's editing vocabulary: each operation checks the selection,
// the mode or the surface kind, and only when the action applies executes one
// command through the command manager (so one undo step). An operation that
// does not apply is silent: no log, no command.

#include <cstddef>
#include <string>
#include <vector>

#include "Application.h"
#include "ProjectionMappingMode.h"
#include "TextureMappingMode.h"
#include "commands/AddGridColCmd.h"
#include "commands/AddGridRowCmd.h"
#include "commands/AddSurfaceCmd.h"
#include "commands/DeselectSurfaceCmd.h"
#include "commands/DuplicateSurfaceCmd.h"
#include "commands/FullscreenSurfaceCmd.h"
#include "commands/MvAllTexCoordsCmd.h"
#include "commands/MvLayerDnCmd.h"
#include "commands/MvLayerUpCmd.h"
#include "commands/MvSelectionCmd.h"
#include "commands/MvTexCoordCmd.h"
#include "commands/RmGridColCmd.h"
#include "commands/RmGridRowCmd.h"
#include "commands/RmSurfaceCmd.h"
#include "commands/ScaleSurfaceFromToCmd.h"
#include "commands/SelNextSurfaceCmd.h"
#include "commands/SelNextTexCoordCmd.h"
#include "commands/SelNextVertexCmd.h"
#include "commands/SelPrevSurfaceCmd.h"
#include "commands/SelPrevTexCoordCmd.h"
#include "commands/SelPrevVertexCmd.h"
#include "commands/SelSurfaceCmd.h"
#include "commands/SelVertexCmd.h"
#include "commands/SetNextSourceCmd.h"
#include "commands/SetPresetCmd.h"
#include "commands/SetSourceCmd.h"
#include "commands/SetVideoSourceCmd.h"
#include "commands/ToggleAnimatedSourceCmd.h"
#include "commands/TogglePerspectiveCmd.h"
#include "gui/Gui.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"
#include "sources/VideoSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceStack.h"

namespace ofx {
namespace velmora {

namespace {

/// The selected surface as a grid warp surface, or null when none is selected
/// or it is of another kind.
GridWarpSurface* selectedGrid(SurfaceManager& surfaces) {
    // The kind tag is tested before the cast because static_cast checks nothing at run time. The
    // grid operations below rely on the null result to cover both no selection and a surface of
    // another kind.
    BaseSurface* selected = surfaces.getSelectedSurface();
    if (selected == nullptr || selected->getType() != SurfaceType::GridWarp) return nullptr;
    return static_cast<GridWarpSurface*>(selected);
}

/// Index of the first name that contains `part` (an empty part matches the
/// first name), or -1.
int firstNameContaining(const std::vector<std::string>& names, const std::string& part) {
    // The match is case-sensitive, may lie anywhere in the name, and the earliest entry wins: with
    // "main_intro.mp4" before "intro.mp4", the part "intro" gives 0, not 1.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].find(part) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

/// Stops the video the surface shows, if it shows one. Outside the source
/// command on purpose: undoing the change of source does not restart it.
void stopVideoOf(BaseSurface* surface) {
    // The surface itself must not be null, so callers check the selection first. A surface without
    // a source is accepted and left alone.
    BaseSource* current = surface->getSource();
    if (current == nullptr || current->getType() != SourceType::Video) return;
    // The cast is checked as well as the kind, so a source that reports Video but is not a
    // VideoSource is skipped.
    if (auto* video = dynamic_cast<VideoSource*>(current)) video->stop();
}

} // namespace

// --- Surfaces, layers and scale ------------------------------------------------------

void Application::createSurface(SurfaceType type) { cmdManager.exec(new AddSurfaceCmd(&surfaceManager, type)); }

// Takes a layer index, not the selection. With three surfaces 0 to 2 are accepted, while -1 and 3
// are ignored without a command.
void Application::eraseSurface(int i) {
    // size() is that of the active preset, 0 when there is none.
    if (i < 0 || i >= surfaceManager.size()) return;
    // The new command is handed to the manager; nothing here keeps the pointer or deletes it. The
    // other operations follow the same pattern.
    cmdManager.exec(new RmSurfaceCmd(&surfaceManager, i));
}

void Application::duplicateSurface() {
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    if (selected == nullptr) return;
    cmdManager.exec(new DuplicateSurfaceCmd(selected, &surfaceManager));
}

// Accepts a selected surface of any kind, although the help text speaks of quads only.
void Application::setFullscreenSurface() {
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    if (selected == nullptr) return;
    cmdManager.exec(new FullscreenSurfaceCmd(selected));
}

void Application::togglePerspective() {
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    // Only the plain quad: a circle is a quad underneath but has a kind of its own.
    if (selected == nullptr || selected->getType() != SurfaceType::Quad) return;
    // The exact kind test above is what permits this unchecked cast.
    cmdManager.exec(new TogglePerspectiveCmd(static_cast<QuadSurface*>(selected)));
}

// The last entry of the stack is the top layer. A surface already there is left alone, so repeated
// calls at the top add no empty undo steps. The preset is used without a null check, which relies
// on a selection existing only while a preset is active.
void Application::moveLayerUp() {
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    if (selected == nullptr) return;
    SurfaceStack* preset = surfaceManager.getActivePreset();
    if (selected == preset->at(preset->size() - 1)) return;
    cmdManager.exec(new MvLayerUpCmd(preset, selected));
}

// Mirror of moveLayerUp: entry 0 is the bottom layer, and a surface already there gets no command.
void Application::moveLayerDown() {
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    if (selected == nullptr) return;
    SurfaceStack* preset = surfaceManager.getActivePreset();
    if (selected == preset->at(0)) return;
    cmdManager.exec(new MvLayerDnCmd(preset, selected));
}

// The step is a fixed amount, not a factor: 1 becomes 1.2, then 1.4. No upper limit is applied
// here.
void Application::scaleUp() {
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    if (selected == nullptr) return;
    const float scale = selected->getScale();
    // Both ends of the change are given to the command, so the old scale has to be read before it
    // runs.
    cmdManager.exec(new ScaleSurfaceFromToCmd(selected, scale, scale + 0.2f));
}

// The limit is tested against the scale before the step, so the result stays just above 0.01 at
// the least. From 0.5 two calls give about 0.3 and 0.1, and a third does nothing.
void Application::scaleDown() {
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    if (selected == nullptr) return;
    const float scale = selected->getScale();
    // Above 0.21, so that the fourth step from 1 (about 0.2) is the last one.
    if (!(scale > 0.21f)) return;
    cmdManager.exec(new ScaleSurfaceFromToCmd(selected, scale, scale - 0.2f));
}

// Needs a selected grid warp surface; no upper limit on rows is applied here, nor on columns in
// addGridColumn.
void Application::addGridRow() {
    GridWarpSurface* grid = selectedGrid(surfaceManager);
    if (grid == nullptr) return;
    cmdManager.exec(new AddGridRowCmd(grid));
}

void Application::addGridColumn() {
    GridWarpSurface* grid = selectedGrid(surfaceManager);
    if (grid == nullptr) return;
    cmdManager.exec(new AddGridColCmd(grid));
}

// A grid keeps at least one row: two rows become one, and the next call does nothing.
// removeGridColumn holds columns to the same minimum.
void Application::removeGridRow() {
    GridWarpSurface* grid = selectedGrid(surfaceManager);
    if (grid == nullptr || grid->getGridRows() <= 1) return;
    cmdManager.exec(new RmGridRowCmd(grid));
}

void Application::removeGridColumn() {
    GridWarpSurface* grid = selectedGrid(surfaceManager);
    if (grid == nullptr || grid->getGridCols() <= 1) return;
    cmdManager.exec(new RmGridColCmd(grid));
}

// --- Selection ---------------------------------------------------------------------

void Application::selectSurface(int i) {
    // Selecting the surface that is already selected makes no command and so no undo step. This
    // also returns early when there are no surfaces, before an index could throw.
    if (surfaceManager.size() == 0 || i == surfaceManager.getSelectedSurfaceIndex()) return;
    // Fetched before the command is made: a bad index throws with nothing made.
    BaseSurface* surface = surfaceManager.getSurface(i);
    cmdManager.exec(new SelSurfaceCmd(&surfaceManager, surface));
}

void Application::selectNextSurface() {
    if (surfaceManager.size() == 0) return;
    // With a single surface that is already selected, the next one would be itself, so the command
    // is skipped. If that single surface is not selected, the command still runs.
    if (surfaceManager.size() == 1 && surfaceManager.getSurface(0) == surfaceManager.getSelectedSurface()) return;
    cmdManager.exec(new SelNextSurfaceCmd(&surfaceManager));
}

// Same conditions as selectNextSurface, in the other direction.
void Application::selectPrevSurface() {
    if (surfaceManager.size() == 0) return;
    if (surfaceManager.size() == 1 && surfaceManager.getSurface(0) == surfaceManager.getSelectedSurface()) return;
    cmdManager.exec(new SelPrevSurfaceCmd(&surfaceManager));
}

// Without a selection there is nothing to undo later, so no command is made.
void Application::deselect() {
    if (surfaceManager.getSelectedSurface() == nullptr) return;
    cmdManager.exec(new DeselectSurfaceCmd(&surfaceManager));
}

// Needs a selected surface, whose vertices are stepped through. Only the manager is passed on, so
// the choice of the next vertex, including any wrap at the end, is left to the command.
void Application::selectNextVertex() {
    if (surfaceManager.getSelectedSurface() == nullptr) return;
    cmdManager.exec(new SelNextVertexCmd(&surfaceManager));
}

void Application::selectPrevVertex() {
    if (surfaceManager.getSelectedSurface() == nullptr) return;
    cmdManager.exec(new SelPrevVertexCmd(&surfaceManager));
}

void Application::selectVertex(int surface, int vertex) {
    if (surfaceManager.size() == 0) return;
    // Fetched before either command is made, so a bad surface index throws with the selection and
    // the undo history unchanged.
    BaseSurface* target = surfaceManager.getSurface(surface);
    // Two commands, two undo steps, even when the surface is selected already.
    cmdManager.exec(new SelSurfaceCmd(&surfaceManager, target));
    // This command gets the manager and a vertex index but no surface, which is why the surface is
    // selected first.
    cmdManager.exec(new SelVertexCmd(&surfaceManager, vertex));
}

// The selected surface is only a precondition here; the command itself works on the texture editor
// widget, which holds the selected coordinate.
void Application::selectNextTexCoord() {
    if (surfaceManager.getSelectedSurface() == nullptr) return;
    cmdManager.exec(new SelNextTexCoordCmd(Gui::instance()->getTextureEditorWidget()));
}

void Application::selectPrevTexCoord() {
    if (surfaceManager.getSelectedSurface() == nullptr) return;
    cmdManager.exec(new SelPrevTexCoordCmd(Gui::instance()->getTextureEditorWidget()));
}

// --- Movement ----------------------------------------------------------------------

void Application::moveSelection(Vec3 by) {
    // The mode is recognised by pointer identity with the singletons; in the two other modes the
    // call does nothing. In this branch the command is made without checking the selection here.
    if (state == ProjectionMappingMode::instance()) {
        cmdManager.exec(new MvSelectionCmd(&surfaceManager, by));
    } else if (state == TextureMappingMode::instance()) {
        const int selected = Gui::instance()->getTextureEditorWidget()->getSelectedTexCoord();
        // Only x and y apply to texture coordinates, so (2, 3, 9) moves by (2, 3). A negative
        // index means no single coordinate is selected and must not be passed on, because
        // moveTexCoord would take it as a request to move them all.
        if (selected >= 0) moveTexCoord(selected, Vec2(by.x, by.y));
    }
}

// An index of 0 or more moves one coordinate entirely through its command; a negative one moves
// the whole set.
void Application::moveTexCoord(int i, Vec2 by) {
    if (i >= 0) {
        cmdManager.exec(new MvTexCoordCmd(i, by));
        return;
    }
    TextureEditorWidget* editor = Gui::instance()->getTextureEditorWidget();
    // The command records the coordinates; the widget then moves them all.
    cmdManager.exec(new MvAllTexCoordsCmd(surfaceManager.getSelectedSurface(), editor));
    // Has to follow the command: coordinates recorded after this move would already be the new
    // ones.
    editor->moveSelection(by);
}

// --- Presets and sources -------------------------------------------------------------

void Application::setPreset(unsigned int i) { cmdManager.exec(new SetPresetCmd(this, i)); }

void Application::setNextPreset() {
    // Fewer than two presets leave nothing to switch to, and the early return also keeps count - 1
    // below from wrapping around at zero.
    const unsigned int count = surfaceManager.getNumPresets();
    if (count < 2) return;
    const unsigned int active = static_cast<unsigned int>(surfaceManager.getActivePresetIndex());
    // Wraps after the last preset: with three, 0 goes to 1, 1 to 2 and 2 back to 0. Going through
    // setPreset makes the switch one undoable command.
    setPreset(active >= count - 1 ? 0u : active + 1);
}

// Applies only while the selected surface shows a video; other kinds of source are ignored.
void Application::togglePause() {
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    if (selected == nullptr || selected->getSource()->getType() != SourceType::Video) return;
    cmdManager.exec(new ToggleAnimatedSourceCmd(selected));
}

void Application::setNextSource() {
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    if (selected == nullptr) {
        // The first call selects a surface, the next one changes its source.
        selectNextSurfaceInstead();
        return;
    }
    Gui* gui = Gui::instance();
    cmdManager.exec(new SetNextSourceCmd(selected, gui->getSourcesEditorWidget(), gui->getTextureEditorWidget()));
}

void Application::selectNextSurfaceInstead() {
    // An empty preset has no surface to select (the manager would throw).
    if (surfaceManager.size() == 0) return;
    cmdManager.exec(new SelNextSurfaceCmd(&surfaceManager));
}

void Application::setFboSource(std::string name) {
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    if (selected == nullptr) {
        selectNextSurfaceInstead();
        return;
    }
    cmdManager.exec(new SetSourceCmd(SourceType::Fbo, name, selected, Gui::instance()->getSourcesEditorWidget()));
}

void Application::setVideoSource(std::string name, bool loop) {
    const int index = firstNameContaining(mediaServer.getVideoNames(), name);
    if (index < 0) return;
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    if (selected == nullptr) {
        selectNextSurfaceInstead();
        return;
    }
    stopVideoOf(selected);
    const std::string path = mediaServer.getVideoPaths()[static_cast<std::size_t>(index)];
    cmdManager.exec(new SetVideoSourceCmd(path, loop, selected, Gui::instance()->getSourcesEditorWidget()));
}

void Application::setImageSource(std::string name) {
    const int index = firstNameContaining(mediaServer.getImageNames(), name);
    if (index < 0) return;
    BaseSurface* selected = surfaceManager.getSelectedSurface();
    if (selected == nullptr) {
        selectNextSurfaceInstead();
        return;
    }
    stopVideoOf(selected);
    const std::string path = mediaServer.getImagePaths()[static_cast<std::size_t>(index)];
    cmdManager.exec(new SetSourceCmd(SourceType::Image, path, selected, Gui::instance()->getSourcesEditorWidget()));
}

} // namespace velmora
} // namespace ofx
