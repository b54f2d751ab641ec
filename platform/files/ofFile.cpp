// Files on std::filesystem (error_code forms only) and, for copying, on POSIX
// descriptors so the source's kind is checked on the very descriptor read from.
#include "ofFile.h"

#include "ofAtomicFileWriter.h"
#include "ofFilePath.h"
#include "ofLog.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Links are followed, so a link whose target is gone reports as not found. The error code is
// dropped; callers learn of a failure from the type in the returned status.
fs::file_status statusOf(const std::string& path) {
    std::error_code error;
    return fs::status(path, error);
}

std::string errorText(int errorNumber) { return std::generic_category().message(errorNumber); }

// If the working directory cannot be read, the path is only normalised and stays as given. A
// trailing slash survives normalisation.
std::string absoluteFrom(const std::string& path, bool relativeToData) {
    if (relativeToData) return ofToDataPath(path, true);
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? fs::path(path) : absolute).lexically_normal().string();
}

// Closes a descriptor when leaving scope.
class DescriptorGuard {
public:
    explicit DescriptorGuard(int descriptor) : descriptor(descriptor) {}
    ~DescriptorGuard() {
        // A failed ::open leaves -1 here, which must not reach ::close.
        if (descriptor >= 0) ::close(descriptor);
    }
    DescriptorGuard(const DescriptorGuard&) = delete;
    DescriptorGuard& operator=(const DescriptorGuard&) = delete;
    int get() const { return descriptor; }

private:
    int descriptor;
};

} // namespace

ofFile::ofFile() = default;

ofFile::ofFile(const std::string& path, Mode mode, bool binary) { open(path, mode, binary); }

ofFile::~ofFile() = default;

ofFile::ofFile(ofFile&& other) noexcept
    : givenPath(std::move(other.givenPath)),
      absolutePath(std::move(other.absolutePath)),
      mode(other.mode),
      stream(std::move(other.stream)) {
    // The stream has moved away, so the source must not go on reporting a mode that implies one.
    other.mode = Reference;
}

ofFile& ofFile::operator=(ofFile&& other) noexcept {
    if (this != &other) {
        givenPath = std::move(other.givenPath);
        absolutePath = std::move(other.absolutePath);
        mode = other.mode;
        // Move assignment of an fstream closes the file this object had open before taking over
        // the other one.
        stream = std::move(other.stream);
        other.mode = Reference;
    }
    return *this;
}

bool ofFile::open(const std::string& path, Mode openMode, bool binary) {
    // An fstream that is already open refuses a second open, so the old file has to go first. Path
    // and mode are then set even if the open fails below, which is why isOpen() and not getMode()
    // tells the outcome.
    close();
    givenPath = path;
    // An empty path resolves to the data folder, so absolutePath is never empty after an open.
    absolutePath = ofToDataPath(path, true);
    mode = openMode;
    if (mode == Reference) return true;

    // Refuse anything but a regular file before opening: opening a FIFO blocks
    // until a writer appears, opening a device may act on it.
    const fs::file_status status = statusOf(absolutePath);
    // A broken link counts as not present: ReadOnly refuses it, while the writing modes go on and
    // try to create its target.
    const bool present = fs::exists(status);
    if (present && !fs::is_regular_file(status)) {
        ofLogError("ofFile::open") << "cannot open " << absolutePath << ": it is " << of::priv::fileKindName(status.type());
        return false;
    }
    if (!present && mode == ReadOnly) {
        ofLogError("ofFile::open") << "cannot open " << absolutePath << ": no such file";
        return false;
    }

    std::ios_base::openmode flags = binary ? std::ios_base::binary : std::ios_base::openmode();
    switch (mode) {
    case ReadOnly: flags |= std::ios_base::in; break;
    case WriteOnly: flags |= std::ios_base::out | std::ios_base::trunc; break;
    case ReadWrite:
        flags |= std::ios_base::in | std::ios_base::out;
        // in | out alone keeps existing contents but fails on a missing file; adding trunc creates
        // it. It is added only when nothing is there, so an existing file is not emptied.
        if (!present) flags |= std::ios_base::trunc;
        break;
    case Append: flags |= std::ios_base::out | std::ios_base::app; break;
    case Reference: break;
    }
    stream.open(absolutePath, flags);
    if (!stream.is_open()) {
        // Saved at once, because logging and building strings may change errno.
        const int openError = errno;
        ofLogError("ofFile::open") << "cannot open " << absolutePath << ": " << errorText(openError);
        stream.clear();
        return false;
    }
    return true;
}

void ofFile::close() {
    // Closing an fstream that is not open sets failbit, hence the test. The clear below also drops
    // an eofbit left by reading to the end.
    if (stream.is_open()) stream.close();
    stream.clear();
}

bool ofFile::isOpen() const { return stream.is_open(); }

ofFile::Mode ofFile::getMode() const { return mode; }

std::fstream& ofFile::getStream() { return stream; }

// The separate stream leaves the read position of the member stream alone. Text written through
// that stream but not yet flushed is not seen here.
std::string ofFile::readToString() const {
    const fs::file_status status = statusOf(absolutePath);
    if (!fs::is_regular_file(status)) {
        ofLogError("ofFile::readToString") << "cannot read " << absolutePath << ": "
                                           << (fs::exists(status) ? of::priv::fileKindName(status.type()) : "no such file");
        return std::string();
    }
    std::ifstream input(absolutePath, std::ios_base::in | std::ios_base::binary);
    std::ostringstream contents;
    // Inserting an empty buffer sets failbit on contents, not on input, so an empty file gives an
    // empty string without an error line.
    if (input.is_open()) contents << input.rdbuf();
    if (!input.is_open() || input.bad()) {
        ofLogError("ofFile::readToString") << "cannot read " << absolutePath;
        return std::string();
    }
    return contents.str();
}

