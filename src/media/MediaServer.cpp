/*
 * Loads, shares, drives and releases media sources. `loadMedia` and `unloadMedia` pick a helper by
 * type, and the helpers meet in `loadedSources`, which maps a key to a source whose reference
 * count says how many uses are open. Image and video loads run through `loadFile`, which takes a
 * creator function for the part that differs. Generated sources sit in `fboSources` from
 * registration on and enter `loadedSources` only while in use, so the per-frame calls walk the
 * first container and the playback calls the second.
 */
#include "MediaServer.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "sources/BaseSource.h"
#include "sources/FboSource.h"
#include "sources/ImageSource.h"
#include "sources/SourceType.h"
#include "sources/VideoSource.h"
#include "ofExit.h"
#include "ofFilePath.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace ofx {
namespace velmora {

// Read while the constructor builds the two local watchers, so a later change does not move
// folders already listed.
bool absolutePathSwitch = false;

namespace {

const char* const moduleName = "MediaServer";

// Takes the text after the last "/": "sources/images/a.png" gives "a.png". Keeping empty pieces
// also means the split yields at least one piece, so `back()` has an element to return.
std::vector<std::string> lastPathComponents(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const std::string& path : paths) {
        // Empty pieces are kept, so a path ending in "/" gives an empty name.
        names.push_back(ofSplitString(path, "/", false, false).back());
    }
    return names;
}

// `ofExit` only asks the main loop to close and then returns; `std::exit` ends the process here.
// Callers rely on this not returning: `loadFboSource` would otherwise go on to dereference an end
// iterator.
[[noreturn]] void closeAndExit() {
    ofExit(1);
    std::exit(1);
}

} // namespace

MediaServer::MediaServer() : MediaServer(ExternalFolders()) {}

// Members are built in the order the header declares them, whatever the order written here. That
// order decides which copy wins, since copying never overwrites: with clip.mp4 on both usb0 and
// usb2, the one from usb0 reaches the local folder first and stays. Each outside folder is visited
// twice, once per media type.
MediaServer::MediaServer(const ExternalFolders& folders)
    : videoWatcher(ofToDataPath("sources/videos/", absolutePathSwitch), SourceType::Video),
      bootVideoWatcher(folders.boot, SourceType::Video),
      usb0VideoWatcher(folders.usb0, SourceType::Video),
      usb1VideoWatcher(folders.usb1, SourceType::Video),
      usb2VideoWatcher(folders.usb2, SourceType::Video),
      usb3VideoWatcher(folders.usb3, SourceType::Video),
      imageWatcher(ofToDataPath("sources/images/", absolutePathSwitch), SourceType::Image),
      bootImageWatcher(folders.boot, SourceType::Image),
      usb0ImageWatcher(folders.usb0, SourceType::Image),
      usb1ImageWatcher(folders.usb1, SourceType::Image),
      usb2ImageWatcher(folders.usb2, SourceType::Image),
      usb3ImageWatcher(folders.usb3, SourceType::Image) {
    imageWatcher.beginWatch(5000);
}

MediaServer::~MediaServer() {
    // Loaded videos would otherwise keep playing (with sound) after the server
    // is gone. Generated sources are the host's: they are told apart by their
    // registration, since a host's subclass may set any type.
    for (auto& entry : loadedSources) {
        BaseSource* source = entry.second;
        // Compares pointers without calling into the source, so nothing is asked of a host object
        // at this point.
        if (isRegistered(source)) continue;
        source->clear();
        delete source;
    }
    loadedSources.clear();
}

void MediaServer::setup() {}

// `loadFboSource` switches the active flag on and the last `unloadFboSource` switches it off, so a
// registered source nobody has loaded normally costs just this test.
void MediaServer::update() {
    for (FboSource* source : fboSources) {
        if (source->isActive() || source->runsInBackground()) source->updateFbo();
    }
}

