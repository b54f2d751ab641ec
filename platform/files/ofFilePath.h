#pragma once
// Paths relative to the data folder, and the filesystem namespace.

#include <filesystem>
#include <string>

namespace of {
namespace filesystem = std::filesystem;
}

/// Resolves `path` into the data folder. A relative path lies inside the data
/// folder; with `makeAbsolute` false the result leads there from the working
/// directory, otherwise it is absolute. A trailing slash is kept. An absolute
/// path, or one already inside the data folder, comes back unchanged.
std::string ofToDataPath(const std::string& path, bool makeAbsolute = false);
/// Sets the data folder (tests use a temporary one). By default it is `data/`
/// beside the executable.
void ofSetDataPathRoot(const std::string& root);
/// The data folder as an absolute path, ending in "/".
std::string ofGetDataPathRoot();
