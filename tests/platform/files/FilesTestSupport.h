#pragma once
// Scratch folders, a data folder to resolve into, and small file helpers for
// the file-area tests.

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "ofFilePath.h"

namespace files_test {

namespace fs = std::filesystem;

/// A fresh folder under the system's temporary folder, removed with everything
/// in it on destruction.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "velmora-files-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) root = pattern;
    }
    ~TemporaryFolder() {
        std::error_code error;
        // Undo any read-only folder a test made, so everything can go.
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error)) {
            if (it->symlink_status(error).type() == fs::file_type::directory)
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(root, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& path() const { return root; }

private:
    fs::path root;
};

inline void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

/// Every name in `folder`, hidden ones included, sorted.
inline std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Runs `work` on a thread and waits at most `limit`. When it has not finished
/// by then, a blocked reader of `fifo` is released by opening it for writing,
/// so a failing test ends instead of hanging. True when `work` finished in time.
inline bool finishesWithin(std::chrono::milliseconds limit, const std::function<void()>& work, const fs::path& fifo) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    const bool inTime = done.wait_for(limit) == std::future_status::ready;
    if (!inTime) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    runner.join();
    return inTime;
}

/// Makes writes beyond `bytes` into any regular file fail (EFBIG), for as long
/// as it lives: a disk-full kind of failure in the middle of a write that even
/// root cannot avoid. SIGXFSZ is ignored meanwhile so the write only fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        active = ::getrlimit(RLIMIT_FSIZE, &previous) == 0;
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        active = active && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (active) ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isActive() const { return active; }

private:
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
    bool active = false;
};

/// Bytes of every value, repeated to `size`: binary content that a text-mode
/// copy or a short read would change.
inline std::string binaryContents(std::size_t size) {
    std::string contents(size, '\0');
    for (std::size_t i = 0; i < size; ++i) contents[i] = static_cast<char>((i * 7 + i / 256) % 256);
    return contents;
}

/// A scratch folder holding "data/" as the data folder, with the working
/// directory in the scratch folder (beside "data/"); both restored afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty()) << "cannot create a temporary folder";
        previousRoot = ofGetDataPathRoot();
        previousCwd = fs::current_path();
        fs::create_directories(scratch.path() / "data");
        // The folder as the system reports it (mkdtemp under a linked /tmp).
        base = fs::canonical(scratch.path());
        data = base / "data";
        fs::current_path(base);
        ofSetDataPathRoot(data.string());
    }
    void TearDown() override {
        fs::current_path(previousCwd);
        ofSetDataPathRoot(previousRoot);
    }

    TemporaryFolder scratch;
    fs::path base;
    fs::path data;

private:
    std::string previousRoot;
    fs::path previousCwd;
};

} // namespace files_test
