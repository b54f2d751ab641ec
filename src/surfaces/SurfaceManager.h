#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ofEvent.h"

#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class MediaServer;
class SurfaceStack;

/// Owner of the presets, of the active preset and of the selected surface and
/// vertex; the editor reaches surfaces only through it.
///
/// Only the active preset is drawn and edited. "There is an active preset"
/// means the active index names an existing preset: after `clearPresets`,
/// which leaves the index standing over an empty list until the next
/// `createPreset`, every operation takes its "no active preset" path.
///
/// Geometry changes travel one way: a surface notifies its preset, the preset
/// notifies this manager, and the manager re-notifies `vertexChangedEvent` or
/// `verticesChangedEvent` once, for the vertex editor. Selection changes are
/// announced through the other three events (see each operation) and, for
/// surface selections through `selectSurface`, the platform message
/// "surfaceSelected". All events are synchronous, with the manager as sender.
///
/// Misuse (no active preset, a vertex index out of range) is logged under
/// "SurfaceManager::" and the operation's name and changes nothing; the getters
/// throw std::runtime_error with fixed texts; the manager catches nothing.
///
/// Ownership: the manager creates every preset and keeps each one alive for
/// its own lifetime, also after it was erased or cleared away, so that a
/// pointer to a preset stays valid while the manager exists; a preset cleared
/// away is empty and is given out again by the next `createPreset`, so that
/// loading projects one after another adds no preset objects. A preset holds
/// surface pointers without owning them; `removeSurface()` and `clearPresets`
/// delete surfaces, the other removals only take them out. Destroying the
/// manager deletes the surfaces its presets still hold (as `clearPresets`
/// would) and then the presets; surfaces that were taken out belong to whoever
/// took them. Whoever deletes a surface, the manager or a command, does so
/// through `destroySurface`, which first announces it on the process-wide
/// `surfaceDeletingEvent`, so that nothing keeps pointing at it. Main thread
/// only; operations that make, draw or delete surfaces need a GL context.
class SurfaceManager {
public:
    /// Index of a vertex that changed: a preset re-notifying a surface's
    /// `setVertex`, or `moveSelectionBy` moving the selected vertex.
    ofEvent<int> vertexChangedEvent;
    /// All vertices of a surface after a change (a preset re-notifying a
    /// surface's `setVertices`, `moveBy`, `fullScreen`, `scaleTo` or grid rebuild).
    ofEvent<std::vector<Vec3>> verticesChangedEvent;
    /// Index, in the active preset, of the surface just selected through
    /// `selectSurface(BaseSurface*)`, `selectNextSurface` or `selectPrevSurface`.
    ofEvent<int> surfaceSelectedEvent;
    /// Index of the vertex just selected.
    ofEvent<int> vertexSelectedEvent;
    /// Index of the vertex that was selected before a failed `selectVertex`.
    ofEvent<int> vertexUnselectedEvent;

    /// Announced with the surface just before any surface object is deleted,
    /// whoever deletes it (`destroySurface` is the only road). Every holder of
    /// a raw surface pointer kept across calls (the Gui hub's widgets, a
    /// manager's selection) lets that surface go here. Process-wide rather
    /// than per manager, because a command that owns a surface may be deleted
    /// after the manager it worked with.
    static ofEvent<BaseSurface*>& surfaceDeletingEvent();
    /// Announces `surface` on `surfaceDeletingEvent`, then deletes it. The
    /// surface must already be out of every preset; null does nothing. Needs
    /// a GL context.
    static void destroySurface(BaseSurface* surface);

    /// No presets, nothing selected, no media server. Listens to
    /// `surfaceDeletingEvent`, to drop a selection of a surface being deleted.
    SurfaceManager();
    /// Deletes the surfaces the presets still hold, then every preset made.
    ~SurfaceManager();

    // Presets are subscribed to by this object.
    SurfaceManager(const SurfaceManager&) = delete;
    SurfaceManager& operator=(const SurfaceManager&) = delete;

    /// Stores the media server (not owned) that project loading needs.
    void setMediaServer(MediaServer* mediaServer);
    /// Draws the active preset; nothing without one. Needs a GL context.
    void draw();

    // --- Presets ---------------------------------------------------------------

