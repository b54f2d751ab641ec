// The data-folder path rule: where the data folder is and how relative paths
// are resolved into it. Purely lexical: nothing here touches the disk but the
// lookup of the executable and of the working directory.
#include "ofFilePath.h"

#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Never destroyed, so that paths can still be resolved from static destructors
// and from threads that outlive main.
std::mutex& rootLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::string& rootStorage() {
    static std::string* root = new std::string;
    return *root;
}

std::string withoutTrailingSlashes(std::string text) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string withTrailingSlash(std::string text) {
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

fs::path workingDirectory() {
    std::error_code error;
    fs::path cwd = fs::current_path(error);
    if (error) return fs::path();
    return cwd;
}

// An absolute, lexically normal folder path ending in "/".
std::string normalizedRoot(const fs::path& root) {
    fs::path absolute = root;
    if (absolute.is_relative()) absolute = workingDirectory() / absolute;
    return withTrailingSlash(withoutTrailingSlashes(absolute.lexically_normal().string()));
}

std::string defaultRoot() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) return normalizedRoot(workingDirectory() / "data");
    return normalizedRoot(executable.parent_path() / "data");
}

// True when the components of `prefix` begin `path` (both lexically normal).
bool startsWithComponents(const fs::path& path, const fs::path& prefix) {
    auto pathPart = path.begin();
    for (const fs::path& part : prefix) {
        if (part.empty()) continue;
        if (pathPart == path.end() || *pathPart != part) return false;
        ++pathPart;
    }
    return true;
}

} // namespace

void ofSetDataPathRoot(const std::string& root) {
    std::string normalized = root.empty() ? defaultRoot() : normalizedRoot(fs::path(root));
    std::lock_guard<std::mutex> guard(rootLock());
    rootStorage() = normalized;
}

std::string ofGetDataPathRoot() {
    std::lock_guard<std::mutex> guard(rootLock());
    std::string& root = rootStorage();
    if (root.empty()) root = defaultRoot();
    return root;
}

std::string ofToDataPath(const std::string& path, bool makeAbsolute) {
    if (!path.empty() && path.front() == '/') return path;

    const fs::path root(withoutTrailingSlashes(ofGetDataPathRoot()));
    const fs::path cwd = workingDirectory();
    const fs::path given = fs::path(path).lexically_normal();
    // An empty path names the data folder itself, which is a folder.
    const bool trailingSlash = path.empty() || path.back() == '/';

    // A relative path that already leads into the data folder from the working
    // directory is the result of an earlier call: resolving it again must not
    // nest it a second time.
    bool alreadyResolved = false;
    if (!cwd.empty()) {
        const fs::path rootFromCwd = root.lexically_relative(cwd);
        alreadyResolved = !path.empty() && !rootFromCwd.empty() && rootFromCwd != "." &&
                          startsWithComponents(given, rootFromCwd) &&
                          startsWithComponents((cwd / given).lexically_normal(), root);
    }
    if (alreadyResolved && !makeAbsolute) return path;

    const fs::path resolved = (alreadyResolved ? cwd / given : root / given).lexically_normal();
    std::string result;
    if (makeAbsolute || cwd.empty()) {
        result = resolved.string();
    } else {
        const fs::path relative = resolved.lexically_relative(cwd);
        result = relative.empty() ? resolved.string() : relative.string();
    }
    result = withoutTrailingSlashes(result);
    return trailingSlash ? withTrailingSlash(result) : result;
}

const char* of::priv::fileKindName(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
    case file_type::directory: return "a folder";
    case file_type::fifo: return "a FIFO";
    case file_type::socket: return "a socket";
    case file_type::block: return "a block device";
    case file_type::character: return "a character device";
    case file_type::symlink: return "a link";
    case file_type::regular: return "a regular file";
    case file_type::not_found: return "a broken link";
    default: return "not a regular file";
    }
}
