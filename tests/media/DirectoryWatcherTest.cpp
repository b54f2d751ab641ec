// The folder watcher: what it lists and in which order, what it copies into
// the local media folders (and never over what is there), outside folders
// that are broken in every way a USB stick can be, and the polling thread.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "MediaTestHelpers.h"
#include "TestMedia.h"
#include "media/DirectoryWatcher.h"
#include "ofFilePath.h"
#include "ofLog.h"
#include "sources/SourceType.h"

namespace {

using ofx::velmora::DirectoryWatcher;
using ofx::velmora::SourceType;
namespace fs = std::filesystem;
using namespace media_test;

// GoogleTest builds a fresh fixture for each test, so no test sees media copied by another. The
// watchers are locals of the test bodies and are therefore destroyed before the data folder
// member.
class DirectoryWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The threadsafe style runs a death test in a newly executed process instead of a bare
        // fork, which matters here because watchers start threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_TRUE(data.ok()) << "cannot make a temporary data folder";
        // Plain concatenation needs data.path() to end with a slash. These paths are set only
        // after the check above, because a failed ASSERT leaves SetUp early.
        localImages = data.path() + "sources/images/";
        localVideos = data.path() + "sources/videos/";
    }

    /// A folder outside the local media folders, as a USB stick would be.
    std::string stick(const std::string& name) { return data.subfolder("media/" + name); }

    velmora_test::TemporaryDataFolder data;
    std::string localImages;
    std::string localVideos;
};

// The constructor alone lists and copies. beginWatch is not called, so the results can be checked
// straight away without waiting.
TEST_F(DirectoryWatcherTest, ListsOnlyItsKindInNaturalOrderAndCopiesIt) {
    struct Row {
        const char* name;
        int mediaType;
        std::vector<std::string> files;
        std::vector<std::string> expected; // in listing order
    };
    // By text "10.png" would come before "2.png"; as whole numbers 2 comes before 10. In the
    // second row "C.JPEG" leads because a capital C sorts before a small a, and ".hidden.png" is
    // left out although its extension fits.
    const std::vector<Row> rows = {
        {"images, numbers in natural order", SourceType::Image,
         {"10.png", "2.png", "b.jpg", "notes.txt"}, {"2.png", "10.png", "b.jpg"}},
        // Names that are not both whole numbers go by their text, capitals first.
        {"image extensions in any case", SourceType::Image,
         {"x.PNG", "C.JPEG", "a.Jpg", "clip.mp4", ".hidden.png"}, {"C.JPEG", "a.Jpg", "x.PNG"}},
        {"videos among images", SourceType::Video,
         {"b.mov", "a.png", "10.mp4", "9.mkv", "c.avi", "d.ogv", "e.h264", "f.mpeg", "g.jpg"},
         {"9.mkv", "10.mp4", "b.mov", "c.avi", "d.ogv", "e.h264", "f.mpeg"}},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own watched folder, but the local folders are shared by the rows and
        // not emptied between them. A new row must not list as unwanted a name that an earlier row
        // of the same kind has copied.
        const std::string folder = stick("row" + std::to_string(index++) + "/");
        for (const std::string& file : row.files) writeFile(folder + file, "bytes of " + file);

        DirectoryWatcher watcher(folder, row.mediaType);

        std::vector<std::string> expectedPaths;
        // The listing keeps the folder text exactly as it was passed in and appends the bare name,
        // so the comparison also fixes the spelling of the paths.
        for (const std::string& name : row.expected) expectedPaths.push_back(folder + name);
        EXPECT_EQ(watcher.getFilePaths(), expectedPaths);
        EXPECT_EQ(watcher.getMediaType(), row.mediaType);

        const std::string local = row.mediaType == SourceType::Image ? localImages : localVideos;
        for (const std::string& name : row.expected) {
            EXPECT_EQ(readFile(local + name), "bytes of " + name) << name << " was not copied";
        }
        for (const std::string& name : row.files) {
            if (std::find(row.expected.begin(), row.expected.end(), name) != row.expected.end()) continue;
            EXPECT_FALSE(fs::exists(local + name)) << name << " should not have been copied";
        }
    }
}

