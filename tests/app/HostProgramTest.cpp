// The host program as a user runs it: a copy of the built program in a folder
// of the test's own, with its data folder beside it, started under the
// test's display. A normal start prints no error and no warning and ends on
// escape or the typed word "ext"; a project file that exists but cannot be
// loaded ends the program with one line and status 1, the file untouched.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FileContents.h"
#include "HostProgramRun.h"
#include "LogLines.h"
#include "PngEncoder.h"
#include "TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

using velmora_test::installProgram;
using velmora_test::linesStartingWith;
using velmora_test::ProgramRun;
using velmora_test::projectShowing;
using velmora_test::runProgram;

TEST(HostProgram, ANormalStartPrintsNoErrorOrWarningAndEndsOnEscapeOrExt) {
    struct Row {
        const char* name;
        const char* keys;
    };
    // Long enough for the local images folder to be polled twice (every 5 s).
    const auto settle = std::chrono::seconds(7);
    const Row rows[] = {
        {"escape", "key Escape"},
        {"the typed word ext", "type ext"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        velmora_test::TemporaryFolder folder;
        ASSERT_TRUE(folder.ok());
        installProgram(folder.path());
        const fs::path data = folder.path() / "data";
        const auto colour = [](int x, int) { return velmora_test::Rgba{static_cast<std::uint8_t>(x * 16), 40, 90, 255}; };
        ASSERT_FALSE(velmora_test::writePng((data / "sources/images").string(), "a.png", 16, 16, colour).empty());
        ASSERT_FALSE(velmora_test::writePng((data / "sources/images").string(), "b.png", 8, 8, colour).empty());
        const std::string project = projectShowing("a.png", "b.png");
        velmora_test::writeFile(data / "ofxvelmora.xml", project);

        const ProgramRun run = runProgram(folder.path(), settle, row.keys, std::chrono::seconds(60));

        EXPECT_TRUE(run.ended) << "the program did not end";
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(velmora_test::hasLine(run.out, "numPresets: 1")) << run.out;
        EXPECT_EQ(linesStartingWith(run.err, "[ error ]"), std::vector<std::string>()) << run.err;
        EXPECT_EQ(linesStartingWith(run.out, "[warning]"), std::vector<std::string>()) << run.out;
        // Presentation mode never saves: the project is as it was.
        EXPECT_EQ(velmora_test::readFile(data / "ofxvelmora.xml"), project);
        EXPECT_EQ(velmora_test::entriesOf(data / "sources/images"), (std::vector<std::string>{"a.png", "b.png"}));
    }
}

TEST(HostProgram, AProjectThatCannotBeLoadedEndsTheProgramWithOneLineAndStatusOne) {
    struct Row {
        const char* name;
        std::string contents; // empty: a folder of that name
        const char* reason;   // as the line gives it
    };
    std::string deep;
    for (int level = 0; level < 38000; ++level) deep += "<a>";
    const Row rows[] = {
        {"not well-formed", "<surfaces><surface type=\"1\"><vertices>", "Error reading Element value"},
        {"a NUL byte", std::string("<surfaces>\0</surfaces>\n", 23), "it holds a NUL byte"},
        {"bytes that are no text", std::string(300, '\xFF'), "Error document empty"},
        {"a folder of that name", "", "it is a folder"},
        {"nested 38,000 deep", deep, "elements nested deeper than 256 levels at line 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        velmora_test::TemporaryFolder folder;
        ASSERT_TRUE(folder.ok());
        installProgram(folder.path());
        const fs::path project = folder.path() / "data/ofxvelmora.xml";
        if (row.contents.empty()) {
            fs::create_directories(project);
        } else {
            velmora_test::writeFile(project, row.contents);
        }
        const auto written = fs::last_write_time(project);

        const ProgramRun run = runProgram(folder.path(), std::chrono::seconds(0), "", std::chrono::seconds(30));

        EXPECT_TRUE(run.ended) << "the program did not end";
        EXPECT_FALSE(run.signalled) << run.err;
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_FALSE(velmora_test::contains(run.err, "terminate called")) << run.err;
        const std::vector<std::string> last = linesStartingWith(run.err, "[ error ] velmora: ");
        ASSERT_EQ(last.size(), 1u) << run.err;
        EXPECT_EQ(last[0], "[ error ] velmora: Cannot start: the project file " + project.string() +
                               " could not be loaded: " + row.reason + "; the file was left untouched");
        EXPECT_EQ(velmora_test::linesOf(run.err).back(), last[0]) << "the program's last word";
        // Left untouched: the same bytes (or the same folder) at the same time.
        if (row.contents.empty()) {
            EXPECT_TRUE(fs::is_directory(project));
            EXPECT_TRUE(fs::is_empty(project));
        } else {
            EXPECT_EQ(velmora_test::readFile(project), row.contents);
        }
        EXPECT_EQ(fs::last_write_time(project), written);
        EXPECT_EQ(velmora_test::entriesOf(folder.path() / "data"), (std::vector<std::string>{"ofxvelmora.xml", "sources"}));
    }
}

} // namespace
