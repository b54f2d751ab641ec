// Modifier keys in the real program type no letter of a word. The window
// sends Right Alt (AltGr on many keyboards) as a code of its own whose low
// byte is 'e': were it typed, Right Alt, x, t would spell "ext" and end the
// program at once, without saving what was added since the last save.

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "FileContents.h"
#include "HostProgramRun.h"
#include "TemporaryFolder.h"

namespace {

/// The surface types of a saved project, in order.
std::vector<int> surfaceTypesIn(const std::string& project) {
    std::vector<int> types;
    const std::regex surface("<surface type=\"([0-9]+)\"");
    for (auto it = std::sregex_iterator(project.begin(), project.end(), surface); it != std::sregex_iterator(); ++it) {
        types.push_back(std::stoi((*it)[1].str()));
    }
    return types;
}

TEST(HostProgramKeys, RightAltThenXThenTDoesNotEndTheProgram) {
    velmora_test::TemporaryFolder folder;
    ASSERT_TRUE(folder.ok());
    velmora_test::installProgram(folder.path());
    const std::filesystem::path project = folder.path() / "data/ofxvelmora.xml";
    velmora_test::writeFile(project, "<surfaces>\n</surfaces>\n");

    // Projection mapping; a triangle, saved; a quad; Right Alt with x, then t
    // (a triangle, unless the three spelled "ext"); saved; escape ends it.
    // Should the window miss the first keys, they go again: every round ends
    // on a quad and a triangle.
    const velmora_test::ProgramRun run =
        velmora_test::runProgram(folder.path(), std::chrono::seconds(5),
                                 "key 3 key t key s key q key Alt_R+x key t key s key Escape",
                                 std::chrono::seconds(60));

    EXPECT_TRUE(run.ended) << "the program did not end";
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<int> types = surfaceTypesIn(velmora_test::readFile(project));
    const int triangle = 0;
    const int quad = 1;
    ASSERT_GE(types.size(), 3u) << "the quad and the triangle after the first save were not saved:\n"
                                << velmora_test::readFile(project);
    EXPECT_EQ(types[types.size() - 2], quad);
    EXPECT_EQ(types.back(), triangle);
}

} // namespace