// The same name holds different bytes on each side, so the content read back tells which file won.
// The local file has to exist before the watcher is built.
TEST_F(DirectoryWatcherTest, NeverReplacesWhatTheLocalFolderHolds) {
    writeFile(localImages + "a.png", "local a");
    const std::string usb = stick("usb0/");
    writeFile(usb + "a.png", "usb a");
    writeFile(usb + "b.png", "usb b");

    // Descriptor 1 receives the warning and descriptor 2 the error. Both captures must start
    // before the constructor, since the copying happens inside it.
    OutputCapture warnings(1);
    OutputCapture errors(2);
    DirectoryWatcher watcher(usb, SourceType::Image);
    const std::string warned = warnings.finish();
    const std::string complained = errors.finish();

    EXPECT_EQ(readFile(localImages + "a.png"), "local a");
    EXPECT_EQ(readFile(localImages + "b.png"), "usb b");
    // No temporary copy is left beside the files either.
    EXPECT_EQ(entriesOf(localImages), (std::vector<std::string>{"a.png", "b.png"}));
    // A refused copy does not shorten the listing: the outside a.png is still listed under its own
    // folder.
    EXPECT_EQ(watcher.getFilePaths(), (std::vector<std::string>{usb + "a.png", usb + "b.png"}));
    // The refusal is the platform's to report: a warning and an error line.
    EXPECT_NE(warned.find("[warning] ofFile::copyTo: "), std::string::npos) << warned;
    EXPECT_NE(complained.find("[ error ] ofFile::copyTo: "), std::string::npos) << complained;
}

TEST_F(DirectoryWatcherTest, WatcherOverTheLocalFolderCopiesNothing) {
    writeFile(localImages + "1.png", "one");
    writeFile(localImages + "2.jpeg", "two");
    const std::string folder = ofToDataPath("sources/images/");

    OutputCapture notices(1);
    OutputCapture errors(2);
    DirectoryWatcher watcher(folder, SourceType::Image);
    // Every file is its own destination: no copy, and nothing to say about it.
    EXPECT_EQ(notices.finish(), "");
    EXPECT_EQ(errors.finish(), "");

    EXPECT_EQ(watcher.getFilePaths(), (std::vector<std::string>{folder + "1.png", folder + "2.jpeg"}));
    EXPECT_EQ(entriesOf(localImages), (std::vector<std::string>{"1.png", "2.jpeg"}));
    EXPECT_EQ(readFile(localImages + "1.png"), "one");
    EXPECT_EQ(readFile(localImages + "2.jpeg"), "two");
}

TEST_F(DirectoryWatcherTest, BrokenOutsideFoldersNeitherThrowNorBlockNorGetCopied) {
    struct Row {
        const char* name;
        // Makes the folder to watch under `base` and returns its path.
        std::function<std::string(const std::string& base)> make;
        std::vector<std::string> listed; // names expected in the listing
    };
    const std::vector<Row> rows = {
        {"missing folder", [](const std::string& base) { return base + "absent/"; }, {}},
        {"the folder is a FIFO",
         [](const std::string& base) {
             ::mkfifo((base + "fifo").c_str(), 0600);
             return base + "fifo/";
         },
         {}},
        {"the folder is a broken link",
         [](const std::string& base) {
             fs::create_symlink(base + "gone", base + "link");
             return base + "link/";
         },
         {}},
        {"a FIFO, a broken link and a folder posing as images",
         [](const std::string& base) {
             const std::string folder = base + "stick/";
             fs::create_directories(folder + "x.png");
             writeFile(folder + "x.png/inner.png", "inner");
             ::mkfifo((folder + "pipe.png").c_str(), 0600);
             fs::create_symlink(folder + "nowhere.png", folder + "dead.png");
             writeFile(folder + "good.png", "good");
             fs::create_symlink(folder + "good.png", folder + "alias.png");
             return folder;
         },
         {"alias.png", "good.png"}},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string base = stick("bad" + std::to_string(index++) + "/");
        const std::string folder = row.make(base);
        fs::remove_all(localImages);

        // Opening a FIFO to read waits for a writer that never comes: a
        // watcher that opened one would hang here until CTest's time-out
        // stops the test, which is the only bound on this construction.
        OutputCapture quiet(2);
        std::unique_ptr<DirectoryWatcher> watcher;
        EXPECT_NO_THROW(watcher = std::make_unique<DirectoryWatcher>(folder, SourceType::Image));
        quiet.finish();

        ASSERT_TRUE(watcher);
        std::vector<std::string> expectedPaths;
        for (const std::string& name : row.listed) expectedPaths.push_back(folder + name);
        EXPECT_EQ(watcher->getFilePaths(), expectedPaths);
        // Only regular files arrive, as regular files, with their bytes.
        EXPECT_EQ(entriesOf(localImages), row.listed);
        for (const std::string& name : row.listed) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(localImages + name))) << name;
            EXPECT_EQ(readFile(localImages + name), "good") << name;
        }
    }
}

