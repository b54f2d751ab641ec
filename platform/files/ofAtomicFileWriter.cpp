// Temporary-file-and-rename writing on POSIX descriptors (every write, flush and
// close checked). Leaves out cross-filesystem targets: the temporary file always
// sits in the target's own folder, so the final rename never copies.
#include "ofAtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// Temporary names must differ between threads and processes writing beside the
// same target; O_EXCL catches the rare collision and we try another name.
constexpr std::size_t suffixDigits = 16;
const char* const temporaryExtension = ".tmp";

// Everything of a temporary name but its random part: the target's folder,
// then "." and the target's name (hidden, so folder listings never offer a
// half-written file) and ".".
std::string temporaryPrefixFor(const std::string& targetPath) {
    const std::size_t slash = targetPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : targetPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? targetPath : targetPath.substr(slash + 1);
    // Keep the name well below NAME_MAX once the suffix is added.
    if (name.size() > 200) name.resize(200);
    return folder + "." + name + ".";
}

// Whether `name` is exactly suffixDigits lowercase hexadecimal digits
// followed by the temporary extension.
bool isTemporarySuffix(const std::string& name) {
    const std::size_t extension = std::char_traits<char>::length(temporaryExtension);
    if (name.size() != suffixDigits + extension || name.compare(suffixDigits, extension, temporaryExtension) != 0)
        return false;
    for (std::size_t i = 0; i < suffixDigits; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string temporaryNameFor(const std::string& targetPath, unsigned attempt) {
    static std::atomic<unsigned> counter{0};

    unsigned long long mix = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    mix ^= static_cast<unsigned long long>(::getpid()) << 32;
    mix ^= static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull;
    mix ^= attempt;
    char suffix[suffixDigits + 1];
    std::snprintf(suffix, sizeof suffix, "%016llx", mix);
    return temporaryPrefixFor(targetPath) + suffix + temporaryExtension;
}

} // namespace

ofAtomicFileWriter::ofAtomicFileWriter(const std::string& targetPath, unsigned mode) : targetPath(targetPath) {
    if (targetPath.empty() || targetPath.back() == '/') {
        fail("not a file path", EINVAL);
        return;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = temporaryNameFor(targetPath, attempt);
        const int opened = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                  static_cast<mode_t>(mode & 07777));
        if (opened >= 0) {
            descriptor = opened;
            temporaryPath = candidate;
            return;
        }
        if (errno != EEXIST) {
            fail("cannot create a temporary file beside it", errno);
            return;
        }
    }
    fail("cannot find a free temporary name beside it", EEXIST);
}

ofAtomicFileWriter::~ofAtomicFileWriter() {
    if (!committed) discard();
}

bool ofAtomicFileWriter::isOpen() const { return descriptor >= 0 && !spoiled; }

bool ofAtomicFileWriter::write(const void* data, std::size_t size) {
    if (!isOpen()) return fail("the temporary file is not open", EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail("write failed", errno);
        }
        if (written == 0) return fail("write failed", EIO);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ofAtomicFileWriter::setPermissions(unsigned mode) {
    if (!isOpen()) return fail("the temporary file is not open", EBADF);
    if (::fchmod(descriptor, static_cast<mode_t>(mode & 07777)) != 0) return fail("cannot set permissions", errno);
    return true;
}

bool ofAtomicFileWriter::commit(bool replaceExisting) {
    if (!isOpen()) return fail("the temporary file is not open", EBADF);
    if (::fsync(descriptor) != 0) return fail("flush to disk failed", errno);
    const int closing = descriptor;
    descriptor = -1;
    // After a failed close the data may be lost; the file must not be used.
    if (::close(closing) != 0) return fail("close failed", errno);

    if (replaceExisting) {
        if (::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) return fail("rename failed", errno);
    } else {
        // Refuse an existing target atomically, so a file that appeared since the
        // caller looked is never replaced.
        if (::renameat2(AT_FDCWD, temporaryPath.c_str(), AT_FDCWD, targetPath.c_str(), RENAME_NOREPLACE) != 0) {
            const int renameError = errno;
            if (renameError != EINVAL && renameError != ENOSYS && renameError != ENOTSUP)
                return fail(renameError == EEXIST ? "the target already exists" : "rename failed", renameError);
            // The filesystem cannot rename without replacing: a hard link refuses an
            // existing name just as atomically.
            if (::link(temporaryPath.c_str(), targetPath.c_str()) != 0)
                return fail(errno == EEXIST ? "the target already exists" : "cannot put the file in place", errno);
            ::unlink(temporaryPath.c_str());
        }
    }
    committed = true;
    temporaryPath.clear();
    // The new contents are in place, but a power cut before the folder is on
    // the disk may still bring the old file back: not a success to report.
    const std::size_t slash = targetPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : targetPath.substr(0, slash));
    if (const int folderError = syncFolder(folder)) {
        error = "flushing the folder to disk failed: " + std::generic_category().message(folderError);
        return false;
    }
    error.clear();
    return true;
}

std::vector<std::string> ofAtomicFileWriter::removeLeftovers(const std::string& targetPath) {
    std::vector<std::string> removed;
    if (targetPath.empty() || targetPath.back() == '/') return removed;
    const std::string prefix = temporaryPrefixFor(targetPath);
    const std::size_t slash = prefix.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
    const std::string namePrefix = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    for (const fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, namePrefix.size(), namePrefix) != 0 || !isTemporarySuffix(name.substr(namePrefix.size())))
            continue;
        // Not followed: a link or a folder of that name is nobody's leftover.
        std::error_code kindError;
        if (!entry->is_symlink(kindError) && entry->is_regular_file(kindError) && !kindError) {
            const std::string path = (slash == std::string::npos ? std::string() : folder) + name;
            if (::unlink(path.c_str()) == 0) removed.push_back(path);
        }
    }
    return removed;
}

int ofAtomicFileWriter::syncFolder(const std::string& folderPath) {
    // A rename or a new entry is a change to the folder, not to the file, and
    // stays in memory until the folder itself is flushed.
    const int folderDescriptor = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0) return errno;
    const int synced = ::fsync(folderDescriptor) == 0 ? 0 : errno;
    ::close(folderDescriptor);
    return synced;
}

const std::string& ofAtomicFileWriter::getError() const { return error; }

const std::string& ofAtomicFileWriter::getTargetPath() const { return targetPath; }

const std::string& ofAtomicFileWriter::getTemporaryPath() const { return temporaryPath; }

bool ofAtomicFileWriter::fail(const std::string& what, int errorNumber) {
    error = what + ": " + std::generic_category().message(errorNumber);
    spoiled = true;
    discard();
    return false;
}

void ofAtomicFileWriter::discard() {
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
    if (!temporaryPath.empty()) {
        ::unlink(temporaryPath.c_str());
        temporaryPath.clear();
    }
}