// The flags are read again here. A source that was idle during `update` and is loaded before this
// call is drawn in the same frame without an `updateFbo` first.
void MediaServer::draw() {
    for (FboSource* source : fboSources) {
        if (source->isActive() || source->runsInBackground()) source->drawFbo();
    }
}

void MediaServer::restart() {
    for (auto& entry : loadedSources) {
        if (entry.second->getType() != SourceType::Video) continue;
        // The type value alone does not prove the class, because a host's subclass may set any
        // type; the cast yields null for such a source and it is skipped. A video shared by
        // several users is held once and so restarts once.
        if (auto* video = dynamic_cast<VideoSource*>(entry.second)) video->restart();
    }
}

// Reaches the videos loaded at this moment; one loaded afterwards is not paused by this call.
void MediaServer::pause() {
    for (auto& entry : loadedSources) {
        if (entry.second->getType() != SourceType::Video) continue;
        if (auto* video = dynamic_cast<VideoSource*>(entry.second)) video->pause();
    }
}

// Resumes without regard to which videos `pause` had reached, since no record of that is kept.
void MediaServer::resume() {
    for (auto& entry : loadedSources) {
        if (entry.second->getType() != SourceType::Video) continue;
        if (auto* video = dynamic_cast<VideoSource*>(entry.second)) video->resume();
    }
}

int MediaServer::getNumImages() const { return static_cast<int>(imageWatcher.getFilePaths().size()); }

int MediaServer::getNumVideos() const { return static_cast<int>(videoWatcher.getFilePaths().size()); }

int MediaServer::getNumFboSources() const { return static_cast<int>(fboSources.size()); }

const std::vector<std::string>& MediaServer::getImagePaths() const { return imageWatcher.getFilePaths(); }

const std::vector<std::string>& MediaServer::getVideoPaths() const { return videoWatcher.getFilePaths(); }

std::vector<std::string> MediaServer::getImageNames() const { return lastPathComponents(getImagePaths()); }

std::vector<std::string> MediaServer::getVideoNames() const { return lastPathComponents(getVideoPaths()); }

std::vector<std::string> MediaServer::getFboSourceNames() const {
    std::vector<std::string> names;
    names.reserve(fboSources.size());
    for (FboSource* source : fboSources) names.push_back(source->getName());
    return names;
}

// Lacks the data folder prefix that `ofToDataPath` puts on the listed paths. Keys are compared as
// text, so a path built from this folder and the matching entry of `getImagePaths` are two keys
// and load the file twice.
std::string MediaServer::getDefaultImageDir() const { return "sources/images/"; }

std::string MediaServer::getDefaultVideoDir() const { return "sources/videos/"; }

std::string MediaServer::getDefaultMediaDir(int type) const {
    if (type == SourceType::Image) return getDefaultImageDir();
    if (type == SourceType::Video) return getDefaultVideoDir();
    ofLogFatalError(moduleName) << "Could not get default media dir. Unknown source type: " << type;
    std::exit(1);
}

BaseSource* MediaServer::loadMedia(const std::string& path, int type) {
    if (type == SourceType::Image) return loadImage(path);
    if (type == SourceType::Video) return loadVideo(path);
    if (type == SourceType::Fbo) return loadFboSource(path);
    ofLogFatalError(moduleName) << "Can not load media of unknown type: " << type;
    std::exit(1);
}

namespace {

BaseSource* createImageSource(const std::string& path) {
    auto* source = new ImageSource();
    source->loadImage(path);
    return source;
}

BaseSource* createVideoSource(const std::string& path) {
    auto* source = new VideoSource();
    source->loadVideo(path);
    return source;
}

} // namespace

BaseSource* MediaServer::loadImage(const std::string& path) {
    return loadFile(path, "Image", imageLoadedEvent, &createImageSource);
}

BaseSource* MediaServer::loadVideo(const std::string& path) {
    return loadFile(path, "Video", videoLoadedEvent, &createVideoSource);
}

