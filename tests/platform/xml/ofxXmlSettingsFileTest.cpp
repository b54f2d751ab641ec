// Loading and saving XML settings in a data folder of its own: round trips,
// refused files that leave the document alone, failed saves that leave the
// previous file alone.
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "FileContents.h"
#include "FileSizeLimit.h"
#include "TemporaryFolder.h"
#include "ofFilePath.h"
#include "ofxXmlSettings.h"

namespace fs = std::filesystem;

namespace {

using velmora_test::readFile;
using velmora_test::writeFile;

// Saves and loads XML documents through ofxXmlSettings in a temporary data folder that the fixture
// makes anew for each test. Relative names given to save and load resolve there, so the tests
// reach the same files directly through folder. Results are compared as whole texts: the document
// in memory as it prints, the file as its bytes on disk. Where a call must fail, the test first
// sets up a known document or file and then checks that it is unchanged; the number of folder
// entries shows whether a temporary file was left.
std::string printed(const ofxXmlSettings& xml) {
    std::string text;
    xml.copyXmlToString(text);
    return text;
}

// Counts direct entries of whatever kind without going into subfolders, so a folder with a file
// inside counts as one.
long countEntries(const fs::path& folder) {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

class ofxXmlSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.ok()) << "cannot make a temporary data folder";
        folder = fs::path(data.path()).parent_path(); // without the trailing "/"
    }

    // A document large enough that a write limit of a few bytes cuts it.
    static void buildProject(ofxXmlSettings& xml) {
        xml.addTag("surfaces");
        xml.pushTag("surfaces");
        for (int index = 0; index < 20; ++index) {
            // The returned index picks the surface just added; without it the calls below could
            // not tell it from its earlier siblings.
            const int surface = xml.addTag("surface");
            xml.addAttribute("surface", "type", index % 4, surface);
            xml.pushTag("surface", surface);
            xml.addValue("source-name", std::string("a&b.png"));
            xml.addValue("x", index * 0.5);
            xml.popTag();
        }
        xml.popTag();
        // The pop above led back to the top level, so this is a second, empty element beside the
        // first.
        xml.addTag("surfaces");
    }

    velmora_test::TemporaryDataFolder data;
    fs::path folder;
};

} // namespace

TEST_F(ofxXmlSettingsFile, SavedFileHoldsThePrintedTextAndLoadsBack) {
    ofxXmlSettings xml;
    buildProject(xml);
    ASSERT_TRUE(xml.save("project.xml"));
    EXPECT_EQ(readFile(folder / "project.xml"), printed(xml));

    // Saving again replaces the file as a whole, and no temporary file remains.
    ofxXmlSettings small;
    small.addTag("surfaces");
    ASSERT_TRUE(small.save("project.xml"));
    EXPECT_EQ(readFile(folder / "project.xml"), "<surfaces></surfaces>\n");
    EXPECT_EQ(countEntries(folder), 1);

    ofxXmlSettings reread;
    // The file holds the small document by now, so the large one is written again before reading.
    ASSERT_TRUE(xml.save("project.xml"));
    ASSERT_TRUE(reread.load("project.xml"));
    EXPECT_EQ(printed(reread), printed(xml));
    ASSERT_TRUE(reread.pushTag("surfaces"));
    EXPECT_EQ(reread.getNumTags("surface"), 20);
    // Surface 3 was built with type 3 % 4 = 3 and x 3 * 0.5 = 1.5; the default of -1 would reveal
    // a missing attribute.
    EXPECT_EQ(reread.getAttribute("surface", "type", -1, 3), 3);
    ASSERT_TRUE(reread.pushTag("surface", 3));
    EXPECT_EQ(reread.getValue("source-name", ""), "a&b.png");
    EXPECT_EQ(reread.getValue("x", 0.0), 1.5);
}