    /// Appends a new empty preset, subscribes to its events and returns it (not
    /// owned by the caller). The first preset of the list becomes active.
    SurfaceStack* createPreset();
    /// Appends a clone of the active preset (every surface cloned, sources
    /// shared) and makes it active; nothing without an active preset. Sources
    /// are not re-activated. Callers deselect first.
    void cloneActivePreset();
    /// Takes every surface out of the active preset (none deleted), drops the
    /// preset from the list and makes the one below it active (preset 0 when
    /// the first was erased); when none remains, a new empty one is made. So at
    /// least one preset exists afterwards. Nothing without presets. Callers
    /// deselect first.
    void eraseActivePreset();
    /// Prints "CALLED IT" to standard output, then shows preset `i`: the old
    /// preset's sources inactive, the new one's active (so a source in both
    /// stays active), then every source of the new preset is reset, a
    /// generated one with its frame buffer bound. Throws std::runtime_error
    /// "ofxVelmora: No presets to set." with fewer than 2 presets and
    /// "ofxVelmora: Preset index out of bounds." for a bad index. The selection
    /// is not touched (callers deselect first). Needs a GL context.
    void setPreset(unsigned int i);
    /// `setActive(active)` on the source of every surface of preset `preset`,
    /// in index order. A bad index logs a warning and changes nothing.
    void setPresetSourcesActiveState(unsigned int preset, bool active);
    /// With 2 or more presets, makes the next one active (the last wraps to 0);
    /// sources are not touched.
    void setNextPreset();
    /// Deletes every surface of every preset (each taken out of its preset
    /// first), empties the preset list and clears the selection. The active
    /// index stays until the next `createPreset`.
    void clearPresets();
    /// The active preset (not owned by the caller). Throws std::runtime_error
    /// "SurfaceManager::getActivePreset: Can not getActivePreset. No active
    /// preset." without one.
    SurfaceStack* getActivePreset();
    /// Preset `i` (not owned by the caller). Throws std::runtime_error
    /// "SurfaceManager::getPresetAt index out of bounds." for a bad index.
    SurfaceStack* getPresetAt(unsigned int i);
    /// Number of presets.
    unsigned int getNumPresets() const;
    /// Index of the active preset; -1 before the first preset.
    int getActivePresetIndex() const;

    // --- Surfaces of the active preset -----------------------------------------

    /// Appends `surface` on top of the active preset, which from then on holds
    /// it; without an active preset logs a warning and does not add it.
    void addSurface(BaseSurface* surface);
    /// Moves the top surface into place `i` and takes the last entry out (not
    /// deleted), then forgets the selected surface (the vertex index stays).
    /// Nothing for an empty preset; a warning without an active preset. Throws
    /// as `getSurface` does for a bad index.
    void removeSurface(int i);
    /// Takes the top surface out, forgets the selected surface and deletes the
    /// top surface. Nothing for an empty preset; a warning without an active
    /// preset. Needs a GL context.
    void removeSurface();
    /// Takes the first entry holding `surface` out of the active preset (not
    /// deleted); nothing when it is not there. When `surface` is the selected
    /// one, the selection is cleared too (no event). A warning without an
    /// active preset.
    void deleteSurface(BaseSurface* surface);
    /// Takes the selected surface out of the active preset (not deleted) and
    /// clears the selection; a warning without an active preset.
    void removeSelectedSurface();
    /// Surface `i` of the active preset. Throws std::runtime_error "No active
    /// preset." without one, "Surface index out of bounds." for i >= size and
    /// "SurfaceStack index out of bounds" for a negative i.
    BaseSurface* getSurface(int i);
    /// Number of surfaces in the active preset; 0 without one.
    int size() const;
    /// Whether the active preset holds `surface`; false without one. Compares
    /// addresses only, so it is safe for a surface that no longer exists.
    bool isInActivePreset(const BaseSurface* surface) const;

    // --- Selection -------------------------------------------------------------

