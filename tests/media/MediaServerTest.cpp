// The media server: its twelve watchers and the media it offers, loading and
// unloading with shared reference counts, the events it notifies, the registry
// of generated sources, the fatal cases, and what it releases when it goes.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "GlTestWindow.h"
#include "MediaTestHelpers.h"
#include "TestMedia.h"
#include "media/MediaServer.h"
#include "ofEvents.h"
#include "ofExit.h"
#include "ofFilePath.h"
#include "sources/BaseSource.h"
#include "sources/FboSource.h"
#include "sources/SourceType.h"

namespace {

using ofx::velmora::BaseSource;
using ofx::velmora::FboSource;
using ofx::velmora::MediaServer;
using ofx::velmora::SourceType;
namespace fs = std::filesystem;
using namespace media_test;

/// A host's generated source that counts the hooks the server calls.
class CountingSource : public FboSource {
public:
    // The name is the key under which the server registers, loads and unloads the source. With
    // background set, the server drives the source on each frame even if nobody has loaded it.
    explicit CountingSource(const std::string& sourceName, bool background = false) {
        name = sourceName;
        runInBackground = background;
    }
    /// A host may give its source any kind; the server must still know it is the host's.
    void setKind(int kind) { type = kind; }
    // The hooks count and do nothing else, so a test can tell from the numbers alone which calls
    // the server made. Registration runs setup once; loading does not run it again.
    void setup() override { ++setups; }
    void update() override { ++updates; }
    void draw() override { ++draws; }

    int setups = 0;
    int updates = 0;
    int draws = 0;
};

// Entry N must name the event that EventRecorder::events() returns at place N, as the index is all
// that links the two. For example, 6 is imageLoaded here and imageLoadedEvent there. An event
// inserted in one list alone would shift the names of all records after it.
const char* const eventNames[12] = {
    "imageAdded",  "imageRemoved",    "videoAdded",     "videoRemoved",  "fboSourceAdded",    "fboSourceRemoved",
    "imageLoaded", "imageUnloaded",   "videoLoaded",    "videoUnloaded", "fboSourceLoaded",   "fboSourceUnloaded"};

/// Records every notification of the server's twelve events, in order.
class EventRecorder {
public:
    struct Record {
        std::string event;
        std::string argument;
        const void* sender;
        // Lets whole record lists be compared with EXPECT_EQ, so a missing, extra or reordered
        // notification fails a test just as a wrong argument does. The sender is compared by
        // address only.
        bool operator==(const Record& other) const {
            return event == other.event && argument == other.argument && sender == other.sender;
        }
    };

    // Only what is notified after this point is recorded, so the place where a test declares its
    // recorder decides what it sees. The listeners are bound to this address, so a recorder must
    // not be copied or moved.
    explicit EventRecorder(MediaServer& server) : server(server) { attach(std::make_index_sequence<12>()); }
    // Detaching goes through the server reference, so the recorder has to be destroyed before the
    // server. The tests get this by declaring it after the server, or in a scope inside the
    // server's.
    ~EventRecorder() { detach(std::make_index_sequence<12>()); }

    std::vector<Record> records;

private:
    std::array<ofEvent<std::string>*, 12> events() {
        return {&server.imageAddedEvent,    &server.imageRemovedEvent,   &server.videoAddedEvent,
                &server.videoRemovedEvent,  &server.fboSourceAddedEvent, &server.fboSourceRemovedEvent,
                &server.imageLoadedEvent,   &server.imageUnloadedEvent,  &server.videoLoadedEvent,
                &server.videoUnloadedEvent, &server.fboSourceLoadedEvent, &server.fboSourceUnloadedEvent};
    }
    // A listener is told the sender and the argument but not which event called it. Making the
    // index a template parameter gives each event a member function of its own, and so its name.
    template <std::size_t N>
    void on(const void* sender, std::string& argument) {
        // The argument is copied into the record, because the string it refers to may be gone by
        // the time a test compares the records.
        records.push_back({eventNames[N], argument, sender});
    }
    template <std::size_t... N>
    void attach(std::index_sequence<N...>) {
        // The fold over the comma operator adds one listener per index, from 0 to 11, pairing
        // event N with on<N>.
        const auto all = events();
        (ofAddListener(*all[N], this, &EventRecorder::on<N>), ...);
    }
    template <std::size_t... N>
    void detach(std::index_sequence<N...>) {
        // Removal must name the same object and the same on<N> that attach() used, or the listener
        // would stay behind with a pointer to a dead recorder.
        const auto all = events();
        (ofRemoveListener(*all[N], this, &EventRecorder::on<N>), ...);
    }

