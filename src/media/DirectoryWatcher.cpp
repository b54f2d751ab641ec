#include "DirectoryWatcher.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

#include "sources/SourceType.h"
#include "ofFile.h"
#include "ofLog.h"

namespace ofx {
namespace velmora {

namespace {

const char* const videoExtensions[] = {"mp4", "h264", "mov", "avi", "ogv", "mpeg", "mkv"};
const char* const imageExtensions[] = {"png", "jpg", "jpeg"};

// The boot folder and the USB sticks are absent on most starts, and each is
// watched twice (videos and images): an absent folder is worth one notice a
// run, not an error per watcher.
bool firstMentionThisRun(const std::string& folder) {
    static std::mutex guard;
    static std::set<std::string> mentioned;
    std::lock_guard<std::mutex> lock(guard);
    return mentioned.insert(folder).second;
}

} // namespace

DirectoryWatcher::DirectoryWatcher(std::string path, int mediaType)
    : directoryPath(std::move(path)), mediaType(mediaType), numFiles(0), interval(0) {
    std::string localFolder;
    if (mediaType == SourceType::Video) {
        for (const char* extension : videoExtensions) directory.allowExt(extension);
        localFolder = "sources/videos/";
    } else if (mediaType == SourceType::Image) {
        for (const char* extension : imageExtensions) directory.allowExt(extension);
        localFolder = "sources/images/";
    } else {
        ofLogFatalError("DirectoryWatcher::DirectoryWatcher") << "Unkonwn media type";
        std::exit(1);
    }

    directory.open(directoryPath);
    if (directory.exists()) {
        directory.listDir();
    } else if (firstMentionThisRun(directory.getAbsolutePath())) {
        ofLogNotice("DirectoryWatcher") << "No folder " << directory.getAbsolutePath() << ": no media taken from it";
    }
    directory.sort(ofDirectory::SortMode::Natural);

    const std::size_t count = directory.size();
    filePaths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = directory.getName(i);
        filePaths.push_back(directoryPath + name);
        // Over the local folder itself every file is its own destination,
        // which the platform takes as nothing to copy.
        ofFile file(filePaths.back(), ofFile::ReadOnly);
        file.copyTo(localFolder + name, true, false);
    }
    numFiles = static_cast<int>(count);
}

DirectoryWatcher::~DirectoryWatcher() {
    // Joined here, not in ofThread's destructor: by then this object's part,
    // which the thread is using, would already be gone.
    waitForThread(true);
}

void DirectoryWatcher::beginWatch(int ms) {
    interval = ms;
    startThread();
}

const std::vector<std::string>& DirectoryWatcher::getFilePaths() const { return filePaths; }

int DirectoryWatcher::getMediaType() const { return mediaType; }

void DirectoryWatcher::threadedFunction() {
    while (isThreadRunning()) {
        // An absent folder was mentioned at construction; the listing would
        // otherwise say so again every interval.
        const int count = directory.exists() ? static_cast<int>(directory.listDir()) : 0;
        if (count > numFiles) {
            ofLogVerbose("DirectoryWatcher") << "Directory changed";
            numFiles = count;
            ofNotifyEvent(filesAddedEvent, this);
        } else if (count < numFiles) {
            numFiles = count;
            ofNotifyEvent(filesRemovedEvent, this);
        }
        sleep(static_cast<long>(interval.load()));
    }
}

} // namespace velmora
} // namespace ofx
