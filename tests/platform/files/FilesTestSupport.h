#pragma once
// A data folder to resolve into, blocked readers released on time, binary
// contents, and the scratch folders, file helpers and write limit of
// tests/support, for the file-area tests.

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

#include "FileContents.h"
#include "FileSizeLimit.h"
#include "TemporaryFolder.h"
#include "ofFilePath.h"

namespace files_test {

namespace fs = std::filesystem;

using velmora_test::entriesOf;
using velmora_test::FileSizeLimit;
using velmora_test::readFile;
using velmora_test::TemporaryFolder;
using velmora_test::writeFile;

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
        ASSERT_TRUE(scratch.ok()) << "cannot create a temporary folder";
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