    MediaServer& server;
};

// GoogleTest uses this to print records when a comparison fails. The sender is left out of the
// text, so two records that print alike may still differ in it.
std::ostream& operator<<(std::ostream& out, const EventRecorder::Record& record) {
    return out << record.event << "(" << record.argument << ")";
}

/// The server's own notices (and the empty lines its "Source count" notices
/// end with), in order, without their "[notice ] MediaServer: " prefix.
std::vector<std::string> serverNotices(const std::string& text) {
    // Only lines of notice level from the server itself pass. "[notice ] MediaServer: Nothing to
    // unload" becomes "Nothing to unload", while warnings and lines of other modules are dropped;
    // tests that care about a warning count it separately.
    const std::string prefix = "[notice ] MediaServer: ";
    std::vector<std::string> notices;
    for (const std::string& line : linesOf(text)) {
        // Empty lines carry no prefix, so they have to be let through before the prefix is
        // compared.
        if (line.empty()) notices.push_back(line);
        else if (line.compare(0, prefix.size(), prefix) == 0) notices.push_back(line.substr(prefix.size()));
    }
    return notices;
}

// Registered with atexit in a death test's child process, this shows that the status was handed to
// the platform's exit request and not just to exit(). It writes to standard error because that is
// the stream a death test matches.
void reportExitRequest() {
    std::fprintf(stderr, "platform asked to close with status %d\n", ofGetExitStatus());
}

/// A temporary data folder with fake boot and USB folders in it.
class MediaFolders {
public:
    // Only the path strings are set here and no folder is made, which lets a test start a server
    // whose outside folders are all missing. Each path ends with a slash, as the tests append file
    // names directly.
    MediaFolders() {
        external.boot = data.path() + "boot/ofxvelmora/sources/images/";
        external.usb0 = data.path() + "media/usb0/";
        external.usb1 = data.path() + "media/usb1/";
        external.usb2 = data.path() + "media/usb2/";
        external.usb3 = data.path() + "media/usb3/";
    }
    /// Makes the boot, USB and local folders, so that a server logs no missing folder.
    void makeAll() {
        for (const std::string& folder : {external.boot, external.usb0, external.usb1, external.usb2, external.usb3,
                                          localImages(), localVideos()}) {
            fs::create_directories(folder);
        }
    }
    // Built from the temporary folder's own path, for reaching the files directly. The server
    // reports its paths in the form ofToDataPath gives, so expectations about those are built with
    // that function instead.
    std::string localImages() const { return data.path() + "sources/images/"; }
    std::string localVideos() const { return data.path() + "sources/videos/"; }