// An empty absolutePath means no path was set. The disk is asked on each call; nothing is cached.
bool ofFile::exists() const { return !absolutePath.empty() && fs::exists(statusOf(absolutePath)); }

bool ofFile::isFile() const { return !absolutePath.empty() && fs::is_regular_file(statusOf(absolutePath)); }

bool ofFile::isDirectory() const { return !absolutePath.empty() && fs::is_directory(statusOf(absolutePath)); }

std::string ofFile::getFileName() const {
    // Without stripping the slashes, "sources/images/" would have an empty filename; stripped, it
    // gives "images".
    std::string text = givenPath;
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return fs::path(text).filename().string();
}

std::string ofFile::getAbsolutePath() const { return absolutePath; }

const std::string& ofFile::path() const { return givenPath; }

// The checks run from source to destination before anything is created, so a refused copy leaves
// no new folders behind.
bool ofFile::copyTo(const std::string& destination, bool bRelativeToData, bool overwrite) const {
    const char* module = "ofFile::copyTo";
    if (absolutePath.empty()) {
        ofLogError(module) << "cannot copy to " << destination << ": no source file";
        return false;
    }
    const fs::file_status sourceStatus = statusOf(absolutePath);
    if (!fs::is_regular_file(sourceStatus)) {
        ofLogError(module) << "cannot copy " << absolutePath << ": it is "
                           << (fs::exists(sourceStatus) ? of::priv::fileKindName(sourceStatus.type()) : "missing");
        return false;
    }

    std::error_code error;
    // For the source a.png, the destination "out/" gives out/a.png, while "out" names the copy
    // itself.
    fs::path target(absoluteFrom(destination, bRelativeToData));
    // Only an explicit trailing slash makes the destination a folder: a folder
    // that merely has the file's name is in the way, not a place to copy into.
    if (destination.empty() || destination.back() == '/') target /= fs::path(absolutePath).filename();
    const std::string targetText = target.string();

    // symlink_status does not follow links, so a broken link at the destination counts as existing
    // and needs overwrite too.
    const fs::file_status targetStatus = fs::symlink_status(target, error);
    if (fs::exists(targetStatus)) {
        // The file itself (a watcher over the local media folder copies every
        // file onto itself): there is nothing to copy and nothing to say.
        if (fs::equivalent(absolutePath, target, error) && !error) return true;
        if (!overwrite) {
            ofLogWarning(module) << targetText << " already exists, not overwriting it";
            ofLogError(module) << "could not copy " << absolutePath << " to " << targetText;
            return false;
        }
        // Here links are followed, so a link to a folder is refused just like a folder, even with
        // overwrite.
        if (fs::is_directory(fs::status(target, error))) {
            ofLogError(module) << "could not copy " << absolutePath << " to " << targetText << ": it is a folder";
            return false;
        }
    }

    fs::create_directories(target.parent_path(), error);
    // create_directories also returns false when the folder already exists, so only the error code
    // tells a failure.
    if (error) {
        ofLogError(module) << "could not copy " << absolutePath << " to " << targetText << ": cannot create folder "
                           << target.parent_path().string() << ": " << error.message();
        return false;
    }

    // O_NONBLOCK so that a source swapped for a FIFO since the check above
    // cannot hang us; the descriptor's own kind is checked again.
    DescriptorGuard source(::open(absolutePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat sourceInfo {};
    if (source.get() < 0 || ::fstat(source.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        // errno describes only a failed open; a source of the wrong kind sets none, so EINVAL
        // stands for the other cases.
        const int openError = source.get() < 0 ? errno : EINVAL;
        ofLogError(module) << "could not copy " << absolutePath << " to " << targetText
                           << ": cannot read the source: " << errorText(openError);
        return false;
    }

    // The mask keeps the permission bits alone: 04755 becomes 0755, without the set-user-ID bit.
    ofAtomicFileWriter writer(targetText, sourceInfo.st_mode & 0777);
    bool copied = writer.isOpen();
    std::string failure;
    std::vector<char> buffer(64 * 1024);
    while (copied) {
        const ssize_t count = ::read(source.get(), buffer.data(), buffer.size());
        // A signal interrupted the read before it delivered data; nothing is lost by trying again.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            failure = "read failed: " + errorText(errno);
            copied = false;
            break;
        }
        // Zero is the end of the file. With full reads, 150000 bytes arrive as 65536, 65536 and
        // 18928, then 0.
        if (count == 0) break;
        // A failed write ends the loop with failure still empty, so the log line below takes its
        // text from the writer.
        copied = writer.write(buffer.data(), static_cast<std::size_t>(count));
    }
    // commit runs only after a complete copy. It receives overwrite as well, since a destination
    // may have appeared after the check above.
    copied = copied && writer.commit(overwrite);
    if (!copied) {
        ofLogError(module) << "could not copy " << absolutePath << " to " << targetText << ": "
                           << (failure.empty() ? writer.getError() : failure);
        return false;
    }
    ofLogVerbose(module) << "copied " << absolutePath << " to " << targetText;
    return true;
}

bool ofFile::doesFileExist(const std::string& path, bool bRelativeToData) {
    // A folder counts as existing too, and a broken link does not, unlike in the destination check
    // of copyTo.
    return fs::exists(statusOf(absoluteFrom(path, bRelativeToData)));
}
