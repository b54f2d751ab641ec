/*
 * Checks ofDirectory in two parts: its natural name order as a pure comparison, and its listing of
 * real folders. The listing tests fill a sources/images folder in the fixture's data folder with
 * ordinary and odd entries, call listDir, and then look at the count, the names and the captured
 * log. Odd entries that pass the filter are reported on standard output and unlistable folders on
 * standard error, so the tests capture the stream that matters. A listing stays in the object
 * until the next listDir, and sort, getName, getPath and getFile work on it.
 */
#include "FilesTestSupport.h"

#include <algorithm>
#include <sys/socket.h>
#include <sys/un.h>

#include "ofDirectory.h"

namespace {

namespace fs = std::filesystem;
using files_test::finishesWithin;
using files_test::writeFile;

// Reads the names through the public index interface in their current order, so a test sees
// exactly what an earlier sort left.
std::vector<std::string> namesOf(const ofDirectory& directory) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < directory.size(); ++i) names.push_back(directory.getName(i));
    return names;
}

std::vector<std::string> naturallySorted(std::vector<std::string> names) {
    // naturalLess is handed over as a plain function pointer, so it has to work without an
    // ofDirectory object.
    std::sort(names.begin(), names.end(), &ofDirectory::naturalLess);
    return names;
}

TEST(ofDirectoryNaturalOrder, OrdersDigitRunsByValue) {
    struct Case {
        const char* name;
        std::vector<std::string> input;
        std::vector<std::string> expected;
    };
    // For shot9 and shot10 the text before the digits ties and then 9 < 10 decides, where a byte
    // comparison would put '1' before '9'. The names 001, 01 and 1 all have the value 1, so their
    // bytes decide and '0' sorts before '1'. The 30-digit names exceed a 64-bit integer, whose
    // maximum has 20 digits, so converting the digits to a number would overflow.
    const Case cases[] = {
        {"numbers, then text", {"b.jpg", "10.png", "2.png", "1a.png"}, {"1a.png", "2.png", "10.png", "b.jpg"}},
        {"numbers inside names", {"shot10.png", "shot9.png", "shot1.png"}, {"shot1.png", "shot9.png", "shot10.png"}},
        {"text by bytes, upper case first", {"b.png", "a.png", "B.png", "A.png"}, {"A.png", "B.png", "a.png", "b.png"}},
        {"leading zeros tie by bytes", {"1.png", "01.png", "001.png", "2.png"}, {"001.png", "01.png", "1.png", "2.png"}},
        {"versions", {"v1.10.png", "v1.9.png", "v1.2.png"}, {"v1.2.png", "v1.9.png", "v1.10.png"}},
        {"numbers too long for any integer",
         {"123456789012345678901234567891.png", "123456789012345678901234567890.png", "99.png"},
         {"99.png", "123456789012345678901234567890.png", "123456789012345678901234567891.png"}},
        {"prefix first", {"ab.png", "a.png", "a"}, {"a", "a.png", "ab.png"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(naturallySorted(row.input), row.expected);
    }
}

// std::sort is undefined for a comparison that is not a strict weak order; the
// natural order must even be total, so that sorting is reproducible.
TEST(ofDirectoryNaturalOrder, IsAStrictTotalOrder) {
    // The names are all different and gather the likely trouble spots: the empty string, equal
    // values with different zeros, digits against letters and punctuation, and numbers of 20 and
    // 21 digits. The last name starts with bytes above 0x7f, which are negative where char is
    // signed and would then sort differently than as unsigned bytes.
    const std::vector<std::string> names = {
        "", "1", "01", "001", "1a", "1A", "10", "2", "a", "A", "a1", "a01", "a9", "a10", "B", "b", "_", "[", "~",
        "z", "Z", ".", "1.png", "2.png", "10.png", "1a.png", "b.jpg", "a.png", "A.png", "0", "00", "9a", "a-1",
        "a 1", "1_0", "99999999999999999999", "100000000000000000000", "\xc3\xa9.png"};
    const auto less = &ofDirectory::naturalLess;
    for (const std::string& a : names) {
        // std::sort may run past the range if an element compares less than itself.
        EXPECT_FALSE(less(a, a)) << "irreflexive: " << a;
        for (const std::string& b : names) {
            if (a != b) {
                // If both directions were false, as they would be for 1 and 01 compared by value
                // alone, the two would count as equal and std::sort, which is not stable, could
                // leave them in either order.
                EXPECT_NE(less(a, b), less(b, a)) << "exactly one of " << a << " < " << b << " or reverse";
            }
            for (const std::string& c : names) {
                // Every ordered triple is tried, because a comparison that mixes number and text
                // rules can be right for each pair and still form a cycle.
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << "transitive: " << a << " " << b << " " << c;
                }
            }
        }
    }
}

// Gives each listing test an empty sources/images folder to fill.
class ofDirectoryTest : public files_test::DataFolderTest {
protected:
    void SetUp() override {
        // The base class comes first because images is built from its data path.
        DataFolderTest::SetUp();
        images = data / "sources/images";
        fs::create_directories(images);
    }
    fs::path images;
};

TEST_F(ofDirectoryTest, ListsOnlyRegularFilesWithAllowedExtensionsWithoutBlocking) {
    for (const char* name : {"10.png", "2.png", "b.jpg", "C.JPG", "d.Jpeg", "notes.txt", "png", ".hidden.png"})
        writeFile(images / name, name);
    fs::create_directories(images / "folder.png");
    // The target does not exist, so this link has an allowed extension but leads to no file. The
    // next link leads to a real file and is listed under its own name.
    fs::create_symlink("missing.png", images / "gone.png");
    fs::create_symlink("2.png", images / "link.png");
    // Opening a FIFO for reading normally waits until some process opens it for writing, so a
    // listing that opened its entries to inspect them would hang here.
    ASSERT_EQ(::mkfifo((images / "pipe.jpg").c_str(), 0600), 0);
    fs::create_directories(images / "plain-folder");

    ofDirectory directory;
    // The three calls spell extensions without a dot, with a dot and in other letter case. The
    // expected result has b.jpg and C.JPG matching .JPG, and d.Jpeg matching jpeg.
    directory.allowExt("png");
    directory.allowExt(".JPG");
    directory.allowExt("jpeg");
    std::size_t count = 0;
    testing::internal::CaptureStdout();
    const bool inTime = finishesWithin(std::chrono::seconds(5), [&] { count = directory.listDir("sources/images/"); },
                                       images / "pipe.jpg");
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(inTime) << "listing blocked on the FIFO";

    directory.sort(ofDirectory::SortMode::Natural);
    // The six are 10.png, 2.png, b.jpg, C.JPG, d.Jpeg and link.png. The file called png has no
    // extension, and .hidden.png is hidden.
    EXPECT_EQ(count, 6u);
    // Digits come first by value, then text by bytes, which puts the capital C of C.JPG before
    // b.jpg.
    EXPECT_EQ(namesOf(directory), (std::vector<std::string>{"2.png", "10.png", "C.JPG", "b.jpg", "d.Jpeg", "link.png"}));
    EXPECT_NE(log.find("folder.png: a folder"), std::string::npos) << log;
    EXPECT_NE(log.find("gone.png: a broken link"), std::string::npos) << log;
    EXPECT_NE(log.find("pipe.jpg: a FIFO"), std::string::npos) << log;
    EXPECT_EQ(log.find("notes.txt"), std::string::npos) << "files outside the filter are skipped silently";
    EXPECT_EQ(log.find("plain-folder"), std::string::npos) << "folders outside the filter are skipped silently";
}

TEST_F(ofDirectoryTest, SkipsSocketsToo) {
    // Socket paths are limited to about 100 bytes; a short name in the folder.
    const fs::path socketPath = images / "s.png";
    const int socketDescriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketDescriptor, 0);
    // The braces zero the whole structure, which supplies the terminating zero that the copy below
    // does not write.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = socketPath.string();
    // Strictly less, so that at least one zero byte remains after the path.
    ASSERT_LT(text.size(), sizeof address.sun_path);
    std::copy(text.begin(), text.end(), address.sun_path);
    // Binding is what creates the socket's entry in the folder. No listen or connect is needed for
    // the listing to meet it.
    ASSERT_EQ(::bind(socketDescriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    writeFile(images / "a.png", "a");

    // The folder comes from the constructor here, and listDir without an argument lists it.
    ofDirectory directory("sources/images");
    directory.allowExt("png");
    testing::internal::CaptureStdout();
    const std::size_t count = directory.listDir();
    const std::string log = testing::internal::GetCapturedStdout();
    ::close(socketDescriptor);
    EXPECT_EQ(count, 1u);
    EXPECT_NE(log.find("s.png: a socket"), std::string::npos) << log;
}

TEST_F(ofDirectoryTest, WithoutAFilterListsEveryVisibleFile) {
    // The hidden file is left out even though no filter is set, and so is the folder sub, which
    // leaves three.
    for (const char* name : {"b.txt", "a", "c.PNG", ".hidden"}) writeFile(images / name, name);
    fs::create_directories(images / "sub");
    ofDirectory directory;
    EXPECT_EQ(directory.listDir("sources/images/"), 3u);
    directory.sort(ofDirectory::SortMode::ByName);
    EXPECT_EQ(namesOf(directory), (std::vector<std::string>{"a", "b.txt", "c.PNG"}));
}

TEST_F(ofDirectoryTest, PathsJoinTheFolderAsGivenWithTheName) {
    writeFile(images / "a.png", "a");
    struct Case {
        const char* name;
        std::string opened;
        std::string expected;
    };
    // The caller's spelling is kept, whether relative, resolved or absolute, and a slash is added
    // before the name only when the folder was given without one.
    const Case cases[] = {
        {"relative to data, with slash", "sources/images/", "sources/images/a.png"},
        {"relative to data, without slash", "sources/images", "sources/images/a.png"},
        {"resolved form", ofToDataPath("sources/images/"), "data/sources/images/a.png"},
        {"absolute", images.string() + "/", images.string() + "/a.png"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ofDirectory directory;
        ASSERT_EQ(directory.listDir(row.opened), 1u);
        EXPECT_EQ(directory.getPath(0), row.expected);
        // The slash added for joining does not leak into path, which returns the text exactly as
        // it was opened.
        EXPECT_EQ(directory.path(), row.opened);
        // The absolute form ends in a slash for every spelling, including the one given without
        // it.
        EXPECT_EQ(directory.getAbsolutePath(), images.string() + "/");
        ofFile file = directory.getFile(0);
        EXPECT_TRUE(file.isFile());
        EXPECT_EQ(file.getAbsolutePath(), (images / "a.png").string());
    }
}

TEST_F(ofDirectoryTest, RelistingSeesChangesWithTheSameFilter) {
    writeFile(images / "1.png", "1");
    ofDirectory directory;
    directory.allowExt("png");
    ASSERT_EQ(directory.listDir("sources/images/"), 1u);
    // The upper case extension still passes the png filter, so the next listing holds 1.png and
    // 2.PNG, while 3.txt stays out.
    writeFile(images / "2.PNG", "2");
    writeFile(images / "3.txt", "3");
    EXPECT_EQ(directory.listDir(), 2u);
    fs::remove(images / "1.png");
    // The counts go 1, 2, 1, which shows that each listing replaces the previous one instead of
    // adding to it.
    EXPECT_EQ(directory.listDir(), 1u);
    EXPECT_EQ(directory.getName(0), "2.PNG");
}

TEST_F(ofDirectoryTest, UnlistableFoldersListNothingWithAnError) {
    // The name would pass the png filter as an entry, but here it is given as the folder to list.
    writeFile(data / "file.png", "x");
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"missing folder", "sources/videos/", "no such folder"},
        {"missing absolute folder", "/media/usb-velmora-test-none/", "no such folder"},
        {"a file, not a folder", "file.png", "not a folder"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ofDirectory directory;
        directory.allowExt("png");
        testing::internal::CaptureStderr();
        const std::size_t count = directory.listDir(row.path);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(directory.size(), 0u);
        // A failed listing leaves the object usable: it is empty and says that its path is no
        // folder.
        EXPECT_FALSE(directory.isDirectory());
        EXPECT_NE(log.find(std::string("[ error ] ofDirectory::listDir: cannot list ")), std::string::npos) << log;
        EXPECT_NE(log.find(row.reason), std::string::npos) << log;
    }
}

TEST_F(ofDirectoryTest, ListingTheSameFolderAgainRepeatsNoLine) {
    // What a polling thread does every few seconds: the odd entries and the
    // missing folder are told once, not at every listing.
    fs::create_directories(images / "folder.png");
    ASSERT_EQ(::mkfifo((images / "pipe.png").c_str(), 0600), 0);
    writeFile(images / "a.png", "a");
    struct Case {
        const char* name;
        std::string path;
        std::size_t count;
    };
    // The first row has two odd entries beside one good file, and the second has no folder at all,
    // so the two rows cover both kinds of message.
    const Case cases[] = {
        {"odd entries", "sources/images/", 1u},
        {"missing folder", "sources/videos/", 0u},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ofDirectory directory;
        directory.allowExt("png");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(directory.listDir(row.path), row.count);
        const std::string firstOut = testing::internal::GetCapturedStdout();
        const std::string firstErr = testing::internal::GetCapturedStderr();
        // The streams are joined because one row speaks on standard output and the other on
        // standard error.
        EXPECT_NE(firstOut + firstErr, "") << "the first listing tells what is wrong";

        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Listing without an argument keeps the memory of what was already told, so three more
        // rounds give the same count and no text.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(directory.listDir(), row.count);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

        // Opening the folder anew starts afresh.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Passing a path counts as opening, even when it is the same path, so the same lines must
        // appear again.
        directory.listDir(row.path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), firstOut);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), firstErr);
    }
}

TEST_F(ofDirectoryTest, IndexOutsideTheListingGivesEmptyResults) {
    ofDirectory directory("sources/images/");
    // The fixture's folder is empty, so even index 0 lies outside the listing.
    EXPECT_EQ(directory.listDir(), 0u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(directory.getName(0), "");
    EXPECT_EQ(directory.getPath(3), "");
    // getFile cannot return an entry here, so it gives back an ofFile with an empty path.
    EXPECT_TRUE(directory.getFile(0).path().empty());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ofDirectory::getName: index 0 outside a listing of 0"), std::string::npos) << log;
}

} // namespace