    // The folder belongs to the fixture, so it is still there while a server local to a test body
    // is being destroyed.
    velmora_test::TemporaryDataFolder data;
    MediaServer::ExternalFolders external;
};

class MediaServerTest : public ::testing::Test, protected MediaFolders {
protected:
    void SetUp() override {
        // In this style the child process of a death test starts the program afresh and runs the
        // test again up to the statement, instead of carrying on from a fork. That matters here
        // because a running server has a polling thread, and a fork copies only the calling
        // thread.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_TRUE(data.ok()) << "cannot make a temporary data folder";
    }
};

class MediaServerGlTest : public velmora_test::GlWindowTest, protected MediaFolders {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be asked for here before going on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok()) << "cannot make a temporary data folder";
        makeAll();
        // This is the key the tests load and unload the image by, in the same form as the server's
        // own listing.
        image = ofToDataPath("sources/images/a.png");
        ASSERT_FALSE(velmora_test::writePng(localImages(), "a.png", 4, 4, [](int, int) {
                         return velmora_test::Rgba{200, 10, 10, 255};
                     }).empty());
    }
    /// Makes a short clip in the local videos folder and returns its data path.
    std::string makeVideo() {
        std::string error;
        velmora_test::ClipSettings settings;
        settings.frames = 10;
        if (velmora_test::makeClip(localVideos(), "clip.mp4", velmora_test::ClipFormat::H264Mp4, settings, error)
                .empty()) {
            // ASSERT_ macros return without a value and so cannot be used in a function that
            // returns a string. The failure is recorded here, and the test goes on with the path
            // of a clip that was not made.
            ADD_FAILURE() << error;
        }
        return ofToDataPath("sources/videos/clip.mp4");
    }

    std::string image;
};

TEST_F(MediaServerTest, TwelveWatchersListInTheirOrderAndOnlyLocalImagesPolls) {
    // No folder exists: the first watcher over each folder says so in one
    // notice, the second one over the same folder (and the polling) stays quiet.
    const std::vector<std::pair<std::string, std::string>> labels = {
        {localVideos(), "local videos"}, {localImages(), "local images"}, {external.boot, "boot"},
        {external.usb0, "usb0"},         {external.usb1, "usb1"},         {external.usb2, "usb2"},
        {external.usb3, "usb3"}};
    // Turns the notices about missing folders into short labels in the order they were printed, so
    // that the order can be compared without the temporary paths. Other lines are skipped here,
    // which is why the total number of lines is checked as well.
    const auto mentionedFolders = [&](const std::string& text) {
        std::vector<std::string> folders;
        for (const std::string& line : linesOf(text)) {
            const std::string start = "[notice ] DirectoryWatcher: No folder ";
            const std::string end = ": no media taken from it";
            if (line.compare(0, start.size(), start) != 0) continue;
            const std::string folder = line.substr(start.size(), line.size() - start.size() - end.size());
            // A folder outside the table keeps its full path in the label, so a failed comparison
            // shows which one it was.
            std::string label = "unknown folder " + folder;
            for (const auto& known : labels) {
                if (known.first == folder) label = known.second;
            }
            folders.push_back(label);
        }
        return folders;
    };
    // On Linux, /proc/self/task holds one entry for each thread of the process.
    const auto threadCount = [] {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
            (void)entry;
            ++count;
        }
        return count;
    };
    // Twelve watchers make seven notices: the two local folders are watched once each and the five
    // outside folders twice, for videos and for images (2 + 5 * 2 = 12). The video watchers start
    // first and use up the notices of the outside folders, so of the image watchers only the local
    // one still has something to say.
    const std::vector<std::string> order = {"local videos", "boot", "usb0", "usb1", "usb2", "usb3", "local images"};

    const std::size_t threadsBefore = threadCount();
    OutputCapture notices(1);
    OutputCapture errors(2);
    MediaServer server(external);
    // The local images watcher polls on a thread of its own; no other one does.
    EXPECT_EQ(threadCount(), threadsBefore + 1);
    // Its first listing comes as soon as the thread starts, and says nothing more.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string printed = notices.finish();
    EXPECT_EQ(mentionedFolders(printed), order);
    // Seven lines in all means that neither the second watchers nor the polling thread printed
    // anything of any other kind.
    EXPECT_EQ(linesOf(printed).size(), order.size()) << printed;
    EXPECT_EQ(errors.finish(), "");
    EXPECT_EQ(server.getNumImages(), 0);
    EXPECT_EQ(server.getNumVideos(), 0);
}

