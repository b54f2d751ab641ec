/*
 * Offers the media server's images, videos and FBO sources as three radio lists and swaps the
 * source of the selected surface. A click travels from a list's selected event through the
 * matching handler to issueSetSource, which wraps it in a SetSourceCmd; the swap itself is done by
 * setImageSource, setVideoSource and setFboSource, which release the old media before loading the
 * new. The surface manager and media server must be set before setup, draw and enable are used,
 * and the command manager before a choice arrives, because they are dereferenced unchecked. The
 * lists are owned here, the managers and the server are not.
 */
#include "SourcesEditorWidget.h"

#include <cstdlib>

#include "ofEvent.h"
#include "ofLog.h"

#include "RadioList.h"
#include "commands/CmdManager.h"
#include "commands/SetSourceCmd.h"
#include "media/MediaServer.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

namespace {

const char* const moduleName = "SourcesEditorWidget";

// The size counts the stored values, not the toggles, so a disabled list still has items and can
// be enabled again. Null covers the time before setup.
bool hasItems(const RadioList* list) { return list != nullptr && list->size() != 0; }

void unselectAllOf(RadioList* list) {
    if (list != nullptr) list->unselectAll();
}

} // namespace

SourcesEditorWidget::SourcesEditorWidget()
    : mediaServer(nullptr), surfaceManager(nullptr), imageSelector(nullptr), videoSelector(nullptr),
      fboSelector(nullptr), cmdManager(nullptr) {}

SourcesEditorWidget::~SourcesEditorWidget() {
    // The server must still be alive here unless it was detached earlier. The check avoids the
    // error that removeMediaServerListeners logs without a server.
    if (mediaServer != nullptr) removeMediaServerListeners();
    deleteSelectors();
}

void SourcesEditorWidget::setSurfaceManager(SurfaceManager* newSurfaceManager) { surfaceManager = newSurfaceManager; }

void SourcesEditorWidget::setCmdManager(CmdManager* newCmdManager) { cmdManager = newCmdManager; }

// Null ends the process; detachMediaServer is the way to drop a server. Unsubscribing first keeps
// the old server from calling this widget, and keeps a repeated call with the same server from
// subscribing twice. The lists keep their old content until the next setup.
void SourcesEditorWidget::setMediaServer(MediaServer* newMediaServer) {
    if (newMediaServer == nullptr) {
        ofLogFatalError(moduleName) << "New media server is 0";
        std::exit(1);
    }
    if (mediaServer != nullptr) removeMediaServerListeners();
    mediaServer = newMediaServer;
    addMediaServerListeners();
}

// Harmless when repeated. The lists stay, but setup and the set...Source methods need a server
// again before they are called.
void SourcesEditorWidget::detachMediaServer() {
    if (mediaServer == nullptr) return;
    removeMediaServerListeners();
    mediaServer = nullptr;
}

MediaServer* SourcesEditorWidget::getMediaServer() const { return mediaServer; }

void SourcesEditorWidget::setup() { createSelectors(); }

void SourcesEditorWidget::draw() {
    // Toggles react to clicks only while drawn, so skipping the draw also stops choices when no
    // surface is selected.
    if (surfaceManager->getSelectedSurface() == nullptr) return;
    if (hasItems(imageSelector)) imageSelector->draw();
    if (hasItems(videoSelector)) videoSelector->draw();
    if (hasItems(fboSelector)) fboSelector->draw();
}

// Rebuilds the toggles first and selects afterwards, because the rebuild destroys the old toggles
// and switches on the item each list last remembered. selectSourceRadioButton then replaces that
// with the surface's real source; it notifies nothing, so no command is issued.
void SourcesEditorWidget::enable() {
    BaseSurface* surface = surfaceManager->getSelectedSurface();
    if (surface == nullptr) {
        ofLogNotice(moduleName) << "No surface selected. Not enabling and not showing source list.";
        return;
    }
    if (hasItems(imageSelector)) imageSelector->enable();
    if (hasItems(videoSelector)) videoSelector->enable();
    if (hasItems(fboSelector)) fboSelector->enable();

    const BaseSource* source = surface->getSource();
    // The id has to match the values given to the lists in createSelectors: names for FBO sources,
    // paths for images and videos.
    const std::string id = source->getType() == SourceType::Fbo ? source->getName() : source->getPath();
    selectSourceRadioButton(id);
}

