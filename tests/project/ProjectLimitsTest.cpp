// Project files of extreme shape, made by the tests: nesting and attributes
// the reader refuses with a clear reason, and long lists of points and of
// surface elements that load whole without touching the file. That the same
// loads take time in proportion to the file, not to its square, is a speed
// and so no test's to judge: bench/lists measures it against TinyXML.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProjectTestSupport.h"

namespace project_test {
namespace {

std::string repeat(const std::string& text, int times) {
    std::string result;
    result.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

std::string pointElement(const std::string& tag, int i) {
    return point(tag, std::to_string(i), std::to_string(i % 7) + ".5");
}

TEST_F(ProjectTest, FilesNestedTooDeepOrCrowdedAreRefusedWithTheReason) {
    std::string output;
    ASSERT_TRUE(loadDocument("<surfaces><surface type=\"0\">" + vertices(3) + texCoords(3) + "</surface></surfaces>",
                             output));
    const std::string before = describe(*manager);
    std::string attributes = "<surfaces><surface";
    for (int i = 0; i < 20000; ++i) attributes += " a" + std::to_string(i) + "=\"1\"";
    attributes += "></surface></surfaces>";
    const struct Row {
        const char* name;
        std::string text;
        std::string reason;
    } rows[] = {
        {"38,000 nested elements (114 kB)", repeat("<a>", 38000), "elements nested deeper than 256 levels at line 1"},
        {"13,000 nested elements", "<surfaces>\n" + repeat("<a>", 13000) + repeat("</a>", 13000) + "</surfaces>",
         "elements nested deeper than 256 levels at line 2"},
        {"20,000 attributes on one surface (209 kB)", attributes, "an element with more than 64 attributes at line 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(data.path() + "odd.xml", row.text);
        bool loaded = true;
        output = captureStdout([&] { loaded = SettingsLoader::instance()->load(*manager, *server, "odd.xml"); });
        EXPECT_FALSE(loaded);
        EXPECT_EQ(output, velmora_test::warningLine("ofxXmlSettings::load",
                                                    "Could not parse " + data.path() + "odd.xml: " + row.reason) +
                              velmora_test::warningLine("SettingsLoader::load()", "Could not load XML settings"));
        EXPECT_EQ(describe(*manager), before) << "the loaded project stays";
        EXPECT_EQ(SettingsLoader::instance()->getLastLoadedFilename(), "project.xml");
        EXPECT_EQ(readFile(data.path() + "odd.xml"), row.text) << "the file is left untouched";
    }
}

TEST_F(ProjectTest, AGridOf10002PointsLoadsWhole) {
    // 5000 x 1 cells: 5001 x 2 = 10,002 points, each vertex and texture coordinate stored.
    const int cols = 5000;
    const int points = (cols + 1) * 2;
    std::string text = "<surfaces><surface type=\"2\"><vertices>";
    for (int i = 0; i < points; ++i) text += pointElement("vertex", i);
    text += "</vertices><texCoords>";
    for (int i = 0; i < points; ++i) text += point("texCoord", "0.25", "0.75");
    text += "</texCoords>" + source("none", "none") + "<properties><gridCols>" + std::to_string(cols) +
            "</gridCols><gridRows>1</gridRows></properties></surface></surfaces>";
    ASSERT_GT(text.size(), 700000u);

    std::string output;
    ASSERT_TRUE(loadDocument(text, output));
    EXPECT_TRUE(warningsIn(output).empty()) << output.substr(0, 2000);
    ASSERT_EQ(manager->getNumPresets(), 1u);
    ASSERT_EQ(manager->getPresetAt(0)->size(), 1);
    const auto* grid = dynamic_cast<const GridWarpSurface*>(manager->getPresetAt(0)->at(0));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getGridCols(), cols);
    EXPECT_EQ(grid->getGridRows(), 1);
    const auto stored = grid->getVertices();
    ASSERT_EQ(stored.size(), static_cast<size_t>(points));
    for (int i : {0, 1, points / 2, points - 1}) {
        EXPECT_EQ(stored[i].x, static_cast<float>(i));
        EXPECT_EQ(stored[i].y, static_cast<float>(i % 7) + 0.5f);
    }
    EXPECT_EQ(grid->getTexCoords().back().y, 0.75f);
    EXPECT_EQ(readFile(data.path() + "project.xml"), text);
}

TEST_F(ProjectTest, FiveThousandSurfaceElementsAreAllRead) {
    // Each surface keeps a checkerboard texture of its own, so most elements
    // are of a kind that builds nothing: the reader still walks every one, and
    // every 50th builds a triangle whose first vertex tells its element.
    const int elements = 5000;
    std::string text = "<surfaces>";
    for (int i = 0; i < elements; ++i) {
        text += std::string("<surface type=\"") + (i % 50 == 0 ? "0" : "7") + "\"><vertices>" +
                pointElement("vertex", i) + point("vertex", "1", "0") + point("vertex", "0", "1") +
                "</vertices>" + texCoords(3) + source("none", "none") + "</surface>";
    }
    text += "</surfaces>";

    std::string output;
    ASSERT_TRUE(loadDocument(text, output));
    EXPECT_TRUE(warningsIn(output).empty()) << output.substr(0, 2000);
    ASSERT_EQ(manager->getNumPresets(), 1u);
    SurfaceStack* preset = manager->getPresetAt(0);
    ASSERT_EQ(preset->size(), elements / 50);
    for (int s = 0; s < preset->size(); ++s) {
        ASSERT_EQ(preset->at(s)->getVertices()[0].x, static_cast<float>(50 * s)) << "surface " << s;
    }
    EXPECT_EQ(readFile(data.path() + "project.xml"), text);
}

} // namespace
} // namespace project_test