TEST_F(MediaServerTest, MediaCopiedInAtAStartAreOfferedFromTheNextStart) {
    makeAll();
    writeFile(localImages() + "b.png", "local b");
    writeFile(external.usb0 + "a.png", "usb a");
    writeFile(external.usb2 + "b.png", "usb b"); // already there: never replaces the local one
    writeFile(external.boot + "c.JPG", "boot c");
    // A video in a folder that is named for images: the kind goes by the file's extension, so this
    // one must arrive among the local videos.
    writeFile(external.boot + "boot.mov", "boot video");
    writeFile(external.usb3 + "clip.mp4", "usb video");
    writeFile(external.usb1 + "notes.txt", "not media");
    const std::string images = ofToDataPath("sources/images/");
    const std::string videos = ofToDataPath("sources/videos/");

    {
        // Both streams are caught because the refused copy of b.png is reported with a warning on
        // one and an error on the other.
        OutputCapture quiet(1);
        OutputCapture quieter(2);
        MediaServer first(external);
        // The outside files have been copied by now, but this server offers only what was in the
        // local folders before it started.
        EXPECT_EQ(first.getImagePaths(), std::vector<std::string>{images + "b.png"});
        EXPECT_TRUE(first.getVideoPaths().empty());
        EXPECT_EQ(first.getNumImages(), 1);
        EXPECT_EQ(first.getNumVideos(), 0);
    }
    EXPECT_EQ(readFile(localImages() + "b.png"), "local b");
    EXPECT_EQ(entriesOf(localImages()), (std::vector<std::string>{"a.png", "b.png", "c.JPG"}));
    EXPECT_EQ(entriesOf(localVideos()), (std::vector<std::string>{"boot.mov", "clip.mp4"}));

    OutputCapture quiet(1);
    OutputCapture quieter(2);
    MediaServer second(external);
    EXPECT_EQ(second.getImagePaths(),
              (std::vector<std::string>{images + "a.png", images + "b.png", images + "c.JPG"}));
    EXPECT_EQ(second.getImageNames(), (std::vector<std::string>{"a.png", "b.png", "c.JPG"}));
    EXPECT_EQ(second.getVideoPaths(), (std::vector<std::string>{videos + "boot.mov", videos + "clip.mp4"}));
    EXPECT_EQ(second.getVideoNames(), (std::vector<std::string>{"boot.mov", "clip.mp4"}));
    EXPECT_EQ(second.getNumImages(), 3);
    EXPECT_EQ(second.getNumVideos(), 2);
}

TEST_F(MediaServerTest, LocalFolderPathsFollowTheAbsolutePathSwitch) {
    makeAll();
    writeFile(localImages() + "a.png", "a");
    for (bool absolute : {false, true}) {
        SCOPED_TRACE(absolute ? "absolute" : "relative");
        // The switch is global and is set only while the server is built. Putting it back before
        // the first ASSERT keeps a failure from leaving it on for later tests, and the checks
        // below then show that the paths were fixed at construction.
        ofx::velmora::absolutePathSwitch = absolute;
        OutputCapture quiet(1);
        MediaServer server(external);
        ofx::velmora::absolutePathSwitch = false;
        ASSERT_EQ(server.getImagePaths().size(), 1u);
        EXPECT_EQ(server.getImagePaths()[0], ofToDataPath("sources/images/", absolute) + "a.png");
        EXPECT_EQ(server.getImagePaths()[0].front() == '/', absolute);
    }
}

