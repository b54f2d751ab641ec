// The host program as a user runs it: a copy of the built program in a folder
// of the test's own, with its data folder beside it, started under the
// test's display. A normal start prints no error and no warning and ends on
// escape or the typed word "ext"; a project file that exists but cannot be
// loaded ends the program with one line and status 1, the file untouched.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FileContents.h"
#include "LogLines.h"
#include "PngEncoder.h"
#include "ProgramCommand.h"
#include "TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ProgramRun {
    bool ended = false;   // within the time allowed
    int status = -1;      // the exit status, when it exited
    bool signalled = false;
    std::string out;
    std::string err;
};

/// The built program copied into `folder` (which then holds "velmora" and
/// the data folder beside it, as a user's copy would).
void installProgram(const fs::path& folder) {
    fs::create_directories(folder / "data/sources/images");
    fs::create_directories(folder / "data/sources/videos");
    fs::copy_file(VELMORA_APP_PATH, folder / "velmora");
}

/// Starts the program in `folder`; after `settle` runs the xdotool commands
/// `keys` (with the program's window shown and focused) when given, again
/// every 5 s while it runs (a busy machine may still be mapping the window);
/// waits at most `limit` for the end, then stops it.
ProgramRun runProgram(const fs::path& folder, std::chrono::seconds settle, const std::string& keys,
               std::chrono::seconds limit) {
    const fs::path outFile = folder / "out.txt";
    const fs::path errFile = folder / "err.txt";
    const velmora_test::ProgramCommand program((folder / "velmora").string());
    const pid_t child = ::fork();
    if (child == 0) {
        ::chdir(folder.c_str());
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Mesa, GLib and GStreamer keep caches to the end by design; the
        // library's own leaks are the other tests' to find.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::execv(program.file(), program.argv());
        ::_exit(127);
    }
    ProgramRun run;
    if (child < 0) return run;
    const auto start = Clock::now();
    auto nextKeys = start + settle;
    int status = 0;
    while (Clock::now() - start < limit) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            run.ended = true;
            break;
        }
        if (!keys.empty() && Clock::now() >= nextKeys) {
            const std::string command =
                "timeout 20 sh -c 'set -e; W=$(xdotool search --sync --onlyvisible --name \"^velmora$\" | head -n 1); "
                "xdotool windowfocus --sync \"$W\"; xdotool " + keys + "' >/dev/null 2>&1";
            (void)std::system(command.c_str());
            nextKeys = Clock::now() + std::chrono::seconds(5);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!run.ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signalled = WIFSIGNALED(status);
    run.out = velmora_test::readFile(outFile);
    run.err = velmora_test::readFile(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return run;
}

/// The lines of `text` that begin with `prefix`.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : velmora_test::linesOf(text)) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

/// A project of two quads, one showing each picture.
std::string projectShowing(const std::string& first, const std::string& second) {
    std::string project = "<surfaces>\n";
    for (const std::string& name : {first, second}) {
        project += "<surface type=\"1\"><vertices>"
                   "<vertex><x>100</x><y>100</y></vertex><vertex><x>400</x><y>100</y></vertex>"
                   "<vertex><x>400</x><y>400</y></vertex><vertex><x>100</x><y>400</y></vertex>"
                   "</vertices><texCoords>"
                   "<texCoord><x>0</x><y>0</y></texCoord><texCoord><x>1</x><y>0</y></texCoord>"
                   "<texCoord><x>1</x><y>1</y></texCoord><texCoord><x>0</x><y>1</y></texCoord>"
                   "</texCoords><source><source-type>image</source-type><source-name>" +
                   name + "</source-name></source></surface>\n";
    }
    return project + "</surfaces>\n";
}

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
