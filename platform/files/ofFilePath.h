#pragma once
// Paths relative to the data folder, and the filesystem namespace.

#include <filesystem>
#include <string>

namespace of {
namespace filesystem = std::filesystem;
}

/// Resolves `path` into the data folder. A relative path lies inside the data
/// folder; with `makeAbsolute` false the result leads there from the working
/// directory ("data/sources/images/", or "../../data/..." from elsewhere),
/// otherwise it is absolute. Results are lexically normal ("a/./b/../c" gives
/// ".../a/c") and a trailing slash is kept; the empty path names the data folder
/// itself, with a trailing slash. An absolute path comes back unchanged, and so
/// does a relative one that already leads into the data folder from the working
/// directory (with `makeAbsolute` true it is made absolute), so resolving twice
/// is harmless. Purely lexical: the disk is not consulted. Any thread.
std::string ofToDataPath(const std::string& path, bool makeAbsolute = false);
/// Sets the data folder (tests use a temporary one): a relative `root` is taken
/// from the working directory, and the empty text restores the default. By
/// default it is `data/` beside the executable (found through /proc/self/exe;
/// beside the working directory when that cannot be read). Any thread.
void ofSetDataPathRoot(const std::string& root);
/// The data folder as an absolute, lexically normal path, ending in "/". Any thread.
std::string ofGetDataPathRoot();

namespace of {
namespace priv {
/// Words for a kind of file in log lines: "a folder", "a FIFO", "a socket",
/// "a block device", "a character device", "a link", "a regular file",
/// "a broken link" (not found behind a link), otherwise "not a regular file".
const char* fileKindName(std::filesystem::file_type type);
} // namespace priv
} // namespace of
