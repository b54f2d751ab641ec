#pragma once

#include <map>
#include <string>
#include <vector>

#include "DirectoryWatcher.h"
#include "ofEvent.h"

namespace ofx {
namespace velmora {

class BaseSource;
class FboSource;

/// How the media server resolves the two local media folders against the data
/// folder: false (the default) gives paths relative to the working directory
/// that lead into the data folder, true gives absolute paths. A host may set it
/// before constructing the media server; nothing in the system writes it.
extern bool absolutePathSwitch;

/// The one place sources come from: it knows the media files on offer, loads
/// each image or video once per path and shares it by reference count, and
/// keeps and drives the registry of generated sources a host supplies.
///
/// Construction builds twelve folder watchers, for videos and then for images:
/// the local media folder ("sources/videos/", "sources/images/" in the data
/// folder), the boot images folder and the four USB folders. Each lists its
/// folder and copies what it finds into the local folder of its kind without
/// overwriting; the local images watcher then polls its folder every 5000 ms.
/// The local folders are listed before anything is copied into them, so media
/// copied in at a start are on offer from the next start on.
///
/// Sources are held under a key: the path exactly as the caller gave it
/// (compared as text) for images and videos, the name for generated sources.
/// The server owns the image and video sources it loaded and releases those
/// still loaded when it is destroyed; generated sources belong to the host,
/// which keeps them alive for as long as the server runs. Fatal faults (an
/// unknown media type, a missing key, a duplicate or unknown generated source)
/// log one line and end the process with status 1. Main thread only, except
/// for the image watcher's thread, which touches nothing of the server.
class MediaServer {
public:
    /// The folders outside the data folder whose media are copied in at start.
    /// The defaults are the application's; tests point them at folders of their own.
    struct ExternalFolders {
        std::string boot = "/boot/ofxvelmora/sources/images/";
        std::string usb0 = "/media/usb0/";
        std::string usb1 = "/media/usb1/";
        std::string usb2 = "/media/usb2/";
        std::string usb3 = "/media/usb3/";
    };

    // The twelve events carry a path or name and are notified on the main
    // thread with the server as sender. Only image loaded and unloaded, video
    // loaded and unloaded and generated source unloaded are ever notified.
    ofEvent<std::string> imageAddedEvent;        ///< Never notified.
    ofEvent<std::string> imageRemovedEvent;      ///< Never notified.
    ofEvent<std::string> videoAddedEvent;        ///< Never notified.
    ofEvent<std::string> videoRemovedEvent;      ///< Never notified.
    ofEvent<std::string> fboSourceAddedEvent;    ///< Never notified.
    ofEvent<std::string> fboSourceRemovedEvent;  ///< Never notified.
    ofEvent<std::string> imageLoadedEvent;       ///< The path, on every `loadImage`.
    ofEvent<std::string> imageUnloadedEvent;     ///< The path, when `unloadImage` destroys the source.
    ofEvent<std::string> videoLoadedEvent;       ///< The path, on every `loadVideo`.
    ofEvent<std::string> videoUnloadedEvent;     ///< The path, when `unloadVideo` destroys the source.
    ofEvent<std::string> fboSourceLoadedEvent;   ///< Never notified.
    ofEvent<std::string> fboSourceUnloadedEvent; ///< The name, when `unloadFboSource` reaches count 0.

    /// Builds the watchers over the application's boot and USB folders (which
    /// lists and copies the media) and starts the local images watcher's polling.
    MediaServer();
    /// The same over other boot and USB folders; for tests.
    explicit MediaServer(const ExternalFolders& folders);
    /// Clears and destroys the image and video sources still loaded (never a
    /// registered generated source), then stops the watchers' threads.
    ~MediaServer();

    // The server owns its sources and watchers; a copy would own them twice.
    MediaServer(const MediaServer&) = delete;
    MediaServer& operator=(const MediaServer&) = delete;

    /// Does nothing; the application calls it at start.
    void setup();
    /// Per frame, before the mode updates: `updateFbo` on each registered
    /// generated source that is active or runs in background, in registration
    /// order. Allocates nothing itself.
    void update();
    /// Per frame, before the surfaces draw: `drawFbo` on the same selection.
    /// Needs the GL context.
    void draw();

    /// Restarts every loaded video from its start (in key order); other sources stay.
    void restart();
    /// Pauses every loaded video.
    void pause();
    /// Resumes every loaded video.
    void resume();

