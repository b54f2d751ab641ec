/*
 * Checks how ofToDataPath turns a path into one inside the data folder, in relative or absolute
 * form, and how ofSetDataPathRoot changes that folder. The relative form depends on both the root
 * and the working directory, which belong to the whole process, so tests that need other values
 * set them before resolving. The last test shares the root between two threads.
 */
#include "FilesTestSupport.h"

#include <atomic>
#include <thread>

#include "ofFilePath.h"

namespace {

namespace fs = std::filesystem;

class ofToDataPathTest : public files_test::DataFolderTest {};

struct PathCase {
    const char* name;
    const char* input;
    bool makeAbsolute;
    std::string expected; // relative to the scratch folder when it does not start with "/"
};

// In sources/./x/../a.png the "." is dropped and x/.. cancels out, leaving data/sources/a.png. A
// path that already leads into the data folder is recognised, so data/a.png does not become
// data/data/a.png. Absolute input comes back byte for byte, double slashes included.
TEST_F(ofToDataPathTest, ResolvesRelativePathsIntoTheDataFolder) {
    const std::string absoluteData = data.string() + "/";
    const PathCase cases[] = {
        {"folder keeps its trailing slash", "sources/images/", false, "data/sources/images/"},
        {"file", "ofxvelmora.xml", false, "data/ofxvelmora.xml"},
        {"empty names the data folder", "", false, "data/"},
        {"dot segments are folded", "sources/./x/../a.png", false, "data/sources/a.png"},
        {"already resolved stays as given", "data/sources/a.png", false, "data/sources/a.png"},
        {"already resolved folder stays", "data/sources/images/", false, "data/sources/images/"},
        {"already resolved with dot prefix stays", "./data/a.png", false, "./data/a.png"},
        {"absolute form of a folder", "sources/images/", true, absoluteData + "sources/images/"},
        {"absolute form of a file", "a.png", true, absoluteData + "a.png"},
        {"absolute form of an already resolved path", "data/a.png", true, absoluteData + "a.png"},
        {"absolute form of the data folder", "", true, absoluteData},
        {"absolute path unchanged", "/boot/ofxvelmora/sources/images/", false, "/boot/ofxvelmora/sources/images/"},
        {"absolute path unchanged when made absolute", "/media/usb0/", true, "/media/usb0/"},
        {"absolute path is not normalised", "/media//usb0/./x", false, "/media//usb0/./x"},
    };
    for (const PathCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ofToDataPath(row.input, row.makeAbsolute), row.expected);
    }
}

// Code may resolve a path that was resolved before, so a second pass has to change nothing. Going
// through the relative form must also end at the same absolute path as going there directly.
TEST_F(ofToDataPathTest, ResolvingTwiceGivesTheSamePath) {
    for (const char* input : {"sources/images/", "a.png", "", "sources/videos/clip.mp4"}) {
        SCOPED_TRACE(input);
        const std::string once = ofToDataPath(input);
        EXPECT_EQ(ofToDataPath(once), once);
        const std::string absolute = ofToDataPath(input, true);
        EXPECT_EQ(ofToDataPath(absolute, true), absolute);
        EXPECT_EQ(ofToDataPath(once, true), absolute);
    }
}

TEST_F(ofToDataPathTest, RelativeFormLeadsFromAnyWorkingDirectory) {
    struct Case {
        const char* name;
        fs::path cwd;
        const char* input;
        const char* expected;
    };
    // The working directories have to exist, or fs::current_path throws.
    fs::create_directories(base / "work/deep");
    fs::create_directories(data / "sources");
    const Case cases[] = {
        {"two levels beside", base / "work/deep", "sources/images/", "../../data/sources/images/"},
        {"two levels beside, resolved again", base / "work/deep", "../../data/a.png", "../../data/a.png"},
        {"inside the data folder", data / "sources", "a.png", "../a.png"},
        {"inside the data folder, resolved again", data / "sources", "../a.png", "../a.png"},
        {"working directory is the data folder", data, "sources/a.png", "sources/a.png"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        fs::current_path(row.cwd);
        // From work/deep two steps up reach the scratch folder, hence ../../data/. From
        // data/sources, "../a.png" already names a file in the data folder and stays as it is.
        const std::string relative = ofToDataPath(row.input);
        EXPECT_EQ(relative, row.expected);
        // The relative form names the same place as the absolute one.
        EXPECT_EQ((row.cwd / relative).lexically_normal().string(), ofToDataPath(row.input, true));
    }
}

// A relative root is taken from the working directory, its double slash is folded and a closing
// slash is added. The folder is not created here, as resolving needs only the text.
TEST_F(ofToDataPathTest, RootIsAbsoluteWithTrailingSlash) {
    ofSetDataPathRoot("elsewhere//media");
    EXPECT_EQ(ofGetDataPathRoot(), (base / "elsewhere/media").string() + "/");
    EXPECT_EQ(ofToDataPath("a.png"), "elsewhere/media/a.png");
}

TEST_F(ofToDataPathTest, DefaultRootIsDataBesideTheExecutable) {
    // An empty root selects the default, which is found from the running program's own link in
    // /proc and not from the working directory.
    ofSetDataPathRoot("");
    const fs::path executable = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(ofGetDataPathRoot(), (executable.parent_path() / "data").string() + "/");
}

// A polling thread resolves paths while the main thread changes the root: every
// result must be one of the two whole answers, never a torn one.
TEST_F(ofToDataPathTest, ResolvingFromAnotherThreadSeesWholeRoots) {
    const fs::path other = base / "other";
    // Resolved before the thread starts, while the root is still the fixture's data folder.
    const std::string first = ofToDataPath("a.png", true);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop.load()) {
            const std::string seen = ofToDataPath("a.png", true);
            if (seen != first && seen != (other / "a.png").string()) torn.fetch_add(1);
        }
    });
    // Even steps set the other root and odd steps the data folder, so the last step, 1999, leaves
    // the fixture's root in place.
    for (int i = 0; i < 2000; ++i) ofSetDataPathRoot(i % 2 ? data.string() : other.string());
    stop.store(true);
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
