#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "ofDirectory.h"
#include "ofEvent.h"
#include "ofThread.h"

namespace ofx {
namespace velmora {

/// Lists one folder's media files of one kind, copies them into the local
/// media folder of that kind, and can poll the folder for a changing count.
///
/// Construction lists the folder through the extension filter of the media
/// type (videos: mp4, h264, mov, avi, ogv, mpeg, mkv; images: png, jpg, jpeg;
/// matched whatever their case), sorts the listing in natural order (2.png
/// before 10.png), records each file as the folder path followed directly by
/// its name, and copies each file into "sources/videos/" or "sources/images/"
/// inside the data folder without ever replacing a file already there. This is
/// how media on the boot partition and USB sticks reach the local folders.
///
/// The folder is outside input: a missing or unreadable folder lists nothing,
/// and only regular files are listed or copied (a FIFO, a broken link or a
/// folder named like a picture is left out) and nothing throws or blocks. A
/// missing folder (no USB stick, no boot partition) is no fault: the first
/// watcher of a run over it logs one notice (module "DirectoryWatcher"), later
/// ones and the polling say nothing. Anything else odd is the platform's to
/// log, once per watcher, however often it polls. Over the local folder itself
/// every file is its own destination and nothing is copied or logged. A copy
/// cut short leaves no partial file.
///
/// After `beginWatch` a thread of the watcher's own re-lists the folder every
/// interval and notifies `filesAddedEvent` or `filesRemovedEvent` when the
/// count grows or shrinks; nothing is copied then and `getFilePaths` keeps the
/// list made at construction. The constructor, `beginWatch`, the getters and
/// the destructor belong to the owning thread; the polling thread touches only
/// the listing, the count and the two events, so nothing is locked.
class DirectoryWatcher : public ofThread {
public:
    /// Notified on the polling thread, with the watcher as sender, when a
    /// re-listing finds more files than the last one.
    ofEvent<void> filesAddedEvent;
    /// Notified the same way when a re-listing finds fewer files.
    ofEvent<void> filesRemovedEvent;

    /// Lists `path` (relative paths lie in the data folder) for `mediaType`
    /// (`SourceType::Image` or `SourceType::Video`), records and copies what it
    /// finds. Any other media type logs "Unkonwn media type" at fatal level
    /// (module "DirectoryWatcher::DirectoryWatcher") and ends the process with
    /// status 1 before anything is listed.
    DirectoryWatcher(std::string path, int mediaType);
    /// Stops the polling thread, when there is one, and waits for it; this
    /// returns as soon as the thread finishes its current listing.
    ~DirectoryWatcher() override;

    // A watcher is tied to its thread and its folder; a copy would be neither.
    DirectoryWatcher(const DirectoryWatcher&) = delete;
    DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

    /// Starts polling the folder every `ms` milliseconds on the watcher's own
    /// thread. The platform refuses, with a warning, when it already polls.
    void beginWatch(int ms);

    /// The files found at construction, folder path followed by file name, in
    /// natural order. Never changes afterwards, so any thread may read it.
    const std::vector<std::string>& getFilePaths() const;
    /// The media type given to the constructor.
    int getMediaType() const;

protected:
    /// The polling loop: re-list, compare the count, notify, sleep; until stopped.
    void threadedFunction() override;

private:
    ofDirectory directory;
    std::vector<std::string> filePaths;
    std::string directoryPath;
    int mediaType;
    int numFiles;
    // Atomic because a second `beginWatch` (refused by the platform while the
    // thread runs) still stores its interval, which the running thread reads.
    std::atomic<std::int64_t> interval;
};

} // namespace velmora
} // namespace ofx