// Only the toggles go; the lists, their items and the listeners on their selected events stay for
// the next enable.
void SourcesEditorWidget::disable() {
    if (hasItems(imageSelector)) imageSelector->disable();
    if (hasItems(videoSelector)) videoSelector->disable();
    if (hasItems(fboSelector)) fboSelector->disable();
}

void SourcesEditorWidget::selectSourceRadioButton(const std::string& id) {
    // Handled here because RadioList::selectItemByValue leaves its toggles untouched for an empty
    // value, so an item switched on earlier would stay on.
    if (id.empty()) {
        ofLogNotice(moduleName) << "Path is empty";
        if (hasItems(imageSelector)) imageSelector->unselectAll();
        if (hasItems(videoSelector)) videoSelector->unselectAll();
        if (hasItems(fboSelector)) fboSelector->unselectAll();
        return;
    }
    // Every list is asked, so each one that does not hold the id says so.
    bool found = false;
    // The call stands left of || so that it runs even after a match. A list without the id thereby
    // switches all its toggles off: with an image path, the video list is cleared and returns
    // false while found stays true.
    if (hasItems(imageSelector)) found = imageSelector->selectItemByValue(id) || found;
    if (hasItems(videoSelector)) found = videoSelector->selectItemByValue(id) || found;
    if (hasItems(fboSelector)) found = fboSelector->selectItemByValue(id) || found;
    if (!found) ofLogWarning(moduleName) << "Could not find option in any of the source lists";
}

// The list has already switched the clicked toggle on when this runs, so only the source change
// remains to be requested.
void SourcesEditorWidget::handleImageSelected(std::string& path) { issueSetSource(SourceType::Image, path); }

void SourcesEditorWidget::handleVideoSelected(std::string& path) { issueSetSource(SourceType::Video, path); }

void SourcesEditorWidget::handleFboSelected(std::string& name) { issueSetSource(SourceType::Fbo, name); }

// The path is taken by value, so it stays valid even if the caller's string belonged to the source
// released below. The image list is left as it is; the other two are cleared even when no surface
// is selected.
void SourcesEditorWidget::setImageSource(std::string path) {
    unselectAllOf(videoSelector);
    unselectAllOf(fboSelector);
    if (BaseSurface* surface = surfaceToChange()) surface->setSource(mediaServer->loadImage(path));
}

void SourcesEditorWidget::setVideoSource(std::string path) {
    unselectAllOf(fboSelector);
    unselectAllOf(imageSelector);
    if (BaseSurface* surface = surfaceToChange()) surface->setSource(mediaServer->loadVideo(path));
}

void SourcesEditorWidget::setFboSource(std::string name) {
    unselectAllOf(videoSelector);
    unselectAllOf(imageSelector);
    if (BaseSurface* surface = surfaceToChange()) surface->setSource(mediaServer->loadFboSource(name));
}

// More than a lookup: on success the selected surface's current source has already been given back
// to the server, so the caller must set a new one straight away. Null means that nothing was
// released.
BaseSurface* SourcesEditorWidget::surfaceToChange() {
    BaseSurface* surface = surfaceManager->getSelectedSurface();
    if (surface == nullptr) {
        ofLogWarning(moduleName) << "No surface selected";
        return nullptr;
    }
    // The old source is given back first; the caller then loads the new one.
    releaseSelectedSource();
    return surface;
}

void SourcesEditorWidget::clearSource() {
    BaseSurface* surface = surfaceManager->getSelectedSurface();
    if (surface == nullptr) {
        ofLogWarning(moduleName) << "No surface selected";
        return;
    }
    // Until the next line the surface still refers to media that the unload may have destroyed.
    releaseSelectedSource();
    surface->setSource(surface->getDefaultSource());
}

