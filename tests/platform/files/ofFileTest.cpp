/*
 * Tests ofFile: copying with copyTo, opening in the various modes, and the questions it answers
 * about a path. A source file of known bytes is prepared for each test, and the copy tests compare
 * the destination, the surrounding folder listing and the captured log with what was there before.
 * Most tests run a table of cases through one loop, so a new situation usually needs just one more
 * row. Operations that could hang on a FIFO run under a five-second bound, and messages are
 * expected on standard output for warnings and standard error for errors.
 */
#include "FilesTestSupport.h"

#include "ofFile.h"

namespace {

namespace fs = std::filesystem;
using files_test::binaryContents;
using files_test::entriesOf;
using files_test::FileSizeLimit;
using files_test::finishesWithin;
using files_test::readFile;
using files_test::writeFile;

// Each test starts with incoming/a.png in the data folder, holding sourceBytes. A test that needs
// a larger source overwrites that file and leaves the member as it is.
class ofFileTest : public files_test::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        source = data / "incoming/a.png";
        writeFile(source, sourceBytes);
    }
    const std::string sourceBytes = binaryContents(1000);
    fs::path source;
};

TEST_F(ofFileTest, CopyNeverReplacesAnExistingDestination) {
    const fs::path images = data / "sources/images";
    // The explicit length of 11 is needed because the string holds a zero byte, where construction
    // from the literal alone would stop after "old". It counts 3 letters, the zero, 5 letters, and
    // the final CR and LF.
    const std::string oldBytes = std::string("old\0bytes\r\n", 11);
    struct Case {
        const char* name;
        // Puts the obstacle in place inside the loop, after the folder has been emptied, so that
        // rows cannot affect each other.
        std::function<void()> prepare;
        std::string destination;
        // Where the obstacle lies. It differs from destination when only the folder is given and
        // the source's own name a.png is appended.
        fs::path existing;
    };
    const Case cases[] = {
        {"existing file", [&] { writeFile(images / "a.png", oldBytes); }, "sources/images/a.png", images / "a.png"},
        {"existing file, folder given as destination", [&] { writeFile(images / "a.png", oldBytes); },
         "sources/images/", images / "a.png"},
        {"broken link in the way", [&] { fs::create_symlink("nowhere.png", images / "a.png"); },
         "sources/images/a.png", images / "a.png"},
        {"folder of that name in the way", [&] { fs::create_directories(images / "a.png"); },
         "sources/images/a.png", images / "a.png"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Every row uses the same name a.png for a different kind of entry, so the previous
        // obstacle has to go first.
        fs::remove_all(images);
        fs::create_directories(images);
        row.prepare();
        // symlink_status looks at the link itself. With fs::status the broken link would read as
        // not found, and its survival could not be checked. A copy that made the same mistake
        // would take the name as free.
        const fs::file_status before = fs::symlink_status(row.existing);

        ofFile file(source.string(), ofFile::ReadOnly);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // The second argument resolves the destination against the data folder, and the third
        // forbids replacing.
        const bool copied = file.copyTo(row.destination, true, false);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(copied);
        EXPECT_EQ(fs::symlink_status(row.existing).type(), before.type());
        // A broken link and a folder have no bytes to compare, so for them the unchanged type is
        // the evidence.
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(readFile(row.existing), oldBytes);
        }
        EXPECT_EQ(entriesOf(images), std::vector<std::string>{"a.png"}) << "no temporary file may remain";
        // The refusal gives two messages: a warning with the cause on standard output, and an
        // error saying that the copy failed on standard error.
        EXPECT_NE(out.find("[warning] ofFile::copyTo: "), std::string::npos) << out;
        EXPECT_NE(out.find("already exists"), std::string::npos) << out;
        EXPECT_NE(err.find("[ error ] ofFile::copyTo: could not copy "), std::string::npos) << err;
    }
}

