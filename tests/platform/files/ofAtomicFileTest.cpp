/*
 * Exercises atomic file writing at two levels: the ofWriteFileAtomically function, and the
 * ofAtomicFileWriter object with its open, write and commit steps. Each test builds its files
 * under the fixture's data folder, performs a write, and then compares both the target's bytes and
 * the complete folder listing, so that a stray temporary file fails the test as surely as wrong
 * contents. Failures are provoked with a file size limit, obstacles in the path, a rival file and
 * a killed child process. The last test then covers the cleanup of what such a killed process
 * leaves behind.
 */
#include "FilesTestSupport.h"

#include "ofAtomicFile.h"
#include "ofAtomicFileWriter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;
using files_test::binaryContents;
using files_test::entriesOf;
using files_test::FileSizeLimit;
using files_test::readFile;
using files_test::writeFile;

class ofAtomicFileTest : public files_test::DataFolderTest {};

TEST_F(ofAtomicFileTest, WritesTheWholeFileCreatingFolders) {
    const std::string contents = binaryContents(100 * 1024);
    // Nothing in this test creates projects/new, so the write itself has to.
    const fs::path target = data / "projects/new/ofxvelmora.xml";
    EXPECT_TRUE(ofWriteFileAtomically(target.string(), contents));
    EXPECT_EQ(readFile(target), contents);
    // Comparing the whole listing with one name also proves that no temporary file stayed beside
    // the target.
    EXPECT_EQ(entriesOf(target.parent_path()), std::vector<std::string>{"ofxvelmora.xml"});

    EXPECT_TRUE(ofWriteFileAtomically("relative.xml", "<a/>")) << "a relative path lies in the data folder";
    EXPECT_EQ(readFile(data / "relative.xml"), "<a/>");
    // The target still holds 100 KiB here, so this also checks that a shorter replacement leaves
    // no old tail.
    EXPECT_TRUE(ofWriteFileAtomically(target.string(), "")) << "an empty file is a valid file";
    EXPECT_EQ(readFile(target), "");
}

TEST_F(ofAtomicFileTest, ReplacingKeepsPermissionsAndLinks) {
    const fs::path target = data / "ofxvelmora.xml";
    writeFile(target, "old");
    // The mode 0640 is telling: a new file under the common umask 022 gets 0644 and one from
    // mkstemp gets 0600, so finding 0640 afterwards means the old mode was carried over to the
    // replacement.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(ofWriteFileAtomically(target.string(), "new"));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // The link text is relative and resolves against the folder holding the link, so it leads to
    // the target above.
    fs::create_symlink("ofxvelmora.xml", data / "link.xml");
    ASSERT_TRUE(ofWriteFileAtomically((data / "link.xml").string(), "through the link"));
    // Both checks are needed: renaming a new file onto the link's own path would give the right
    // contents through link.xml, but turn the link into a regular file and leave the target old.
    EXPECT_TRUE(fs::is_symlink(data / "link.xml"));
    EXPECT_EQ(readFile(target), "through the link");
}

