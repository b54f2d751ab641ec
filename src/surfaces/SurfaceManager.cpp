/*
 * Keeps a list of presets, each a stack of surfaces, and applies drawing, selection and editing to
 * the one at the active index. The list holds raw pointers to objects owned by a second list that
 * only grows, so erasing or clearing a preset leaves pointers to it valid while the manager lives.
 * The selection is a surface pointer plus a vertex index, and the listeners for deletions and
 * vertex changes drop what no longer fits. A surface to be deleted is first taken out of its
 * preset, then announced, then deleted.
 */
#include "SurfaceManager.h"

#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "ofLog.h"
#include "ofMessage.h"

#include "BaseSurface.h"
#include "SurfaceStack.h"
#include "project/SettingsLoader.h"
#include "sources/BaseSource.h"
#include "sources/FboSource.h"
#include "sources/SourceType.h"

namespace ofx {
namespace velmora {

ofEvent<BaseSurface*>& SurfaceManager::surfaceDeletingEvent() {
    // Built on first use, so that it exists before any manager or command
    // that may announce, whatever the order of static construction; never
    // destroyed, so that a manager a host keeps in a global, destroyed after
    // main returns, still finds it to remove its listener.
    static ofEvent<BaseSurface*>* event = new ofEvent<BaseSurface*>;
    return *event;
}

void SurfaceManager::destroySurface(BaseSurface* surface) {
    if (surface == nullptr) return;
    // Listeners run while the object is still whole, so they may compare or read it; the delete
    // follows only once they have returned.
    ofNotifyEvent(surfaceDeletingEvent(), surface);
    delete surface;
}

SurfaceManager::SurfaceManager()
    : selectedSurface(nullptr), mediaServer(nullptr), selectedVertexIndex(-1), activePresetIndex(-1) {
    // The event is process-wide, so this manager also hears of surfaces deleted by commands or by
    // other managers; onSurfaceDeleting filters them by comparing with its own selection.
    ofAddListener(surfaceDeletingEvent(), this, &SurfaceManager::onSurfaceDeleting, OF_EVENT_ORDER_AFTER_APP);
}

// The listener goes first, so the deletions below no longer call back into this object, while
// other listeners still hear of them. Surfaces of erased presets are in no preset any more and
// need their own loop. The preset objects go last, when madePresets is destroyed with the members.
SurfaceManager::~SurfaceManager() {
    ofRemoveListener(surfaceDeletingEvent(), this, &SurfaceManager::onSurfaceDeleting, OF_EVENT_ORDER_AFTER_APP);
    for (BaseSurface* surface : erasedSurfaces) destroySurface(surface);
    deleteSurfacesOfPresets();
}

void SurfaceManager::deleteSurfacesOfPresets() {
    for (SurfaceStack* preset : presets) {
        while (preset->size() > 0) {
            BaseSurface* top = preset->back();
            // Popped before it is destroyed, so a listener that looks through the preset during
            // the announcement no longer finds the surface there.
            preset->pop_back();
            destroySurface(top);
        }
    }
}

void SurfaceManager::setMediaServer(MediaServer* server) { mediaServer = server; }

// Both ends are tested because the index can be -1 and can also outlast the list: after
// clearPresets an index of 2 may stand over 0 presets, and 2 < 0 is false.
bool SurfaceManager::hasActivePreset() const {
    return activePresetIndex >= 0 && static_cast<std::size_t>(activePresetIndex) < presets.size();
}

// Does no range check of its own, so the index must have been tested before the call; -1 would
// turn into a huge unsigned position.
SurfaceStack* SurfaceManager::activePreset() const { return presets[static_cast<std::size_t>(activePresetIndex)]; }

void SurfaceManager::draw() {
    if (hasActivePreset()) activePreset()->draw();
}

// --- Presets -------------------------------------------------------------------

void SurfaceManager::subscribeTo(SurfaceStack* preset) {
    // Has to run once per preset object, as a second subscription would pass each change on twice.
    // That is why createPreset skips it for a preset it gives out again.
    ofAddListener(preset->vertexChangedEvent, this, &SurfaceManager::onVertexChanged, OF_EVENT_ORDER_AFTER_APP);
    ofAddListener(preset->verticesChangedEvent, this, &SurfaceManager::onVerticesChanged, OF_EVENT_ORDER_AFTER_APP);
}

void SurfaceManager::adopt(std::unique_ptr<SurfaceStack> preset) {
    // Both lists get their room before either changes. If an allocation throws here, the lists are
    // as they were and the unique_ptr still frees the preset; the two push_backs then need no
    // allocation.
    madePresets.reserve(madePresets.size() + 1);
    presets.reserve(presets.size() + 1);
    // The raw pointer has to be taken before the move below empties the unique_ptr.
    presets.push_back(preset.get());
    madePresets.push_back(std::move(preset));
}

SurfaceStack* SurfaceManager::createPreset() {
    // A preset cleared away is empty, still subscribed and still owned: it
    // serves again, so that loading project after project keeps the same
    // preset objects instead of adding new ones at every load.
    if (!clearedPresets.empty()) {
        SurfaceStack* preset = clearedPresets.back();
        clearedPresets.pop_back();
        presets.push_back(preset);
        // A list that has just grown to one entry makes that entry active, whatever index
        // clearPresets left behind; a second or third preset leaves the active index alone.
        if (presets.size() == 1) activePresetIndex = 0;
        return preset;
    }
    SurfaceStack* preset = new SurfaceStack();
    adopt(std::unique_ptr<SurfaceStack>(preset));
    if (presets.size() == 1) activePresetIndex = 0;
    subscribeTo(preset);
    return preset;
}

// The copy goes to the end of the list, not next to its original: with 3 presets and index 0
// active, the clone becomes preset 3 and is active. Presets waiting in clearedPresets are not used
// for it.
void SurfaceManager::cloneActivePreset() {
    if (!hasActivePreset()) return;
    SurfaceStack* copy = activePreset()->clone();
    adopt(std::unique_ptr<SurfaceStack>(copy));
    subscribeTo(copy);
    activePresetIndex = static_cast<int>(presets.size()) - 1;
}

void SurfaceManager::eraseActivePreset() {
    if (!hasActivePreset()) return;
    // The erased preset object and its surfaces stay alive as long as the
    // manager: commands may still point to them.
    for (BaseSurface* surface : activePreset()->getSurfaces()) erasedSurfaces.push_back(surface);
    // The loop above has to come first: once the stack is cleared, erasedSurfaces is where the
    // destructor finds these surfaces to delete them.
    activePreset()->clear();
    presets.erase(presets.begin() + activePresetIndex);
    // Steps to the preset below: erasing index 2 gives 1. Erasing index 0 gives -1, which the next
    // line lifts to 0 while other presets remain; with none left, createPreset sets it to 0.
    activePresetIndex -= 1;
    if (activePresetIndex < 0 && !presets.empty()) activePresetIndex = 0;
    if (presets.empty()) createPreset();
}

void SurfaceManager::setPreset(unsigned int i) {
    std::cout << "CALLED IT" << std::endl;
    // Both checks throw before any source or index changes. The count is tested first, so
    // setPreset(0) with a single preset throws as well.
    if (presets.size() < 2) throw std::runtime_error("ofxVelmora: No presets to set.");
    if (i >= presets.size()) throw std::runtime_error("ofxVelmora: Preset index out of bounds.");

    // Deactivating first leaves a source that both presets show active.
    setPresetSourcesActiveState(static_cast<unsigned int>(activePresetIndex), false);
    activePresetIndex = static_cast<int>(i);
    setPresetSourcesActiveState(i, true);

    for (BaseSurface* surface : activePreset()->getSurfaces()) {
        BaseSource* source = surface->getSource();
        // A generated source restarts its content with its frame buffer bound,
        // so whatever its reset draws lands in it.
        FboSource* generated = source->getType() == SourceType::Fbo ? static_cast<FboSource*>(source) : nullptr;
        // The cast above relies on getType telling the concrete class. The begin and end calls
        // must stay paired around the reset, or later drawing would go on into this source's frame
        // buffer.
        if (generated != nullptr) generated->beginFbo();
        source->reset();
        if (generated != nullptr) generated->endFbo();
    }
}

void SurfaceManager::setPresetSourcesActiveState(unsigned int preset, bool active) {
    // The parameter is unsigned, so a caller's -1 arrives as a very large number and this one
    // comparison catches it too.
    if (preset >= presets.size()) {
        ofLogWarning("SurfaceManager::setPresetSourcesActiveState") << "Preset index out of bounds.";
        return;
    }
    for (BaseSurface* surface : presets[preset]->getSurfaces()) surface->getSource()->setActive(active);
}

void SurfaceManager::setNextPreset() {
    if (presets.size() < 2) return;
    // The modulo does the wrap: with 3 presets, index 1 goes to 2, and index 2 goes to (2 + 1) % 3
    // = 0.
    activePresetIndex = (activePresetIndex + 1) % static_cast<int>(presets.size());
}

// Surfaces are destroyed while the list is still filled, because deleteSurfacesOfPresets walks it.
// The presets are stored reversed since createPreset takes from the back: A, B, C are kept as C,
// B, A, so the next calls give A, then B, then C. Presets erased earlier are not in the list and
// are not given out again.
void SurfaceManager::clearPresets() {
    deleteSurfacesOfPresets();
    // The preset objects and the subscriptions on them stay (in madePresets),
    // to be made again first to last by createPreset.
    clearedPresets.insert(clearedPresets.end(), presets.rbegin(), presets.rend());
    presets.clear();
    selectedSurface = nullptr;
    selectedVertexIndex = -1;
}

SurfaceStack* SurfaceManager::getActivePreset() {
    if (!hasActivePreset()) {
        throw std::runtime_error("SurfaceManager::getActivePreset: Can not getActivePreset. No active preset.");
    }
    return activePreset();
}

SurfaceStack* SurfaceManager::getPresetAt(unsigned int i) {
    if (i >= presets.size()) throw std::runtime_error("SurfaceManager::getPresetAt index out of bounds.");
    return presets[i];
}

unsigned int SurfaceManager::getNumPresets() const { return static_cast<unsigned int>(presets.size()); }

int SurfaceManager::getActivePresetIndex() const { return activePresetIndex; }

// --- Surfaces of the active preset -----------------------------------------------

void SurfaceManager::addSurface(BaseSurface* surface) {
    if (!hasActivePreset()) {
        // The surface is not stored on this path, so the caller still has to keep or delete it.
        ofLogWarning("SurfaceManager::addSurface") << "Can not add surface. No active preset.";
        return;
    }
    activePreset()->push_back(surface);
}

void SurfaceManager::removeSurface(int i) {
    if (!hasActivePreset()) {
        ofLogWarning("SurfaceManager::removeSurface") << "Can not remove surface. No active preset.";
        return;
    }
    SurfaceStack* preset = activePreset();
    if (preset->size() == 0) return;
    getSurface(i); // the range checks, before anything moves
    // Filling the gap from the top changes the stacking order: with A, B, C and i = 0 the swap
    // gives C, B, A and the pop leaves C, B. The removed surface is not returned, so a caller that
    // wants it must fetch it with getSurface beforehand.
    preset->swap(i, preset->size() - 1);
    preset->pop_back();
    selectedSurface = nullptr;
}

void SurfaceManager::removeSurface() {
    if (!hasActivePreset()) {
        ofLogWarning("SurfaceManager::removeSurface") << "Can not remove surface. No active preset.";
        return;
    }
    SurfaceStack* preset = activePreset();
    if (preset->size() == 0) return;
    BaseSurface* top = preset->back();
    // Taken out before destroySurface is called, which requires a surface that no preset holds.
    preset->pop_back();
    selectedSurface = nullptr;
    destroySurface(top);
}

void SurfaceManager::deleteSurface(BaseSurface* surface) {
    if (!hasActivePreset()) {
        ofLogWarning("SurfaceManager::deleteSurface") << "Can not delete surface. No active preset.";
        return;
    }
    SurfaceStack* preset = activePreset();
    for (int i = 0; i < preset->size(); ++i) {
        // The search ends at the first match, so the entries that move down in the erase are not
        // visited with outdated indices.
        if (preset->at(i) == surface) {
            preset->erase(i);
            break;
        }
    }
    // A selection left on a surface outside the preset would send later edits
    // to something that is neither drawn nor saved.
    if (surface != nullptr && surface == selectedSurface) deselectSurface();
}

void SurfaceManager::removeSelectedSurface() {
    if (!hasActivePreset()) {
        ofLogWarning("SurfaceManager::removeSelectedSurface") << "Can not remove surface. No Active preset";
        return;
    }
    if (selectedSurface == nullptr) return;
    const int index = getSelectedSurfaceIndex();
    // The index is -1 when the active preset does not hold the selected surface; nothing is taken
    // out then, but the selection is cleared all the same.
    if (index >= 0) activePreset()->erase(index);
    selectedSurface = nullptr;
    selectedVertexIndex = -1;
}

BaseSurface* SurfaceManager::getSurface(int i) {
    if (!hasActivePreset()) throw std::runtime_error("No active preset.");
    SurfaceStack* preset = activePreset();
    // For an empty preset even i = 0 throws here, as 0 >= 0.
    if (i >= preset->size()) throw std::runtime_error("Surface index out of bounds.");
    return preset->at(i); // a negative index throws here
}

int SurfaceManager::size() const { return hasActivePreset() ? activePreset()->size() : 0; }

bool SurfaceManager::isInActivePreset(const BaseSurface* surface) const {
    if (surface == nullptr || !hasActivePreset()) return false;
    const std::vector<BaseSurface*>& surfaces = activePreset()->getSurfaces();
    for (const BaseSurface* held : surfaces) {
        if (held == surface) return true;
    }
    return false;
}

// --- Selection -------------------------------------------------------------------

BaseSurface* SurfaceManager::selectSurface(int i) {
    if (!hasActivePreset()) {
        ofLogWarning("SurfaceManager::selectSurface") << "Can not select surface. No active preset.";
        return nullptr;
    }
    // Fetched before anything is assigned, so a bad index throws with the old selection intact.
    BaseSurface* surface = getSurface(i);
    selectedSurface = surface;
    selectedVertexIndex = -1;
    ofSendMessage("surfaceSelected");
    return selectedSurface;
}

BaseSurface* SurfaceManager::selectSurface(BaseSurface* surface) {
    if (!hasActivePreset()) {
        ofLogWarning("SurfaceManager::selectSurface") << "Can not select surface. No active preset.";
        return nullptr;
    }
    SurfaceStack* preset = activePreset();
    for (int k = 0; k < preset->size(); ++k) {
        // The null test keeps a null argument from matching an entry, so null ends in the
        // deselection below the loop.
        if (surface != nullptr && preset->at(k) == surface) {
            selectedSurface = surface;
            selectedVertexIndex = -1;
            ofSendMessage("surfaceSelected");
            // The selection is already stored when the message and the event go out, so a listener
            // that asks for the selected surface gets the new one.
            ofNotifyEvent(surfaceSelectedEvent, k, this);
            return selectedSurface;
        }
    }
    deselectSurface();
    return nullptr;
}

BaseSurface* SurfaceManager::selectNextSurface() {
    if (!hasActivePreset()) {
        ofLogWarning("SurfaceManager::selectNextSurface") << "Can not select next surface. No active preset.";
        return nullptr;
    }
    selectedVertexIndex = -1;
    int next = 0;
    // With a surface selected, the pointer is stepped directly and no "surfaceSelected" message
    // goes out; with none, selectSurface(int) sends it. Both ways meet at the single event below.
    if (selectedSurface != nullptr) {
        const int k = getSelectedSurfaceIndex();
        // The selected surface is not in the active preset. It stays selected, though its vertex
        // index has already been dropped above.
        if (k < 0) return nullptr;
        // Of 3 surfaces, index 1 goes to 2 and index 2 wraps to 0.
        next = k == size() - 1 ? 0 : k + 1;
        selectedSurface = activePreset()->at(next);
    } else {
        selectSurface(next);
    }
    ofNotifyEvent(surfaceSelectedEvent, next, this);
    return selectedSurface;
}

BaseSurface* SurfaceManager::selectPrevSurface() {
    if (!hasActivePreset()) {
        ofLogWarning("SurfaceManager::selectPrevSurface") << "Can not select prev surface. No active preset.";
        return nullptr;
    }
    selectedVertexIndex = -1;
    // An empty preset gives -1 here. With nothing selected, that reaches the stack's own range
    // check through selectSurface(int) and throws there.
    int prev = size() - 1;
    if (selectedSurface != nullptr) {
        const int k = getSelectedSurfaceIndex();
        if (k < 0) return nullptr;
        // Of 3 surfaces, index 2 goes to 1 and index 0 wraps to 2.
        prev = k == 0 ? size() - 1 : k - 1;
        selectedSurface = activePreset()->at(prev);
    } else {
        selectSurface(prev);
    }
    ofNotifyEvent(surfaceSelectedEvent, prev, this);
    return selectedSurface;
}

void SurfaceManager::deselectSurface() {
    selectedSurface = nullptr;
    selectedVertexIndex = -1;
}

BaseSurface* SurfaceManager::getSelectedSurface() const { return selectedSurface; }

int SurfaceManager::getSelectedSurfaceIndex() const {
    if (selectedSurface == nullptr || !hasActivePreset()) return -1;
    const std::vector<BaseSurface*>& surfaces = activePreset()->getSurfaces();
    for (std::size_t k = 0; k < surfaces.size(); ++k) {
        if (surfaces[k] == selectedSurface) return static_cast<int>(k);
    }
    return -1;
}

void SurfaceManager::selectVertex(int i) {
    if (selectedSurface == nullptr) return;
    const std::size_t count = selectedSurface->getMesh().getNumVertices();
    // Compared as an unsigned size, so a negative index is out of range too.
    if (static_cast<std::size_t>(i) < count) {
        selectedVertexIndex = i;
        ofNotifyEvent(vertexSelectedEvent, selectedVertexIndex, this);
        return;
    }
    // -1 is "no vertex": what an undo gives back when none was selected.
    if (i != -1) ofLogError("SurfaceManager::selectVertex") << "index (" << i << ") out of bounds" << std::endl;
    // Listeners receive the index by reference, so they get a copy. The member is reset only after
    // the event, so getSelectedVertexIndex still gives the previous index while they run.
    int previous = selectedVertexIndex;
    ofNotifyEvent(vertexUnselectedEvent, previous, this);
    selectedVertexIndex = -1;
}

void SurfaceManager::selectNextVertex() {
    if (selectedSurface == nullptr) return;
    const int count = static_cast<int>(selectedSurface->getMesh().getNumVertices());
    if (count == 0) return;
    // With 4 vertices, indices 0 to 2 move up by one, while 3, -1 and an index beyond the mesh go
    // to 0.
    const bool selectedAndNotLast = selectedVertexIndex >= 0 && selectedVertexIndex < count - 1;
    selectedVertexIndex = selectedAndNotLast ? selectedVertexIndex + 1 : 0;
    ofNotifyEvent(vertexSelectedEvent, selectedVertexIndex, this);
}

void SurfaceManager::selectPrevVertex() {
    if (selectedSurface == nullptr) return;
    const int count = static_cast<int>(selectedSurface->getMesh().getNumVertices());
    // Without vertices the wrap below would give -1 and announce it as a selected vertex.
    if (count == 0) return;
    // An index the mesh no longer has counts as none selected.
    const bool wraps = selectedVertexIndex < 1 || selectedVertexIndex > count;
    // With 4 vertices, index 2 goes to 1, while 0 and -1 go to 3.
    selectedVertexIndex = wraps ? count - 1 : selectedVertexIndex - 1;
    ofNotifyEvent(vertexSelectedEvent, selectedVertexIndex, this);
}

int SurfaceManager::getSelectedVertexIndex() const { return selectedVertexIndex; }

// --- Moving ------------------------------------------------------------------------

void SurfaceManager::moveSelectionBy(const Vec3& d) {
    if (selectedSurface == nullptr) {
        moveAllSurfacesBy(d);
        return;
    }
    std::vector<glm::vec3>& vertices = selectedSurface->getMesh().getVertices();
    // An outdated index is dropped here so that the whole surface moves instead; moveVertexBy
    // would refuse it and nothing would move.
    if (selectedVertexIndex >= 0 && static_cast<std::size_t>(selectedVertexIndex) >= vertices.size()) {
        selectedVertexIndex = -1;
    }
    if (selectedVertexIndex < 0) {
        selectedSurface->moveBy(d);
        return;
    }
    moveVertexBy(selectedSurface, selectedVertexIndex, d);
}

void SurfaceManager::moveVertexBy(BaseSurface* surface, int index, const Vec3& d) {
    if (surface == nullptr) return;
    std::vector<glm::vec3>& vertices = surface->getMesh().getVertices();
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return;
    // Straight into the mesh: the surface's own setVertex would notify through
    // the preset as well, and the editor must hear of this move only once.
    glm::vec3& vertex = vertices[static_cast<std::size_t>(index)];
    vertex = (Vec3(vertex) + d).toOf();
    int changed = index;
    // Sent from here because writing into the mesh notifies nobody.
    ofNotifyEvent(vertexChangedEvent, changed, this);
}

void SurfaceManager::moveAllSurfacesBy(const Vec3& d) {
    if (!hasActivePreset()) {
        ofLogWarning("SurfaceManager::moveAllSurfacesBy") << "Can not move surfaces. No active preset.";
        return;
    }
    // Each surface notifies its own move, so listeners of verticesChangedEvent hear once per
    // surface and not once for the whole group.
    for (BaseSurface* surface : activePreset()->getSurfaces()) surface->moveBy(d);
}

// --- Listeners -----------------------------------------------------------------------

void SurfaceManager::onVertexChanged(int& index) { ofNotifyEvent(vertexChangedEvent, index, this); }

void SurfaceManager::onSurfaceDeleting(BaseSurface*& surface) {
    // The vertex index is cleared along with the pointer, since it only has a meaning within the
    // selected surface.
    if (surface != nullptr && surface == selectedSurface) deselectSurface();
}

void SurfaceManager::onVerticesChanged(std::vector<Vec3>& vertices) {
    // A grid that lost a row or column may no longer have the selected vertex.
    if (selectedSurface != nullptr && selectedVertexIndex >= 0 &&
        static_cast<std::size_t>(selectedVertexIndex) >= selectedSurface->getMesh().getNumVertices()) {
        selectedVertexIndex = -1;
    }
    // Passed on after the check, so a listener that asks for the selected vertex finds an index
    // the mesh still has, or -1.
    ofNotifyEvent(verticesChangedEvent, vertices, this);
}

// --- Project file --------------------------------------------------------------------

void SurfaceManager::requireMediaServer() const {
    // Does not return without a media server, which is what lets readProject dereference the
    // pointer unchecked.
    if (mediaServer == nullptr) {
        ofLogFatalError("SurfaceManager") << "Media server not set";
        std::exit(1);
    }
}

void SurfaceManager::saveXmlSettings(std::string fileName) {
    // Tested before the media server, so a save without presets only warns and does not end the
    // process.
    if (presets.empty()) {
        ofLogWarning("SurfaceManager::saveXmlSettings") << "Can not save XML settings. No presets.";
        return;
    }
    requireMediaServer();
    // The save is atomic (the old file stays whole on failure), but a failure
    // must not pass silently: the user would believe the work was kept.
    if (!writeProject(fileName)) {
        ofLogError("SurfaceManager::saveXmlSettings") << "Could not save XML settings to " << fileName;
    }
}

bool SurfaceManager::loadXmlSettings(std::string fileName) {
    requireMediaServer();
    const bool loaded = readProject(fileName);
    // Runs whether or not the read succeeded. Every preset is switched off before the active one
    // is switched on, so a source shown by both the active preset and another ends up active; the
    // reverse order would switch it off again.
    for (unsigned int p = 0; p < presets.size(); ++p) setPresetSourcesActiveState(p, false);
    if (hasActivePreset()) setPresetSourcesActiveState(static_cast<unsigned int>(activePresetIndex), true);
    return loaded;
}

bool SurfaceManager::writeProject(const std::string& fileName) {
    return SettingsLoader::instance()->save(*this, fileName);
}

bool SurfaceManager::readProject(const std::string& fileName) {
    // The media server must be set by now; loadXmlSettings makes sure of it before calling.
    return SettingsLoader::instance()->load(*this, *mediaServer, fileName);
}

} // namespace velmora
} // namespace ofx