BaseSource* MediaServer::loadFile(const std::string& path, const char* kind, ofEvent<std::string>& loaded,
                                  BaseSource* (*create)(const std::string& path)) {
    // Listeners receive the event argument as a modifiable reference, hence a local string instead
    // of the caller's const path.
    std::string key = path;
    // The lookup goes by key alone and does not look at the kind. Images, videos and generated
    // names share one map, so a key must stand for one kind only.
    auto held = loadedSources.find(key);
    if (held != loadedSources.end()) {
        BaseSource* source = held->second;
        source->referenceCount++;
        ofLogNotice(moduleName) << "Current reference count for " << key << " = " << source->referenceCount;
        ofLogNotice(moduleName) << kind << " " << key << " already loaded";
        ofNotifyEvent(loaded, key, this);
        return source;
    }
    BaseSource* source = create(key);
    // Stored before the event goes out, so a listener can already find the source by its path. The
    // count is not set here: it is the one the new source brings with it.
    loadedSources[key] = source;
    ofLogNotice(moduleName) << "Initialized reference count of " << key << " to " << source->referenceCount;
    ofNotifyEvent(loaded, key, this);
    return source;
}

void MediaServer::unloadMedia(const std::string& path) {
    // Callers pass the source's own path or name, which dies with the source.
    const std::string key = path;
    // Tested first because `getSourceByPath` ends the process on a missing key, while releasing
    // something not held is tolerated here.
    if (loadedSources.find(key) == loadedSources.end()) {
        ofLogNotice(moduleName) << "Nothing to unload";
        return;
    }
    BaseSource* source = getSourceByPath(key);
    switch (source->getType()) {
    case SourceType::Image: unloadImage(key); break;
    case SourceType::Video: unloadVideo(key); break;
    case SourceType::Fbo: unloadFboSource(key); break;
    default:
        ofLogFatalError(moduleName) << "Attempt to unload media of unknown type";
        std::exit(1);
    }
}

void MediaServer::unloadImage(const std::string& path) {
    std::string key = path;
    BaseSource* source = getSourceByPath(key);
    ofLogNotice(moduleName) << "Unload image, current reference count: " << source->referenceCount;
    source->referenceCount--;
    ofLogNotice(moduleName) << "New reference count: " << source->referenceCount;
    // With two users the count goes from 2 to 1 and the image stays; the next release takes it to
    // 0 and falls through to the removal.
    if (source->referenceCount > 0) {
        ofLogNotice(moduleName) << "Not unloading image as it is being referenced elsewhere";
        return;
    }
    ofLogNotice(moduleName) << "Removing image " << key;
    ofLogNotice(moduleName) << "Source count BEFORE image removal: " << loadedSources.size() << "\n";
    source->clear();
    delete source;
    loadedSources.erase(key);
    ofLogNotice(moduleName) << "Source count AFTER image removal: " << loadedSources.size() << "\n";
    // The source and its map entry are gone by now, so listeners get the path only; looking it up
    // again without reloading it would be fatal.
    ofNotifyEvent(imageUnloadedEvent, key, this);
}

void MediaServer::unloadVideo(const std::string& path) {
    std::string key = path;
    BaseSource* source = getSourceByPath(key);
    source->referenceCount--;
    if (source->referenceCount > 0) {
        ofLogNotice(moduleName) << "Not unloading video as it is being referenced elsewhere";
        return;
    }
    ofLogNotice(moduleName) << "Removing video " << key;
    ofLogNotice(moduleName) << "Source count before video removal: " << loadedSources.size() << "\n";
    // Clearing comes before deletion because a loaded video could otherwise go on playing, with
    // sound.
    source->clear();
    delete source;
    loadedSources.erase(key);
    ofLogNotice(moduleName) << "Source count after video removal: " << loadedSources.size() << "\n";
    ofNotifyEvent(videoUnloadedEvent, key, this);
}