TEST_F(ofAtomicFileTest, FailureLeavesTheOldFileUntouched) {
    const std::string oldContents = "<old>kept</old>";
    writeFile(data / "settings/ofxvelmora.xml", oldContents);
    writeFile(data / "blocker", "a file");
    fs::create_directories(data / "folder.xml/inner");
    struct Case {
        const char* name;
        fs::path target;
        // The folder whose listing must be the same before and after the attempt, chosen as the
        // place where a leftover would show.
        fs::path watched;
        rlim_t sizeLimit; // 0: none
        const char* reason;
    };
    // The first row allows 4096 bytes for a 65536-byte payload, so writing starts but cannot
    // finish. The second has a folder where the file should go, and watches that folder to see
    // that its inner entry survives. In the third, blocker is a file, so no folder can be made at
    // that path.
    const Case cases[] = {
        {"write fails halfway", data / "settings/ofxvelmora.xml", data / "settings", 4096, "write failed"},
        {"target is a folder", data / "folder.xml", data / "folder.xml", 0, "not a regular file"},
        {"parent is a regular file", data / "blocker/ofxvelmora.xml", data, 0, "cannot create folder"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> before = entriesOf(row.watched);
        // Starts as true so that the later EXPECT_FALSE can pass only if the call really reported
        // failure.
        bool written = true;
        testing::internal::CaptureStderr();
        {
            // Lives in an inner block so that the limit object is gone before the captured output
            // is read and the next row begins. It stays null for rows with no limit.
            std::unique_ptr<FileSizeLimit> limit;
            if (row.sizeLimit) {
                limit = std::make_unique<FileSizeLimit>(row.sizeLimit);
                ASSERT_TRUE(limit->isActive());
            }
            written = ofWriteFileAtomically(row.target.string(), binaryContents(64 * 1024));
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(written);
        EXPECT_EQ(entriesOf(row.watched), before) << "no temporary file may remain";
        EXPECT_NE(err.find("[ error ] ofWriteFileAtomically: cannot write "), std::string::npos) << err;
        EXPECT_NE(err.find(row.reason), std::string::npos) << err;
    }
    EXPECT_EQ(readFile(data / "settings/ofxvelmora.xml"), oldContents);
    EXPECT_EQ(readFile(data / "blocker"), "a file");
}

TEST_F(ofAtomicFileTest, WriterWithoutCommitLeavesNothingBehind) {
    const fs::path target = data / "a.xml";
    {
        // The block ends the writer's life without a commit, which makes its destructor
        // responsible for the cleanup.
        ofAtomicFileWriter writer(target.string());
        ASSERT_TRUE(writer.isOpen()) << writer.getError();
        EXPECT_TRUE(writer.write("partial", 7));
        // Without this check the empty folder at the end would prove little, since a temporary
        // file might never have existed.
        EXPECT_TRUE(fs::exists(writer.getTemporaryPath()));
        // A rename is atomic only within one file system, which a file in the same folder ensures
        // in the ordinary case.
        EXPECT_EQ(fs::path(writer.getTemporaryPath()).parent_path(), data) << "the temporary file sits beside the target";
    }
    EXPECT_TRUE(entriesOf(data).empty());
}

TEST_F(ofAtomicFileTest, CommitWithoutReplacingKeepsATargetThatAppearedMeanwhile) {
    const fs::path target = data / "a.png";
    ofAtomicFileWriter writer(target.string());
    ASSERT_TRUE(writer.write("new", 3));
    // The rival file appears after the writer has opened and written, so a check made only at
    // opening time would not notice it.
    writeFile(target, "arrived first");
    EXPECT_FALSE(writer.commit(false));
    EXPECT_NE(writer.getError().find("already exists"), std::string::npos) << writer.getError();
    EXPECT_EQ(readFile(target), "arrived first");
    // The writer is still alive here, so the failed commit itself must have removed the temporary
    // file, not the destructor.
    EXPECT_EQ(entriesOf(data), std::vector<std::string>{"a.png"});
}


TEST_F(ofAtomicFileTest, LeftoversOfWritersThatDiedAreRemovedAndNothingElse) {
    const fs::path target = data / "ofxvelmora.xml";
    writeFile(target, "<surfaces></surfaces>\n");
    // A save killed mid-way: the writer's process ends before commit or
    // discard, as when the power goes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ofAtomicFileWriter writer(target.string());
        const bool written = writer.isOpen() && writer.write("<surfaces><surf", 15);
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    // Waiting makes sure that the child is gone before the folder is examined.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The temporary file's name is not known in advance, so it is found as whatever lies beside
    // the target.
    std::vector<std::string> killed;
    for (const std::string& name : entriesOf(data)) {
        if (name != "ofxvelmora.xml") killed.push_back(name);
    }
    ASSERT_EQ(killed.size(), 1u) << "the killed save leaves its temporary file";

    // Names close to the writer's own that are someone else's.
    const std::vector<std::string> kept = {
        ".ofxvelmora.xml.0123456789ABCDEF.tmp",  // the writer writes lowercase digits
        ".ofxvelmora.xml.0123456789abcde.tmp",   // one digit short
        ".ofxvelmora.xml.0123456789abcdef0.tmp", // one digit more
        ".ofxvelmora.xml.0123456789abcdef.bak",
        "ofxvelmora.xml.0123456789abcdef.tmp",   // not hidden
        ".other.xml.0123456789abcdef.tmp",       // another target's
        ".ofxvelmora.xml.0123456789abcdef.tmp.keep",
    };
    // Each file holds its own name, so the later comparison shows both that it survived and that
    // it was not changed.
    for (const std::string& name : kept) writeFile(data / name, name);
    writeFile(data / "elsewhere", "a link's target");
    // This link and the folder after it match the temporary name pattern exactly, so they can be
    // spared only by looking at the kind of entry.
    fs::create_symlink("elsewhere", data / ".ofxvelmora.xml.1111111111111111.tmp");
    fs::create_directories(data / ".ofxvelmora.xml.2222222222222222.tmp");
    writeFile(data / ".ofxvelmora.xml.3333333333333333.tmp", "another killed save");

    const std::vector<std::string> removed = ofAtomicFileWriter::removeLeftovers(target.string());

    std::vector<std::string> expectedRemoved = {(data / killed[0]).string(),
                                                (data / ".ofxvelmora.xml.3333333333333333.tmp").string()};
    std::vector<std::string> sortedRemoved = removed;
    // The order of removal is not part of what is tested, so both lists are sorted before they are
    // compared.
    std::sort(sortedRemoved.begin(), sortedRemoved.end());
    std::sort(expectedRemoved.begin(), expectedRemoved.end());
    EXPECT_EQ(sortedRemoved, expectedRemoved);
    EXPECT_EQ(readFile(target), "<surfaces></surfaces>\n");
    for (const std::string& name : kept) EXPECT_EQ(readFile(data / name), name) << name;
    EXPECT_TRUE(fs::is_symlink(data / ".ofxvelmora.xml.1111111111111111.tmp"));
    EXPECT_EQ(readFile(data / "elsewhere"), "a link's target");
    EXPECT_TRUE(fs::is_directory(data / ".ofxvelmora.xml.2222222222222222.tmp"));
    EXPECT_FALSE(fs::exists(data / killed[0]));
    // Nothing left to remove: a second start removes nothing.
    EXPECT_TRUE(ofAtomicFileWriter::removeLeftovers(target.string()).empty());
}

} // namespace