TEST_F(DirectoryWatcherTest, AnAbsentFolderIsOneNoticeARunWhoeverWatchesOrPollsIt) {
    const std::string absent = data.path() + "media/usb0/";
    OutputCapture notices(1);
    OutputCapture errors(2);
    {
        DirectoryWatcher videos(absent, SourceType::Video);
        DirectoryWatcher images(absent, SourceType::Image);
        images.beginWatch(10);
        EXPECT_TRUE(videos.getFilePaths().empty());
        EXPECT_TRUE(images.getFilePaths().empty());
        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // a dozen polls
    }
    // A second start of the media server in the same run says nothing either.
    DirectoryWatcher again(absent, SourceType::Image);
    EXPECT_EQ(notices.finish(), "[notice ] DirectoryWatcher: No folder " + absent + ": no media taken from it\n");
    EXPECT_EQ(errors.finish(), "");
}

TEST_F(DirectoryWatcherTest, PollingRepeatsNoLineTheFirstListingGave) {
    const std::string usb = stick("usb1/");
    writeFile(usb + "a.png", "a");
    ASSERT_EQ(::mkfifo((usb + "pipe.png").c_str(), 0600), 0);
    fs::create_directories(usb + "folder.jpg");
    OutputCapture warnings(1);
    OutputCapture errors(2);
    DirectoryWatcher watcher(usb, SourceType::Image);
    watcher.beginWatch(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const std::string warned = warnings.finish();
    EXPECT_EQ(velmora_test::occurrences(warned, "pipe.png: a FIFO"), 1) << warned;
    EXPECT_EQ(velmora_test::occurrences(warned, "folder.jpg: a folder"), 1) << warned;
    EXPECT_EQ(linesOf(warned).size(), 2u) << warned;
    EXPECT_EQ(errors.finish(), "");
    EXPECT_EQ(watcher.getFilePaths(), std::vector<std::string>{usb + "a.png"});
}

TEST_F(DirectoryWatcherTest, UnknownMediaTypeEndsTheProcess) {
    const std::string folder = stick("usb0/");
    // These are the values that the server's messages print for SourceType::None and
    // SourceType::Fbo, neither of which a folder can be watched for.
    for (int mediaType : {0, 3}) {
        SCOPED_TRACE(mediaType);
        EXPECT_EXIT(DirectoryWatcher(folder, mediaType), ::testing::ExitedWithCode(1),
                    exactLine("[ fatal ] DirectoryWatcher::DirectoryWatcher: Unkonwn media type"));
    }
}

// Counts the watcher's notifications; they arrive on the watcher's thread.
struct Notifications {
    // Atomic because the watcher's thread writes these while the test's thread reads them.
    std::atomic<int> added{0};
    std::atomic<int> removed{0};
    std::atomic<const void*> sender{nullptr};
    void onAdded(const void* from) {
        // The sender is stored before the count goes up, so a test that has seen the count reach 1
        // also sees the sender.
        sender = from;
        ++added;
    }
    void onRemoved(const void* from) {
        sender = from;
        ++removed;
    }
};

// The log level is global, so it is saved first and put back once the watcher is gone. The
// announcement of an added file is logged at verbose level.
TEST_F(DirectoryWatcherTest, PollingAnnouncesAddedAndRemovedFilesWithoutCopying) {
    const std::string usb = stick("usb1/");
    writeFile(usb + "first.png", "first");
    Notifications seen;
    const ofLogLevel level = ofGetLogLevel();
    ofSetLogLevel(OF_LOG_VERBOSE);
    OutputCapture output(1);
    {
        DirectoryWatcher watcher(usb, SourceType::Image);
        // The listeners are attached before the thread starts, so the first notice cannot be
        // missed.
        ofAddListener(watcher.filesAddedEvent, &seen, &Notifications::onAdded);
        ofAddListener(watcher.filesRemovedEvent, &seen, &Notifications::onRemoved);
        watcher.beginWatch(10);

        writeFile(usb + "second.png", "second");
        EXPECT_TRUE(waitFor([&] { return seen.added == 1; })) << "no notice of the added file";
        EXPECT_EQ(seen.sender.load(), &watcher);
        // Were the text file taken for an image, the added count would reach 2 and fail the check
        // at the end.
        writeFile(usb + "notes.txt", "not an image");
        fs::remove(usb + "second.png");
        EXPECT_TRUE(waitFor([&] { return seen.removed == 1; })) << "no notice of the removed file";
        // A few more rounds over an unchanged folder announce nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));

        EXPECT_EQ(watcher.getFilePaths(), std::vector<std::string>{usb + "first.png"});
        ofRemoveListener(watcher.filesAddedEvent, &seen, &Notifications::onAdded);
        ofRemoveListener(watcher.filesRemovedEvent, &seen, &Notifications::onRemoved);
    }
    // Read after the inner block has destroyed the watcher, so no later poll can add to the text
    // or the counts.
    const std::string text = output.finish();
    ofSetLogLevel(level);

    EXPECT_EQ(seen.added, 1);
    EXPECT_EQ(seen.removed, 1);
    EXPECT_EQ(countLines(text, "[verbose] DirectoryWatcher: Directory changed"), 1) << text;
    EXPECT_EQ(text.find("DirectoryWatcher: ", text.find("Directory changed") + 1), std::string::npos)
        << "the removal logs nothing: " << text;
    EXPECT_FALSE(fs::exists(localImages + "second.png")) << "polling must not copy";
}

TEST_F(DirectoryWatcherTest, DestructionStopsASleepingPoller) {
    const std::string usb = stick("usb2/");
    Notifications seen;
    auto watcher = std::make_unique<DirectoryWatcher>(usb, SourceType::Video);
    ofAddListener(watcher->filesAddedEvent, &seen, &Notifications::onAdded);
    // A file that arrives after construction makes the first listing announce
    // itself, so the test knows when the thread goes to sleep.
    writeFile(usb + "clip.mp4", "clip");
    // An hour between listings: only a stop that wakes the sleep lets the
    // destructor return within CTest's time-out, whatever the machine's speed.
    watcher->beginWatch(60 * 60 * 1000);
    EXPECT_TRUE(watcher->isThreadRunning());
    // 60 s only stops a hung listing; it takes milliseconds.
    ASSERT_TRUE(waitFor([&] { return seen.added == 1; }, std::chrono::seconds(60))) << "the first listing never ended";

    watcher.reset();
    EXPECT_EQ(seen.added, 1) << "the stop ends the poller without another listing";
}

TEST_F(DirectoryWatcherTest, SecondBeginWatchIsRefusedAndTheFirstThreadKeepsPolling) {
    const std::string usb = stick("usb3/");
    Notifications seen;
    DirectoryWatcher watcher(usb, SourceType::Image);
    ofAddListener(watcher.filesAddedEvent, &seen, &Notifications::onAdded);
    watcher.beginWatch(10);
    // Starts after the first beginWatch, so the warning can only stem from the second call.
    OutputCapture output(1);
    watcher.beginWatch(10);
    const std::string text = output.finish();
    EXPECT_NE(text.find("[warning] ofThread: "), std::string::npos) << text;

    // Written after the refusal, so a notice for it proves that polling goes on.
    writeFile(usb + "late.jpg", "late");
    EXPECT_TRUE(waitFor([&] { return seen.added == 1; }));
    ofRemoveListener(watcher.filesAddedEvent, &seen, &Notifications::onAdded);
}

} // namespace
