// Replays the fuzz targets' stored inputs as an ordinary test: each seed
// corpus and every input that ever made a fuzzer fail. A target aborts on any
// fault it checks for, so a failing input fails its test.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzTargets.h"
#include "GlTestWindow.h"

namespace {

namespace fs = std::filesystem;

using Target = int (*)(const uint8_t*, size_t);

const std::string inputs = VELMORA_FUZZ_INPUTS_DIR;

std::vector<fs::path> filesIn(const std::string& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs `target` on every file of the corpus and failures folders of `name`;
// returns how many there were.
size_t replay(const std::string& name, Target target) {
    size_t count = 0;
    for (const char* kind : {"corpus/", "failures/"}) {
        for (const fs::path& file : filesIn(inputs + kind + name)) {
            SCOPED_TRACE(std::string(kind) + file.filename().string());
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
            ++count;
        }
    }
    return count;
}

TEST(FuzzInputs, ProjectLoaderInputsLoadWithoutFault) {
    ASSERT_TRUE(velmora_test::ensureWindow()) << "no display: run the tests through scripts/with-display";
    EXPECT_GE(replay("project-loader", fuzzProjectLoader), 5u) << "the seed corpus is missing";
}

TEST(FuzzInputs, XmlStructureInputsNeverLetTinyXmlPastTheLimits) {
    EXPECT_GE(replay("xml-structure", fuzzXmlStructure), 5u) << "the seed corpus is missing";
}

} // namespace