TEST_F(MediaServerTest, FatalMisuseEndsTheProcessWithItsLine) {
    makeAll();
    OutputCapture quiet(1);
    MediaServer server(external);
    // Standard output is given back before the death tests, since only the server's start was to
    // be kept quiet.
    quiet.restore();
    struct Row {
        const char* name;
        std::function<void()> run;
        std::string pattern;
    };
    // Added to the pattern of the rows that end through the platform's exit request; their lambdas
    // register reportExitRequest, which prints this line as the process exits.
    const std::string closeAsked = ".*platform asked to close with status 1\n";
    const std::vector<Row> rows = {
        {"load of type none", [&] { server.loadMedia("a.png", SourceType::None); },
         exactLine("[ fatal ] MediaServer: Can not load media of unknown type: 0")},
        {"load of type -1", [&] { server.loadMedia("a.png", -1); },
         exactLine("[ fatal ] MediaServer: Can not load media of unknown type: -1")},
        {"default folder of generated sources", [&] { server.getDefaultMediaDir(SourceType::Fbo); },
         exactLine("[ fatal ] MediaServer: Could not get default media dir. Unknown source type: 3")},
        {"source under a key never loaded", [&] { server.getSourceByPath("sources/images/none.png"); },
         exactLine("[ fatal ] MediaServer: Could not find source by path: sources/images/none.png")},
        {"image unload of a key never loaded", [&] { server.unloadImage("none.png"); },
         exactLine("[ fatal ] MediaServer: Could not find source by path: none.png")},
        {"video unload of a key never loaded", [&] { server.unloadVideo("none.mp4"); },
         exactLine("[ fatal ] MediaServer: Could not find source by path: none.mp4")},
        {"unload of a source of no known kind",
         [&] {
             // Static, because the server keeps a pointer to the source and the lambda's locals
             // would be gone once it returned.
             static CountingSource odd("odd");
             odd.setKind(SourceType::None);
             server.addFboSource(odd);
             server.loadFboSource("odd");
             server.unloadMedia("odd");
         },
         exactLine("[ fatal ] MediaServer: Attempt to unload media of unknown type")},
        {"load of a generated source never registered",
         [&] {
             // Has to be registered before the call, which does not come back.
             std::atexit(reportExitRequest);
             server.loadFboSource("nope");
         },
         exactLine("[ error ] MediaServer: Attempt to load non existing FBO source: nope") + closeAsked},
        {"second generated source under a registered name",
         [&] {
             // The warning goes to standard output; the death test reads standard error.
             ::dup2(STDERR_FILENO, STDOUT_FILENO);
             std::atexit(reportExitRequest);
             static CountingSource first("twin");
             static CountingSource second("twin");
             server.addFboSource(first);
             server.addFboSource(&second);
         },
         exactLine("[warning] MediaServer: Attempt to add FBO source with duplicate name") + closeAsked},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row runs in a child process with a server of its own. What a row registers or loads
        // never reaches the server of this process, which is therefore still usable for the checks
        // after the loop.
        EXPECT_EXIT(row.run(), ::testing::ExitedWithCode(1), row.pattern);
    }
    EXPECT_EQ(server.getDefaultMediaDir(SourceType::Image), "sources/images/");
    EXPECT_EQ(server.getDefaultMediaDir(SourceType::Video), "sources/videos/");
}