TEST_F(ofxXmlSettingsFile, LoadReadsAFileWithSeveralTopLevelElements) {
    writeFile(folder / "three.xml", "<surfaces><surface type=\"0\"/></surfaces>\r\n<surfaces/>\r\n<surfaces></surfaces>\r\n");
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.load("three.xml"));
    EXPECT_EQ(xml.getNumTags("surfaces"), 3);
    EXPECT_EQ(printed(xml),
              "<surfaces>\n    <surface type=\"0\"></surface>\n</surfaces>\n"
              "<surfaces></surfaces>\n<surfaces></surfaces>\n");
}

TEST_F(ofxXmlSettingsFile, LoadRefusesStrangeFilesAndKeepsTheDocument) {
    fs::create_directory(folder / "folder.xml");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so load must
    // refuse it without blocking.
    ASSERT_EQ(mkfifo((folder / "fifo.xml").c_str(), 0600), 0);
    writeFile(folder / "empty.xml", "");
    writeFile(folder / "blank.xml", "\n  \n");
    writeFile(folder / "malformed.xml", "<surfaces><surface></surfaces>");
    writeFile(folder / "truncated.xml", "<surfaces>\n    <surface type=\"0\">\n        <vert");
    const char* const names[] = {"missing.xml", "folder.xml", "fifo.xml", "empty.xml",
                                 "blank.xml", "malformed.xml", "truncated.xml", "folder.xml/"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ofxXmlSettings xml;
        // A document that is loaded and entered gives a refused load both content and a push level
        // of 1 to lose.
        ASSERT_TRUE(xml.loadFromBuffer("<keep><inner>1</inner></keep>"));
        ASSERT_TRUE(xml.pushTag("keep"));
        EXPECT_FALSE(xml.load(name));
        EXPECT_EQ(xml.getPushLevel(), 1);
        EXPECT_EQ(xml.getValue("inner", 0), 1);
        xml.popTag();
        EXPECT_EQ(printed(xml), "<keep>\n    <inner>1</inner>\n</keep>\n");
    }
}

TEST_F(ofxXmlSettingsFile, SaveToAnUnwritablePlaceFailsAndChangesNothing) {
    writeFile(folder / "blocker", "not a folder");
    fs::create_directory(folder / "taken.xml");
    writeFile(folder / "taken.xml" / "inside", "kept");

    ofxXmlSettings xml;
    buildProject(xml);
    EXPECT_FALSE(xml.save("blocker/project.xml")) << "the parent path is a regular file";
    EXPECT_EQ(readFile(folder / "blocker"), "not a folder");
    EXPECT_FALSE(xml.save("taken.xml")) << "the target is a folder";
    EXPECT_TRUE(fs::is_directory(folder / "taken.xml"));
    EXPECT_EQ(readFile(folder / "taken.xml" / "inside"), "kept");
    EXPECT_FALSE(xml.save("no-such-folder/project.xml"));
    EXPECT_FALSE(fs::exists(folder / "no-such-folder"));

    EXPECT_EQ(countEntries(folder), 2) << "no temporary file is left behind";
}

TEST_F(ofxXmlSettingsFile, SaveWhoseWriteFailsKeepsTheOldFileByteForByte) {
    const std::string old = "<surfaces></surfaces>\n";
    writeFile(folder / "project.xml", old);

    // A file size limit makes the write fail part way, even for root; the
    // signal it raises is ignored so that the write reports EFBIG instead.
    ofxXmlSettings xml;
    buildProject(xml);
    // The text has to be well above the 100 byte limit set below, or the save could succeed and
    // the test would show nothing.
    ASSERT_GT(printed(xml).size(), 200u);
    // Starts as true, so only a save that reports failure satisfies the check after the block.
    bool saveResult = true;
    {
        const velmora_test::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.isActive());
        saveResult = xml.save("project.xml");
    }

    EXPECT_FALSE(saveResult);
    EXPECT_EQ(readFile(folder / "project.xml"), old);
    EXPECT_EQ(countEntries(folder), 1) << "no temporary file is left behind";
}
