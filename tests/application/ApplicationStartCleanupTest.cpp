// The application's start after saves that were cut short: the temporary
// files those saves left beside the project are removed, and nothing else.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationTestSupport.h"
#include "project/SettingsLoader.h"

namespace {

namespace fs = std::filesystem;
using velmora_test::ApplicationInWindow;

using ApplicationStartCleanup = ApplicationInWindow;

TEST_F(ApplicationStartCleanup, RemovesTheTemporaryFilesOfInterruptedSavesOfTheProject) {
    ASSERT_TRUE(ofx::velmora::SettingsLoader::instance()->create("ofxvelmora.xml"));
    const std::string project = data.path() + "ofxvelmora.xml";
    const std::string before = velmora_test::readFile(project);
    const std::vector<std::string> leftovers = {".ofxvelmora.xml.00c0ffee12345678.tmp",
                                                ".ofxvelmora.xml.fedcba9876543210.tmp"};
    for (const std::string& name : leftovers) velmora_test::writeFile(data.path() + name, "<surfaces><surf");
    // Not the project's: another file's temporary name, and a copy of a
    // picture cut short in the media folder.
    velmora_test::writeFile(data.path() + ".notes.xml.00c0ffee12345678.tmp", "someone else's");
    velmora_test::writeFile(data.subfolder("sources/images") + ".a.png.00c0ffee12345678.tmp", "half a picture");

    setUpApplication();

    for (const std::string& name : leftovers) {
        EXPECT_FALSE(fs::exists(data.path() + name)) << name;
        EXPECT_TRUE(velmora_test::hasLine(setupOut, "[notice ] Application::setup: Removed " + data.path() + name +
                                                        ", left by a save that was cut short"))
            << setupOut;
    }
    EXPECT_EQ(velmora_test::readFile(project), before);
    EXPECT_EQ(velmora_test::readFile(data.path() + ".notes.xml.00c0ffee12345678.tmp"), "someone else's");
    EXPECT_EQ(velmora_test::readFile(data.path() + "sources/images/.a.png.00c0ffee12345678.tmp"), "half a picture");
    EXPECT_EQ(app->getSurfaceManager()->getNumPresets(), 1u);
    EXPECT_EQ(setupErr, "");
}

} // namespace