void SourcesEditorWidget::addMediaServerListeners() {
    if (mediaServer == nullptr) {
        ofLogError("SourcesEditorWidget::addMediaServerListeners") << "Media server not set";
        return;
    }
    // Each registration needs its counterpart in removeMediaServerListeners with the same event,
    // method and priority, otherwise the listener stays attached to the server.
    const int priority = OF_EVENT_ORDER_AFTER_APP;
    ofAddListener(mediaServer->imageAddedEvent, this, &SourcesEditorWidget::handleImageAdded, priority);
    ofAddListener(mediaServer->imageRemovedEvent, this, &SourcesEditorWidget::handleImageRemoved, priority);
    ofAddListener(mediaServer->videoAddedEvent, this, &SourcesEditorWidget::handleVideoAdded, priority);
    ofAddListener(mediaServer->videoRemovedEvent, this, &SourcesEditorWidget::handleVideoRemoved, priority);
    ofAddListener(mediaServer->imageLoadedEvent, this, &SourcesEditorWidget::handleImageLoaded, priority);
    ofAddListener(mediaServer->imageUnloadedEvent, this, &SourcesEditorWidget::handleImageUnloaded, priority);
    ofAddListener(mediaServer->fboSourceAddedEvent, this, &SourcesEditorWidget::handleFboSourceAdded, priority);
    ofAddListener(mediaServer->fboSourceRemovedEvent, this, &SourcesEditorWidget::handleFboSourceRemoved, priority);
    ofAddListener(mediaServer->fboSourceLoadedEvent, this, &SourcesEditorWidget::handleFboSourceLoaded, priority);
    ofAddListener(mediaServer->fboSourceUnloadedEvent, this, &SourcesEditorWidget::handleFboSourceUnloaded,
                  priority);
}

void SourcesEditorWidget::removeMediaServerListeners() {
    if (mediaServer == nullptr) {
        ofLogError("SourcesEditorWidget::removeMediaServerListeners") << "Media server not set";
        return;
    }
    const int priority = OF_EVENT_ORDER_AFTER_APP;
    ofRemoveListener(mediaServer->imageAddedEvent, this, &SourcesEditorWidget::handleImageAdded, priority);
    ofRemoveListener(mediaServer->imageRemovedEvent, this, &SourcesEditorWidget::handleImageRemoved, priority);
    ofRemoveListener(mediaServer->videoAddedEvent, this, &SourcesEditorWidget::handleVideoAdded, priority);
    ofRemoveListener(mediaServer->videoRemovedEvent, this, &SourcesEditorWidget::handleVideoRemoved, priority);
    ofRemoveListener(mediaServer->imageLoadedEvent, this, &SourcesEditorWidget::handleImageLoaded, priority);
    ofRemoveListener(mediaServer->imageUnloadedEvent, this, &SourcesEditorWidget::handleImageUnloaded, priority);
    ofRemoveListener(mediaServer->fboSourceAddedEvent, this, &SourcesEditorWidget::handleFboSourceAdded, priority);
    ofRemoveListener(mediaServer->fboSourceRemovedEvent, this, &SourcesEditorWidget::handleFboSourceRemoved,
                     priority);
    ofRemoveListener(mediaServer->fboSourceLoadedEvent, this, &SourcesEditorWidget::handleFboSourceLoaded, priority);
    ofRemoveListener(mediaServer->fboSourceUnloadedEvent, this, &SourcesEditorWidget::handleFboSourceUnloaded,
                     priority);
}

void SourcesEditorWidget::handleImageAdded(std::string& path) {
    // The lists are filled only in createSelectors, so an added image shows up after the next
    // setup.
    ofLogNotice("SourcesEditorWidget::handleImageAdded") << "Image path: " << path;
}