TEST_F(MediaServerTest, GeneratedSourcesAreRegisteredOnceAndCountedByName) {
    makeAll();
    // The sources are declared before the server and so are destroyed after it. The server only
    // points to them; they stay the host's.
    CountingSource clouds("clouds");
    CountingSource waves("waves");
    OutputCapture output(1);
    MediaServer server(external);
    EventRecorder recorder(server);

    server.addFboSource(clouds);
    server.addFboSource(&waves);
    EXPECT_EQ(server.getFboSourceNames(), (std::vector<std::string>{"clouds", "waves"}));
    EXPECT_EQ(server.getNumFboSources(), 2);
    EXPECT_EQ(clouds.setups, 1);
    EXPECT_EQ(waves.setups, 1);

    BaseSource* loaded = server.loadFboSource("waves");
    EXPECT_EQ(loaded, &waves);
    EXPECT_EQ(server.loadMedia("waves", SourceType::Fbo), &waves);
    // loadFboSource and loadMedia count on the same source: 1, then 2. The two unloads below take
    // it to 1, where it stays active, and to 0, where it does not.
    EXPECT_EQ(waves.referenceCount, 2);
    EXPECT_TRUE(waves.isActive());
    EXPECT_EQ(server.getSourceByPath("waves"), &waves);

    server.unloadFboSource("waves");
    EXPECT_EQ(waves.referenceCount, 1);
    EXPECT_TRUE(waves.isActive());
    server.unloadMedia(waves.getName());
    EXPECT_EQ(waves.referenceCount, 0);
    EXPECT_FALSE(waves.isActive());
    // The source is registered but no longer loaded. unloadMedia answers that with a notice and
    // unloadFboSource with a warning, and neither takes the count below 0.
    server.unloadMedia("waves");
    server.unloadFboSource("waves");
    const std::string text = output.finish();

    // Unloading ends the use of a source, not its registration, so it can be loaded again by name.
    EXPECT_EQ(server.getFboSourceNames(), (std::vector<std::string>{"clouds", "waves"}));
    // Of two registrations, two loads and four unloads, only the unload that brought the count to
    // 0 is notified.
    EXPECT_EQ(recorder.records, (std::vector<EventRecorder::Record>{{"fboSourceUnloaded", "waves", &server}}));
    // The notices are compared letter for letter, spacing included.
    EXPECT_EQ(serverNotices(text), (std::vector<std::string>{
                                       "Attempting to add FBO source with name clouds",
                                       "Source new, adding",
                                       "Attempting to add FBO source with name waves",
                                       "Source new, adding",
                                       "Attempting to load FBO source with name waves",
                                       "Current waves reference count: 1",
                                       "Attempting to load FBO source with name waves",
                                       "Current wavesreference count: 2",
                                       "Attempt to unload FBO source waves",
                                       "Current wavesreference count: 1",
                                       "Attempt to unload FBO source waves",
                                       "Current wavesreference count: 0",
                                       "waves reference count <= 0, removing from loaded sources",
                                       "Source count after FBO source removal: 0",
                                       "",
                                       "Nothing to unload",
                                       "Attempt to unload FBO source waves",
                                   }));
    EXPECT_EQ(countLines(text, "[warning] MediaServer: FBO source not loaded"), 1) << text;
}

TEST_F(MediaServerGlTest, FramesDriveOnlyActiveAndBackgroundSources) {
    CountingSource idle("idle");
    CountingSource shown("shown");
    CountingSource background("background", true);
    MediaServer server(external);
    for (CountingSource* source : {&idle, &shown, &background}) {
        source->allocate(8, 8);
        server.addFboSource(source);
    }
    // The background source is never loaded, so its counts below come from its background flag
    // alone.
    server.loadFboSource("shown");

    server.update();
    server.draw();
    server.update();
    server.draw();
    EXPECT_EQ(idle.updates + idle.draws, 0);
    EXPECT_EQ(shown.updates, 2);
    EXPECT_EQ(shown.draws, 2);
    EXPECT_EQ(background.updates, 2);
    EXPECT_EQ(background.draws, 2);

    // One more frame after the unload: the shown source stays at 2 updates while the background
    // one goes on to 3.
    server.unloadFboSource("shown");
    server.update();
    server.draw();
    EXPECT_EQ(shown.updates, 2) << "an unloaded source is no longer active";
    EXPECT_EQ(background.updates, 3);
}