    /// Number of image files on offer (the local images folder at construction).
    int getNumImages() const;
    /// Number of video files on offer.
    int getNumVideos() const;
    /// Number of registered generated sources.
    int getNumFboSources() const;
    /// The image files on offer: local folder path + file name, natural order,
    /// as listed at construction; the list never changes.
    const std::vector<std::string>& getImagePaths() const;
    /// The video files on offer, the same way.
    const std::vector<std::string>& getVideoPaths() const;
    /// The file names of `getImagePaths`, in the same order.
    std::vector<std::string> getImageNames() const;
    /// The file names of `getVideoPaths`, in the same order.
    std::vector<std::string> getVideoNames() const;
    /// The names of the registered generated sources, in registration order.
    std::vector<std::string> getFboSourceNames() const;

    /// "sources/images/".
    std::string getDefaultImageDir() const;
    /// "sources/videos/".
    std::string getDefaultVideoDir() const;
    /// The default folder of `type` (`SourceType::Image` or `SourceType::Video`);
    /// any other type is fatal.
    std::string getDefaultMediaDir(int type) const;

    /// Loads `path` as an image or video, or the generated source named `path`,
    /// by `type` (a `SourceType` value); any other type is fatal. The source
    /// belongs to the server (or, generated, to the host).
    BaseSource* loadMedia(const std::string& path, int type);
    /// The image source held under `path`, made and loaded on first use and
    /// shared afterwards: each call adds one to its count and notifies
    /// `imageLoadedEvent`. Needs the GL context for the texture.
    BaseSource* loadImage(const std::string& path);
    /// The same for a video source and `videoLoadedEvent`.
    BaseSource* loadVideo(const std::string& path);
    /// Releases one use of the source held under `path` (a loadable source's
    /// path, any other source's name), by its kind. A key that is not held logs
    /// "Nothing to unload" and changes nothing. `path` may be the source's own
    /// path or name: it is copied before the source can go.
    void unloadMedia(const std::string& path);
    /// Lowers the image's count and, at 0, clears and destroys it and notifies
    /// `imageUnloadedEvent`. A key that is not held is fatal.
    void unloadImage(const std::string& path);
    /// The same for a video source and `videoUnloadedEvent`.
    void unloadVideo(const std::string& path);
    /// Clears and destroys every loaded image and video source and forgets all
    /// loaded sources; generated ones stay registered with their counts and
    /// flags. Notifies nothing.
    void clear();

    /// Registers `source` (owned by the host, kept alive by it while the server
    /// runs) and calls its `setup`. A name already registered logs a warning,
    /// asks the platform to close and ends the process with status 1.
    void addFboSource(FboSource& source);
    /// The same; `source` must not be null.
    void addFboSource(FboSource* source);
    /// Adds one use of the registered generated source `name` and makes it
    /// active. A name never registered logs an error, asks the platform to
    /// close and ends the process with status 1.
    BaseSource* loadFboSource(const std::string& name);
    /// Releases one use of the generated source `name`; the last one makes it
    /// inactive, drops it from the loaded sources (it stays registered) and
    /// notifies `fboSourceUnloadedEvent`. A name not loaded logs a warning.
    void unloadFboSource(const std::string& name);

    /// The source held under `path` (not owned by the caller); a key that is
    /// not held is fatal.
    BaseSource* getSourceByPath(const std::string& path);

private:
    /// The shared load of a media file: a lookup raising the count when the
    /// path is held, otherwise `create` makes and loads the source. `kind`
    /// ("Image", "Video") words the log line; `loaded` is notified either way.
    BaseSource* loadFile(const std::string& path, const char* kind, ofEvent<std::string>& loaded,
                         BaseSource* (*create)(const std::string& path));
    bool isRegistered(const BaseSource* source) const;

    DirectoryWatcher videoWatcher;
    DirectoryWatcher bootVideoWatcher;
    DirectoryWatcher usb0VideoWatcher;
    DirectoryWatcher usb1VideoWatcher;
    DirectoryWatcher usb2VideoWatcher;
    DirectoryWatcher usb3VideoWatcher;
    DirectoryWatcher imageWatcher;
    DirectoryWatcher bootImageWatcher;
    DirectoryWatcher usb0ImageWatcher;
    DirectoryWatcher usb1ImageWatcher;
    DirectoryWatcher usb2ImageWatcher;
    DirectoryWatcher usb3ImageWatcher;

    std::map<std::string, BaseSource*> loadedSources;
    std::vector<FboSource*> fboSources;
};

} // namespace velmora
} // namespace ofx