// Ignores reference counts: an image with three users is deleted at once. Pointers handed out for
// images and videos dangle afterwards, so their users must drop them.
void MediaServer::clear() {
    for (auto& entry : loadedSources) {
        BaseSource* source = entry.second;
        if (source->getType() == SourceType::Fbo) continue;
        source->clear();
        delete source;
    }
    loadedSources.clear();
}

void MediaServer::addFboSource(FboSource& source) { addFboSource(&source); }

void MediaServer::addFboSource(FboSource* source) {
    assert(source != nullptr && "addFboSource needs a source: pass the host's FboSource object");
    ofLogNotice(moduleName) << "Attempting to add FBO source with name " << source->getName();
    // Names must be unique because they serve as keys and `loadFboSource` takes the first match.
    // They are compared before `setup` runs, so a source must already carry its final name when it
    // is registered.
    for (FboSource* registered : fboSources) {
        if (registered->getName() == source->getName()) {
            ofLogWarning(moduleName) << "Attempt to add FBO source with duplicate name";
            closeAndExit();
        }
    }
    ofLogNotice(moduleName) << "Source new, adding";
    fboSources.push_back(source);
    source->setup();
}

BaseSource* MediaServer::loadFboSource(const std::string& name) {
    const std::string key = name;
    ofLogNotice(moduleName) << "Attempting to load FBO source with name " << key;
    auto registered = std::find_if(fboSources.begin(), fboSources.end(),
                                   [&key](const FboSource* source) { return source->getName() == key; });
    if (registered == fboSources.end()) {
        ofLogError(moduleName) << "Attempt to load non existing FBO source: " << key;
        closeAndExit();
    }
    auto held = loadedSources.find(key);
    if (held != loadedSources.end()) {
        BaseSource* source = held->second;
        source->referenceCount++;
        ofLogNotice(moduleName) << "Current " << key << "reference count: " << source->referenceCount;
        source->setActive(true);
        return source;
    }
    FboSource* source = *registered;
    // Set, not incremented, so a count left over from before `clear` does not carry on. Two loads
    // and two unloads then give 1, 2, 1, 0.
    source->referenceCount = 1;
    ofLogNotice(moduleName) << "Current " << key << " reference count: " << source->referenceCount;
    loadedSources[key] = source;
    source->setActive(true);
    return source;
}

void MediaServer::unloadFboSource(const std::string& name) {
    std::string key = name;
    ofLogNotice(moduleName) << "Attempt to unload FBO source " << key;
    auto held = loadedSources.find(key);
    if (held == loadedSources.end()) {
        ofLogWarning(moduleName) << "FBO source not loaded";
        return;
    }
    BaseSource* source = held->second;
    source->referenceCount--;
    ofLogNotice(moduleName) << "Current " << key << "reference count: " << source->referenceCount;
    if (source->referenceCount > 0) return;
    ofLogNotice(moduleName) << key << " reference count <= 0, removing from loaded sources";
    // Brings a count that has dropped below zero back to 0 before the source goes idle.
    source->referenceCount = 0;
    source->setActive(false);
    // Only the map entry goes; the object is the host's and is not deleted, so a later load can
    // take it up again.
    loadedSources.erase(held);
    ofLogNotice(moduleName) << "Source count after FBO source removal: " << loadedSources.size() << "\n";
    ofNotifyEvent(fboSourceUnloadedEvent, key, this);
}

BaseSource* MediaServer::getSourceByPath(const std::string& path) {
    // Uses `find` because `operator[]` would insert a null source under an unknown key, which the
    // loops over `loadedSources` would then dereference.
    auto held = loadedSources.find(path);
    if (held == loadedSources.end()) {
        ofLogFatalError(moduleName) << "Could not find source by path: " << path;
        std::exit(1);
    }
    return held->second;
}

bool MediaServer::isRegistered(const BaseSource* source) const {
    return std::find(fboSources.begin(), fboSources.end(), source) != fboSources.end();
}

} // namespace velmora
} // namespace ofx