TEST_F(ofFileTest, CopyOntoItselfIsNoCopyAndSaysNothing) {
    const fs::path images = data / "sources/images";
    fs::create_directories(images);
    writeFile(images / "a.png", "the picture");
    fs::create_symlink("a.png", images / "link.png");
    // Remembered because a copy that rewrote the same bytes would pass a comparison of contents
    // but change this time.
    const fs::file_time_type written = fs::last_write_time(images / "a.png");
    struct Case {
        const char* name;
        std::string source;
        std::string destination;
        bool overwrite;
    };
    // The rows reach one file by different spellings, so comparing path text is not enough to
    // recognise it. Opening such a destination for truncation would empty the source before it was
    // read.
    const Case cases[] = {
        {"the same path", "sources/images/a.png", "sources/images/a.png", false},
        {"the same path with overwrite", "sources/images/a.png", "sources/images/a.png", true},
        {"into its own folder", "sources/images/a.png", "sources/images/", false},
        {"through an absolute path", (images / "a.png").string(), "sources/images/a.png", false},
        {"onto a link to it", "sources/images/a.png", "sources/images/link.png", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ofFile file(row.source, ofFile::ReadOnly);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Success is expected even with overwrite off and the destination present, unlike in the
        // test above: the file already is where it should be.
        EXPECT_TRUE(file.copyTo(row.destination, true, row.overwrite));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(readFile(images / "a.png"), "the picture");
        EXPECT_EQ(fs::last_write_time(images / "a.png"), written);
        // Copying onto the link must not replace it with a regular file.
        EXPECT_TRUE(fs::is_symlink(images / "link.png"));
        EXPECT_EQ(entriesOf(images), (std::vector<std::string>{"a.png", "link.png"}));
    }
}

TEST_F(ofFileTest, CopyCreatesMissingFoldersAndKeepsEveryByte) {
    const std::string large = binaryContents(300 * 1024); // several read buffers
    // Replaces the 1000 bytes from SetUp, so the copies below are compared with large and not with
    // sourceBytes.
    writeFile(source, large);
    struct Case {
        const char* name;
        std::string destination;
        bool relativeToData;
        fs::path expected;
    };
    // A trailing slash means a folder, and the source's name a.png is added to it. With
    // relativeToData off, out/b.png lands under base instead of data. The absolute row has the
    // flag on and still goes to the given place.
    const Case cases[] = {
        {"file in new nested folders", "sources/videos/new/deep/clip.mp4", true, data / "sources/videos/new/deep/clip.mp4"},
        {"new folder given with a slash", "sources/images/", true, data / "sources/images/a.png"},
        {"existing folder given with a slash", "incoming2/", true, data / "incoming2/a.png"},
        {"relative to the working directory", "out/b.png", false, base / "out/b.png"},
        {"absolute", (base / "abs/c.png").string(), true, base / "abs/c.png"},
    };
    // Only this destination folder is made beforehand, so the other rows depend on copyTo creating
    // theirs.
    fs::create_directories(data / "incoming2");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const ofFile file(source.string(), ofFile::Reference);
        EXPECT_TRUE(file.copyTo(row.destination, row.relativeToData, false));
        EXPECT_EQ(readFile(row.expected), large);
        // Each destination folder must hold the copy alone, which rules out a temporary file left
        // after success.
        EXPECT_EQ(entriesOf(row.expected.parent_path()), std::vector<std::string>{row.expected.filename().string()});
    }
}

TEST_F(ofFileTest, CopyWithOverwriteReplacesAFileButNeverAFolder) {
    writeFile(data / "target.png", "old");
    // The object is const and serves three copies in a row, so copying must not use it up.
    const ofFile file(source.string());
    EXPECT_TRUE(file.copyTo("target.png", true, true));
    EXPECT_EQ(readFile(data / "target.png"), sourceBytes);
    EXPECT_TRUE(file.copyTo(source.string(), true, true)) << "a file copied onto itself stays as it is";
    EXPECT_EQ(readFile(source), sourceBytes);

    // The inner entry makes it visible if the folder were emptied or replaced despite the refusal.
    fs::create_directories(data / "folder.png/inner");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file.copyTo("folder.png", true, true));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("it is a folder"), std::string::npos) << err;
    EXPECT_EQ(entriesOf(data / "folder.png"), std::vector<std::string>{"inner"});
}

