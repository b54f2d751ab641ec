#pragma once
// Folders of a test's own: a fresh scratch folder removed with everything in
// it, and the same made the data folder (ofSetDataPathRoot) while it lives.
// Header-only, so any test program can include it without linking anything more.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "ofFilePath.h"

namespace velmora_test {

/// A fresh folder under the system's temporary folder, removed with everything
/// in it on destruction (read-only sub-folders a test made included).
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) root = pattern;
    }
    ~TemporaryFolder() {
        if (root.empty()) return;
        namespace fs = std::filesystem;
        std::error_code error;
        // Undo any read-only folder a test made, so that everything can go.
        for (auto it = fs::recursive_directory_iterator(root, error), end = fs::recursive_directory_iterator();
             !error && it != end; it.increment(error)) {
            if (it->symlink_status(error).type() == fs::file_type::directory)
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(root, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    /// Whether the folder could be made.
    bool ok() const { return !root.empty(); }
    /// The folder, absolute, without a trailing "/" (empty when it could not be made).
    const std::filesystem::path& path() const { return root; }

private:
    std::filesystem::path root;
};

/// A fresh temporary folder that is the data folder (ofSetDataPathRoot) while
/// the object lives; removed with its contents, and the earlier data folder
/// restored, when it is destroyed.
class TemporaryDataFolder {
public:
    TemporaryDataFolder() : previousRoot(ofGetDataPathRoot()) {
        if (folder.ok()) root = folder.path().string() + "/";
        if (!root.empty()) ofSetDataPathRoot(root);
    }
    ~TemporaryDataFolder() { ofSetDataPathRoot(previousRoot); }
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    /// Whether the folder could be made.
    bool ok() const { return !root.empty(); }
    /// The folder, absolute, ending in "/" (empty when it could not be made).
    const std::string& path() const { return root; }
    /// The sub-folder `relative` of the folder (made if missing), absolute,
    /// ending in "/"; for example subfolder("sources/images").
    std::string subfolder(const std::string& relative) const {
        std::string result = root + relative;
        if (result.empty() || result.back() != '/') result += '/';
        std::error_code ignored;
        std::filesystem::create_directories(result, ignored);
        return result;
    }

private:
    std::string previousRoot;
    TemporaryFolder folder; // removed after the data folder is restored
    std::string root;
};

} // namespace velmora_test