void SourcesEditorWidget::handleImageRemoved(std::string&) {}
void SourcesEditorWidget::handleVideoAdded(std::string&) {}
void SourcesEditorWidget::handleVideoRemoved(std::string&) {}
void SourcesEditorWidget::handleImageLoaded(std::string&) {}
void SourcesEditorWidget::handleImageUnloaded(std::string&) {}
void SourcesEditorWidget::handleFboSourceAdded(std::string&) {}
void SourcesEditorWidget::handleFboSourceRemoved(std::string&) {}
void SourcesEditorWidget::handleFboSourceLoaded(std::string&) {}
void SourcesEditorWidget::handleFboSourceUnloaded(std::string&) {}

// All three lists are created even when a kind has no media; such a list gets no items and no
// listener, and the hasItems checks pass over it.
void SourcesEditorWidget::createSelectors() {
    deleteSelectors();
    imageSelector = new RadioList();
    videoSelector = new RadioList();
    fboSelector = new RadioList();

    const int numImages = mediaServer->getNumImages();
    const int numVideos = mediaServer->getNumVideos();
    const int numFboSources = mediaServer->getNumFboSources();

    const int priority = OF_EVENT_ORDER_AFTER_APP;
    if (numImages != 0) {
        // Names become labels and paths become values by index, so both vectors must have the same
        // order, with at least as many paths as names.
        imageSelector->setup("Images", mediaServer->getImageNames(), mediaServer->getImagePaths());
        ofAddListener(imageSelector->selectedEvent, this, &SourcesEditorWidget::handleImageSelected, priority);
    }
    if (numVideos != 0) {
        videoSelector->setup("Videos", mediaServer->getVideoNames(), mediaServer->getVideoPaths());
        ofAddListener(videoSelector->selectedEvent, this, &SourcesEditorWidget::handleVideoSelected, priority);
    }
    if (numFboSources != 0) {
        const std::vector<std::string> names = mediaServer->getFboSourceNames();
        // An FBO source is identified by its name, so the names serve as labels and values alike.
        fboSelector->setup("FBOs", names, names);
        ofAddListener(fboSelector->selectedEvent, this, &SourcesEditorWidget::handleFboSelected, priority);
    }

    // Only lists with items take up a column: with images and FBO sources but no videos, the lists
    // stand at x = 20 and x = 250.
    float x = 20.0f;
    for (RadioList* list : {imageSelector, videoSelector, fboSelector}) {
        if (!hasItems(list)) continue;
        list->setPosition(x, 20.0f);
        x += 230.0f;
    }
}

// Must not be reached from a handler of a list's selected event, since RadioList::selectItem still
// writes to its list after notifying. Resetting the pointers makes a second call harmless.
void SourcesEditorWidget::deleteSelectors() {
    // Each list's event goes with it, and with the event the widget's listener.
    delete imageSelector;
    delete videoSelector;
    delete fboSelector;
    imageSelector = nullptr;
    videoSelector = nullptr;
    fboSelector = nullptr;
}

// Requires a selected surface. Loadable sources are unloaded by path, the others by name.
void SourcesEditorWidget::releaseSelectedSource() {
    const BaseSource* source = surfaceManager->getSelectedSurface()->getSource();
    // A copy: the source, and with it its path, may be destroyed by the unload.
    const std::string id = source->isLoadable() ? source->getPath() : source->getName();
    mediaServer->unloadMedia(id);
}

void SourcesEditorWidget::issueSetSource(int sourceType, const std::string& id) {
    BaseSurface* surface = surfaceManager->getSelectedSurface();
    if (surface == nullptr) {
        // A choice can still arrive within a frame of a deselection; a command
        // without a surface would have nothing to act on.
        ofLogWarning(moduleName) << "No surface selected";
        return;
    }
    // The surface is fixed at the moment of the choice and passed along with the type, so one
    // command class serves all three lists.
    cmdManager->exec(new SetSourceCmd(sourceType, id, surface, this));
}

} // namespace velmora
} // namespace ofx
