// A save that reports success survives a power cut: the new file's data is
// flushed before it is renamed into place, the folder holding the new entry
// is flushed after, and a folder that cannot be flushed makes the save fail.
// Every fsync of this test program goes through the recorder below, which
// notes what each call flushed and can make the next folder flush fail.

#include "FilesTestSupport.h"

#include "ofAtomicFile.h"
#include "ofAtomicFileWriter.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using files_test::readFile;
using files_test::writeFile;

// One fsync as the writer made it: the path of what was flushed, whether it
// was a folder, and what the target held at that moment.
struct Flush {
    std::string path;
    bool folder = false;
    std::string targetContents;
};

struct FsyncRecorder {
    std::mutex mutex;
    bool recording = false;
    fs::path target;
    std::vector<Flush> flushes;
    int failFoldersWith = 0; // an errno for every folder flush, 0: none
};

FsyncRecorder& recorder() {
    static FsyncRecorder instance;
    return instance;
}

std::string pathOfDescriptor(int descriptor) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    return length < 0 ? std::string() : std::string(path, static_cast<std::size_t>(length));
}

// Records the save while one test asks for it.
class Recording {
public:
    explicit Recording(const fs::path& target, int failFoldersWith = 0) {
        std::lock_guard<std::mutex> lock(recorder().mutex);
        recorder().recording = true;
        recorder().target = target;
        recorder().flushes.clear();
        recorder().failFoldersWith = failFoldersWith;
    }
    ~Recording() {
        std::lock_guard<std::mutex> lock(recorder().mutex);
        recorder().recording = false;
        recorder().failFoldersWith = 0;
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    std::vector<Flush> flushes() {
        std::lock_guard<std::mutex> lock(recorder().mutex);
        return recorder().flushes;
    }
};

class ofAtomicFileDurabilityTest : public files_test::DataFolderTest {};

TEST_F(ofAtomicFileDurabilityTest, DataIsFlushedBeforeTheRenameAndTheFolderAfter) {
    struct Row {
        const char* name;
        bool replaceExisting;
        bool targetExists;
    };
    const Row rows[] = {
        {"replacing an existing file", true, true},
        {"creating a new file", true, false},
        {"creating without replacing", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path target = data / "ofxvelmora.xml";
        fs::remove(target);
        if (row.targetExists) writeFile(target, "old");
        const std::string before = row.targetExists ? "old" : "";
        Recording recording(target);
        ofAtomicFileWriter writer(target.string());
        ASSERT_TRUE(writer.isOpen()) << writer.getError();
        const std::string temporary = writer.getTemporaryPath();
        ASSERT_TRUE(writer.write("new", 3));
        ASSERT_TRUE(writer.commit(row.replaceExisting)) << writer.getError();

        const std::vector<Flush> flushes = recording.flushes();
        ASSERT_EQ(flushes.size(), 2u);
        EXPECT_FALSE(flushes[0].folder);
        EXPECT_EQ(flushes[0].path, temporary) << "the data is flushed under its temporary name";
        EXPECT_EQ(flushes[0].targetContents, before) << "before the rename";
        EXPECT_TRUE(flushes[1].folder);
        EXPECT_EQ(flushes[1].path, data.string()) << "the folder holding the target";
        EXPECT_EQ(flushes[1].targetContents, "new") << "after the rename";
    }
}

TEST_F(ofAtomicFileDurabilityTest, AFolderThatCannotBeFlushedFailsTheSave) {
    const fs::path target = data / "ofxvelmora.xml";
    writeFile(target, "old");
    {
        Recording recording(target, EIO);
        ofAtomicFileWriter writer(target.string());
        ASSERT_TRUE(writer.write("new", 3));
        EXPECT_FALSE(writer.commit(true));
        EXPECT_EQ(writer.getError(), "flushing the folder to disk failed: " + std::generic_category().message(EIO));
        // The rename is done and cannot be taken back; the caller only learns
        // that it may not last.
        EXPECT_EQ(readFile(target), "new");
    }
    {
        Recording recording(target, EIO);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool saved = ofWriteFileAtomically(target.string(), "newer");
        const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_FALSE(saved) << "a save reports success only once it is durable";
        EXPECT_NE(out.find("flushing the folder to disk failed"), std::string::npos) << out;
    }
}

TEST_F(ofAtomicFileDurabilityTest, FoldersASaveCreatesAreFlushedIntoTheirParents) {
    const fs::path target = data / "projects/new/ofxvelmora.xml";
    Recording recording(target);
    ASSERT_TRUE(ofWriteFileAtomically(target.string(), "<a/>"));
    std::vector<std::string> folders;
    for (const Flush& flush : recording.flushes()) {
        if (flush.folder) folders.push_back(flush.path);
    }
    // Each new folder's entry lives in its parent: without these a power cut
    // can take the whole new branch, file and all.
    const std::vector<std::string> expected = {(data / "projects/new").string(), (data / "projects").string(),
                                               data.string()};
    EXPECT_EQ(folders, expected);
}

} // namespace

// Every fsync of this program. Calls outside a recording pass straight on.
extern "C" int fsync(int descriptor) {
    FsyncRecorder& state = recorder();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.recording) {
            struct stat status {};
            const bool folder = ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
            std::error_code error;
            state.flushes.push_back({pathOfDescriptor(descriptor), folder,
                                     fs::exists(state.target, error) ? readFile(state.target) : std::string()});
            if (folder && state.failFoldersWith != 0) {
                errno = state.failFoldersWith;
                return -1;
            }
        }
    }
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}