TEST_F(MediaServerGlTest, LoadsAreSharedByPathAndCountedWithTheirNotices) {
    struct Row {
        const char* name;
        std::string path;
        int type;
        std::vector<std::string> notices;
    };
    const std::string video = makeVideo();
    const std::vector<Row> rows = {
        {"image", image, SourceType::Image,
         {"Initialized reference count of " + image + " to 1", "Current reference count for " + image + " = 2",
          "Image " + image + " already loaded", "Unload image, current reference count: 2", "New reference count: 1",
          "Not unloading image as it is being referenced elsewhere", "Unload image, current reference count: 1",
          "New reference count: 0", "Removing image " + image, "Source count BEFORE image removal: 1", "",
          "Source count AFTER image removal: 0", "", "Nothing to unload"}},
        {"video", video, SourceType::Video,
         {"Initialized reference count of " + video + " to 1", "Current reference count for " + video + " = 2",
          "Video " + video + " already loaded", "Not unloading video as it is being referenced elsewhere",
          "Removing video " + video, "Source count before video removal: 1", "",
          "Source count after video removal: 0", "", "Nothing to unload"}},
    };
    MediaServer server(external);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EventRecorder recorder(server);
        const std::string loaded = row.type == SourceType::Image ? "imageLoaded" : "videoLoaded";
        const std::string unloaded = row.type == SourceType::Image ? "imageUnloaded" : "videoUnloaded";
        OutputCapture output(1);

        // Each row makes the same five calls: two loads, which share one source and count to 2,
        // then three unloads, which take the count to 1, to 0, and find nothing.
        BaseSource* source = server.loadMedia(row.path, row.type);
        BaseSource* again = row.type == SourceType::Image ? server.loadImage(row.path) : server.loadVideo(row.path);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(again, source);
        EXPECT_EQ(source->referenceCount, 2);
        EXPECT_EQ(source->getType(), row.type);
        EXPECT_EQ(source->getPath(), row.path);
        server.unloadMedia(row.path);
        EXPECT_EQ(source->referenceCount, 1);
        EXPECT_EQ(server.getSourceByPath(row.path), source);
        // This unload takes the count to 0 and the source goes with it, so the pointer is not used
        // from here on.
        server.unloadMedia(row.path);
        server.unloadMedia(row.path);

        EXPECT_EQ(serverNotices(output.finish()), row.notices);
        // Each load is notified, even the second one that only raised the count. Of the three
        // unloads, only the one that released the source is.
        EXPECT_EQ(recorder.records, (std::vector<EventRecorder::Record>{
                                        {loaded, row.path, &server},
                                        {loaded, row.path, &server},
                                        {unloaded, row.path, &server},
                                    }));
    }
}

TEST_F(MediaServerGlTest, KeysAreComparedAsText) {
    MediaServer server(external);
    const std::string absolute = ofToDataPath("sources/images/a.png", true);
    // If both spellings were the same text, the test would prove nothing.
    ASSERT_NE(absolute, image);
    BaseSource* relativeSource = server.loadImage(image);
    BaseSource* absoluteSource = server.loadImage(absolute);
    // One file under two spellings gives two sources, each with a count of 1, so a path must be
    // unloaded in the spelling it was loaded by.
    EXPECT_NE(relativeSource, absoluteSource);
    EXPECT_EQ(relativeSource->referenceCount, 1);
    EXPECT_EQ(absoluteSource->referenceCount, 1);
    // Both sources carry the same name, which is why an image's name cannot stand in for its path
    // as a key.
    EXPECT_EQ(relativeSource->getName(), "a.png");
    EXPECT_EQ(absoluteSource->getName(), "a.png");
}