TEST_F(ofFileTest, FailedCopyLeavesNoPartialOrTemporaryFile) {
    writeFile(data / "blocker", "I am a file");
    const fs::path fifo = data / "incoming/pipe.mp4";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(data / "incoming/folder.mp4");
    fs::create_directories(data / "full");
    // At 256 KiB the source is four times the 64 KiB limit used below, so the copy gets under way
    // before the write fails.
    writeFile(source, binaryContents(256 * 1024));

    struct Case {
        const char* name;
        fs::path from;
        std::string destination;
        fs::path watched; // the folder that must look as it did before
        rlim_t sizeLimit; // 0: none
        const char* reason;
    };
    // The first row watches data because the folder that copyTo would need is blocked there. The
    // others watch full, which starts empty, so even a partial file under the final name would
    // show.
    const Case cases[] = {
        {"destination parent is a regular file", source, "blocker/a.png", data, 0, "cannot create folder"},
        {"write fails halfway", source, "full/a.png", data / "full", 64 * 1024, "write failed"},
        {"source is a FIFO", fifo, "full/pipe.mp4", data / "full", 0, "a FIFO"},
        {"source is a folder", data / "incoming/folder.mp4", "full/folder.mp4", data / "full", 0, "a folder"},
        {"source is missing", data / "incoming/none.mp4", "full/none.mp4", data / "full", 0, "missing"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> before = entriesOf(row.watched);
        const ofFile file(row.from.string(), ofFile::Reference);
        // Set to true so that the check below passes only if copyTo actually returned false.
        bool copied = true;
        testing::internal::CaptureStderr();
        const bool inTime = finishesWithin(
            std::chrono::seconds(5),
            [&] {
                // Created inside the timed function so that the limit covers the copy alone and is
                // released when the function returns.
                std::unique_ptr<FileSizeLimit> limit;
                if (row.sizeLimit) limit = std::make_unique<FileSizeLimit>(row.sizeLimit);
                // Relies on the default arguments, with which the destination is taken relative to
                // the data folder.
                copied = file.copyTo(row.destination);
            },
            fifo);
        const std::string err = testing::internal::GetCapturedStderr();
        // Comes before the checks on the result, because copied means nothing if the copy never
        // finished.
        ASSERT_TRUE(inTime) << "copy blocked";
        EXPECT_FALSE(copied);
        EXPECT_EQ(entriesOf(row.watched), before);
        EXPECT_NE(err.find("[ error ] ofFile::copyTo: "), std::string::npos) << err;
        EXPECT_NE(err.find(row.reason), std::string::npos) << err;
    }
    // The blocking file is read once at the end, since a listing shows its name but not a change
    // of its contents.
    EXPECT_EQ(readFile(data / "blocker"), "I am a file");
}

TEST_F(ofFileTest, OpenRefusesWhatIsNotARegularFileWithoutBlocking) {
    const fs::path fifo = data / "pipe.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(data / "folder.xml");
    struct Case {
        const char* name;
        std::string path;
        ofFile::Mode mode;
        const char* reason;
    };
    // A FIFO is tried for reading, writing and appending, because a plain open waits for a partner
    // in each direction. A missing file is an error only for reading, as the modes test shows that
    // read-write creates one.
    const Case cases[] = {
        {"FIFO read", "pipe.xml", ofFile::ReadOnly, "a FIFO"},
        {"FIFO write", "pipe.xml", ofFile::WriteOnly, "a FIFO"},
        {"FIFO append", "pipe.xml", ofFile::Append, "a FIFO"},
        {"folder read", "folder.xml", ofFile::ReadOnly, "a folder"},
        {"folder read and write", "folder.xml", ofFile::ReadWrite, "a folder"},
        {"missing read", "missing.xml", ofFile::ReadOnly, "no such file"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        bool opened = true;
        // Starts without a path, so that the same object shows the result of open and the state it
        // leaves behind.
        ofFile file;
        testing::internal::CaptureStderr();
        const bool inTime =
            finishesWithin(std::chrono::seconds(5), [&] { opened = file.open(row.path, row.mode); }, fifo);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(inTime) << "open blocked";
        EXPECT_FALSE(opened);
        // A refused open must not leave the object looking open, or a caller could go on to use
        // its stream.
        EXPECT_FALSE(file.isOpen());
        EXPECT_NE(err.find("[ error ] ofFile::open: cannot open "), std::string::npos) << err;
        EXPECT_NE(err.find(row.reason), std::string::npos) << err;
    }
    EXPECT_FALSE(fs::exists(data / "missing.xml")) << "reading never creates a file";
}

TEST_F(ofFileTest, ModesReadWriteTruncateAndAppend) {
    {
        // The notes folder does not exist yet, so this open has to fail. Copying, in contrast,
        // creates the folders it needs.
        ofFile file("notes/log.txt", ofFile::WriteOnly);
        EXPECT_FALSE(file.isOpen()) << "writing does not create folders";
    }
    fs::create_directories(data / "notes");
    {
        // Each step has its own block, because the file is closed and its buffered text written
        // out only when the object is destroyed. Reading the result inside the block could find it
        // incomplete.
        ofFile file("notes/log.txt", ofFile::WriteOnly);
        ASSERT_TRUE(file.isOpen());
        file.getStream() << "first";
    }
    {
        ofFile file("notes/log.txt", ofFile::Append);
        ASSERT_TRUE(file.isOpen());
        file.getStream() << "+more";
    }
    EXPECT_EQ(readFile(data / "notes/log.txt"), "first+more");
    {
        // The stream starts at offset 0 and keeps what it does not overwrite, so FI replaces the
        // first two letters of first+more and the rest remains.
        ofFile file("notes/log.txt", ofFile::ReadWrite);
        ASSERT_TRUE(file.isOpen());
        file.getStream() << "FI";
    }
    EXPECT_EQ(readFile(data / "notes/log.txt"), "FIrst+more") << "read-write neither truncates nor appends";
    {
        ofFile file("notes/log.txt", ofFile::ReadOnly);
        ASSERT_TRUE(file.isOpen());
        std::string word;
        file.getStream() >> word;
        EXPECT_EQ(word, "FIrst+more");
        // The stream was just read to its end, so this shows that readToString returns the whole
        // file regardless of the stream's position.
        EXPECT_EQ(file.readToString(), "FIrst+more");
    }
    {
        // Nothing is written here: opening alone has to empty the file.
        ofFile file("notes/log.txt", ofFile::WriteOnly);
        ASSERT_TRUE(file.isOpen());
    }
    EXPECT_EQ(readFile(data / "notes/log.txt"), "") << "write-only truncates";
    {
        ofFile file("notes/new.txt", ofFile::ReadWrite);
        EXPECT_TRUE(file.isOpen()) << "read-write creates a missing file";
        EXPECT_TRUE(fs::is_regular_file(data / "notes/new.txt"));
    }
}

TEST_F(ofFileTest, DescribesItsPathAndKind) {
    fs::create_directories(data / "sources/images");
    fs::create_symlink("missing", data / "broken.png");
    ofFile file("incoming/a.png", ofFile::Reference);
    EXPECT_EQ(file.path(), "incoming/a.png");
    EXPECT_EQ(file.getFileName(), "a.png");
    EXPECT_EQ(file.getAbsolutePath(), source.string());
    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(file.isFile());
    EXPECT_FALSE(file.isDirectory());

    ofFile folder("sources/images/", ofFile::Reference);
    // With a trailing slash, std::filesystem::path::filename would be empty, so the slash has to
    // be set aside to get images.
    EXPECT_EQ(folder.getFileName(), "images");
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_FALSE(folder.isFile());

    struct Case {
        const char* name;
        std::string path;
        bool relativeToData;
        bool expected;
    };
    // Folders count as existing despite the method's name. A broken link does not, although copyTo
    // treats one as occupying its name. The path incoming/a.png is found or not depending on the
    // flag alone, because without it the search starts in the working directory, where the file is
    // data/incoming/a.png.
    const Case cases[] = {
        {"file in the data folder", "incoming/a.png", true, true},
        {"folder in the data folder", "sources/images", true, true},
        {"missing file", "ofxvelmora.xml", true, false},
        {"broken link", "broken.png", true, false},
        {"relative to the working directory", "data/incoming/a.png", false, true},
        {"not relative to data", "incoming/a.png", false, false},
        {"absolute", source.string(), true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ofFile::doesFileExist(row.path, row.relativeToData), row.expected);
    }
}

} // namespace