    /// Selects surface `i` of the active preset, drops the vertex selection and
    /// sends the message "surfaceSelected"; notifies no event. Without an
    /// active preset a warning and null; throws as `getSurface` does for a bad
    /// index. Returns the selected surface.
    BaseSurface* selectSurface(int i);
    /// Selects `surface` when the active preset holds it: drops the vertex
    /// selection, sends "surfaceSelected" and notifies `surfaceSelectedEvent`
    /// with its index. Otherwise (null included) deselects and returns null.
    /// Without an active preset a warning and null.
    BaseSurface* selectSurface(BaseSurface* surface);
    /// Selects the surface after the selected one (the last wraps to 0; with
    /// none selected, index 0 through `selectSurface(int)`), drops the vertex
    /// selection and notifies `surfaceSelectedEvent`. A selected surface the
    /// active preset does not hold gives null and no event. Without an active
    /// preset a warning and null. With an empty preset and nothing selected it
    /// throws "Surface index out of bounds.".
    BaseSurface* selectNextSurface();
    /// The mirror image of `selectNextSurface` (0 wraps to the last; with none
    /// selected, the last index).
    BaseSurface* selectPrevSurface();
    /// Forgets the selected surface and vertex; no event.
    void deselectSurface();
    /// The selected surface, null when there is none; not owned by the caller.
    BaseSurface* getSelectedSurface() const;
    /// Index of the selected surface in the active preset; -1 when nothing is
    /// selected, it is not found, or there is no active preset.
    int getSelectedSurfaceIndex() const;
    /// With a surface selected: a vertex index of it becomes the selected
    /// vertex and is notified through `vertexSelectedEvent`. -1 ("no
    /// vertex", which undo steps give back) notifies `vertexUnselectedEvent`
    /// with the previous index and leaves -1, silently. Any other index does
    /// the same after logging the error "index (" i ") out of bounds" under
    /// "SurfaceManager::selectVertex". Nothing without a selected surface.
    void selectVertex(int i);
    /// With a surface selected: the next vertex (after the last or with none
    /// selected, vertex 0), notified through `vertexSelectedEvent`.
    void selectNextVertex();
    /// With a surface selected: the previous vertex (before the first or with
    /// none selected, the last), notified through `vertexSelectedEvent`.
    void selectPrevVertex();
    /// Index of the selected vertex; -1 when none.
    int getSelectedVertexIndex() const;

    // --- Moving ----------------------------------------------------------------

    /// Moves the selected vertex (directly in the mesh, then
    /// `vertexChangedEvent` with its index, and no surface event), else the
    /// selected surface (`moveBy`), else every surface of the active preset. A
    /// vertex index the mesh no longer has is dropped and the surface moves.
    void moveSelectionBy(const Vec3& d);
    /// Moves vertex `index` of `surface` by `d` the way `moveSelectionBy` moves
    /// the selected vertex: directly in the mesh, then `vertexChangedEvent`
    /// with the index (no surface event). An index the mesh lacks, or a null
    /// surface, changes nothing.
    void moveVertexBy(BaseSurface* surface, int index, const Vec3& d);
    /// `moveBy(d)` on every surface of the active preset in index order; a
    /// warning without an active preset.
    void moveAllSurfacesBy(const Vec3& d);

    // --- Listeners on the presets -----------------------------------------------

    /// Re-notifies `vertexChangedEvent` with `index`.
    void onVertexChanged(int& index);
    /// Listener of `surfaceDeletingEvent`: a selection of that surface is
    /// cleared (no event).
    void onSurfaceDeleting(BaseSurface*& surface);
    /// Drops a selected vertex index that the selected surface no longer has
    /// (no event for that), then re-notifies `verticesChangedEvent`.
    void onVerticesChanged(std::vector<Vec3>& vertices);

    // --- Project file ------------------------------------------------------------

    /// Writes every preset to `fileName` in the data folder. Without presets a
    /// warning and nothing written; without a media server a fatal line
    /// "Media server not set" and the process ends with status 1.
    /// A failed write leaves the old file as it was and logs the error "Could
    /// not save XML settings to " + fileName under "SurfaceManager::saveXmlSettings".
    void saveXmlSettings(std::string fileName);
    /// Replaces every preset with those of `fileName`, then makes only the
    /// active preset's sources active; returns whether the file was read.
    /// Without a media server a fatal line "Media server not set" and the
    /// process ends with status 1.
    bool loadXmlSettings(std::string fileName);

private:
    bool hasActivePreset() const;
    SurfaceStack* activePreset() const;
    /// Takes every surface out of every preset, top first, and destroys it.
    void deleteSurfacesOfPresets();
    void subscribeTo(SurfaceStack* preset);
    /// Appends a preset made here to the list and to the presets kept alive.
    void adopt(std::unique_ptr<SurfaceStack> preset);
    /// Exits with status 1 after the fatal line when no media server is set.
    void requireMediaServer() const;
    /// The project writer's save of every preset; its result.
    bool writeProject(const std::string& fileName);
    /// The project reader's load through the media server; its result.
    bool readProject(const std::string& fileName);

    BaseSurface* selectedSurface;
    MediaServer* mediaServer;
    int selectedVertexIndex;
    int activePresetIndex;
    std::vector<SurfaceStack*> presets;
    /// Every preset ever made, in creation order; owns them.
    std::vector<std::unique_ptr<SurfaceStack>> madePresets;
    /// Presets `clearPresets` took away, empty, for `createPreset` to give
    /// out again (the last one first).
    std::vector<SurfaceStack*> clearedPresets;
    // Surfaces of erased presets: no preset draws or saves them any more, but
    // they live as long as the manager (commands may still point to them).
    std::vector<BaseSurface*> erasedSurfaces;
};

} // namespace velmora
} // namespace ofx