TEST_F(MediaServerGlTest, UnloadingByTheSourcesOwnPathOrNameIsSafe) {
    // The key passed is the source's own string, which goes with the source.
    const std::string video = makeVideo();
    CountingSource generated("generated");
    MediaServer server(external);
    server.addFboSource(generated);
    struct Row {
        const char* name;
        std::function<BaseSource*()> load;
        std::function<void(BaseSource*)> unload;
        std::string key;
        std::vector<std::string> events; // notified by the load and the unload
    };
    const std::vector<Row> rows = {
        {"unloadMedia with an image's path", [&] { return server.loadImage(image); },
         [&](BaseSource* source) { server.unloadMedia(source->getPath()); }, image, {"imageLoaded", "imageUnloaded"}},
        {"unloadImage with its path", [&] { return server.loadImage(image); },
         [&](BaseSource* source) { server.unloadImage(source->getPath()); }, image, {"imageLoaded", "imageUnloaded"}},
        {"unloadMedia with a video's path", [&] { return server.loadVideo(video); },
         [&](BaseSource* source) { server.unloadMedia(source->getPath()); }, video, {"videoLoaded", "videoUnloaded"}},
        {"unloadVideo with its path", [&] { return server.loadVideo(video); },
         [&](BaseSource* source) { server.unloadVideo(source->getPath()); }, video, {"videoLoaded", "videoUnloaded"}},
        {"unloadMedia with a generated source's name", [&] { return server.loadFboSource("generated"); },
         [&](BaseSource* source) { server.unloadMedia(source->getName()); }, "generated", {"fboSourceUnloaded"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EventRecorder recorder(server);
        OutputCapture output(1);
        // The count goes from 0 to 1 and straight back, so the unload releases the source while
        // the caller's key may still refer to the string inside it.
        row.unload(row.load());
        const std::string text = output.finish();
        std::vector<EventRecorder::Record> expected;
        // The notification must carry the full key even though an image or a video is already
        // released by this unload.
        for (const std::string& event : row.events) expected.push_back({event, row.key, &server});
        EXPECT_EQ(recorder.records, expected);
        EXPECT_EQ(countLines(text, "[notice ] MediaServer: Nothing to unload"), 0) << text;
        OutputCapture again(1);
        // The row holds its own copy of the key, so it can be used after the source is gone. Now
        // the server must find nothing, which shows that the first unload removed the entry.
        server.unloadMedia(row.key);
        EXPECT_EQ(countLines(again.finish(), "[notice ] MediaServer: Nothing to unload"), 1);
    }
}

TEST_F(MediaServerGlTest, ClearReleasesImagesAndVideosButKeepsGeneratedSources) {
    const std::string video = makeVideo();
    CountingSource generated("generated");
    MediaServer server(external);
    server.addFboSource(generated);
    // A loaded video adds one listener to the update event and takes it away when destroyed, so
    // the size of the event tells whether the source is still alive. It is read after the server
    // is built, so that only the loads can change it.
    const std::size_t listeners = ofEvents().update.size();

    server.loadImage(image);
    server.loadVideo(video);
    server.loadFboSource("generated");
    ASSERT_EQ(ofEvents().update.size(), listeners + 1) << "a loaded video listens to the update event";
    // Attached after the loads, so an empty record list means that clear() itself notifies
    // nothing.
    EventRecorder recorder(server);
    server.clear();

    EXPECT_EQ(ofEvents().update.size(), listeners) << "the video source was not destroyed";
    EXPECT_TRUE(recorder.records.empty());
    EXPECT_EQ(server.getFboSourceNames(), std::vector<std::string>{"generated"});
    // clear() leaves the generated source's count and active state as they were, although the
    // server no longer lists it as loaded and the unload below finds nothing.
    EXPECT_EQ(generated.referenceCount, 1);
    EXPECT_TRUE(generated.isActive());
    OutputCapture output(1);
    // The literal is made a std::string because all elements of the braced list must have one
    // type.
    for (const std::string& key : {image, video, std::string("generated")}) server.unloadMedia(key);
    EXPECT_EQ(countLines(output.finish(), "[notice ] MediaServer: Nothing to unload"), 3);
}

TEST_F(MediaServerGlTest, DestructionReleasesItsOwnSourcesButNeverTheHosts) {
    const std::string video = makeVideo();
    CountingSource plain("plain");
    // The source lives on the test's stack. A server that decided by the kind alone what to delete
    // would take it for an image of its own.
    CountingSource posing("posing"); // a host source that calls itself an image
    posing.setKind(SourceType::Image);
    const std::size_t listeners = ofEvents().update.size();
    {
        MediaServer server(external);
        server.addFboSource(plain);
        server.addFboSource(posing);
        server.loadImage(image);
        server.loadVideo(video);
        server.loadFboSource("plain");
        server.loadFboSource("posing");
        // The baseline was read before the server existed, so a difference of exactly 1 also shows
        // that the video is the only one here to listen for updates.
        ASSERT_EQ(ofEvents().update.size(), listeners + 1);
    }
    EXPECT_EQ(ofEvents().update.size(), listeners) << "a loaded video outlived the server";
    // The host's sources are whole (a deleted one would fail here under the
    // address sanitizer, and again when the test destroys them).
    plain.allocate(4, 4);
    posing.allocate(4, 4);
    EXPECT_EQ(plain.getWidth(), 4);
    EXPECT_EQ(posing.getName(), "posing");
    // The server's end does not give back the references it counted on a host's source: the one
    // load still stands.
    EXPECT_EQ(posing.referenceCount, 1);
}

} // namespace
