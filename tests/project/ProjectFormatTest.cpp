// The project file as text: the exact layout written, the golden files read
// and written back byte for byte, and the reading rules on small documents.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofxXmlSettings.h"

#include "ProjectTestSupport.h"
#include "geometry/Vec2.h"
#include "geometry/Vec3.h"
#include "surfaces/CircleSurface.h"
#include "surfaces/HexagonSurface.h"
#include "surfaces/SurfaceFactory.h"
#include "surfaces/TriangleSurface.h"

namespace project_test {
namespace {

using ofx::velmora::CircleSurface;
using ofx::velmora::HexagonSurface;
using ofx::velmora::SurfaceFactory;
using ofx::velmora::TriangleSurface;
using ofx::velmora::Vec2;
using ofx::velmora::Vec3;

// Checks the project file in both directions: presets built in code are saved and compared with
// exact text, and documents are loaded and compared with a short description of the presets they
// produce. The fixture supplies the manager that holds the presets, the media server and the
// helpers that save, load and describe. Media and generated sources are set up before a load,
// because surfaces refer to them by name. Round trips save what was loaded, load that file and
// save again, so reader and writer are held to the same format. A large table then covers the
// reading rules, with the warnings each document causes.
TEST_F(ProjectTest, WriterPrintsTheWorkedExampleExactly) {
    makeVideo("clip.mp4");
    // A fatal failure inside a helper ends only that helper, so the test has to ask for it and
    // stop here itself.
    ASSERT_FALSE(HasFatalFailure());
    SurfaceStack* first = manager->createPreset();
    std::unique_ptr<BaseSurface> triangle(SurfaceFactory::instance()->createSurface(SurfaceType::Triangle));
    // The list is handed over whole: a triangle takes three vertices and three texture
    // coordinates, in matching order.
    triangle->setVertices({Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(0, 100, 0)});
    triangle->setTexCoords({Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)});
    triangle->setSource(server->loadMedia(videoKey("clip.mp4"), SourceType::Video));
    // The preset takes a raw pointer. release() gives up ownership at the same moment, so the
    // unique_ptr does not delete a surface that the preset now holds.
    first->push_back(triangle.release());
    // This preset stays empty and gives the final "<surfaces></surfaces>" line, the last of the
    // 38.
    manager->createPreset();

    const std::string written = saveAndRead("written.xml");
    EXPECT_EQ(written, readFile(goldenPath("worked-example.xml")));
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 38);
}

TEST_F(ProjectTest, WorkedExampleLoadsAndSavesBackByteForByte) {
    makeVideo("clip.mp4");
    ASSERT_FALSE(HasFatalFailure());
    const std::string golden = readFile(goldenPath("worked-example.xml"));
    ASSERT_FALSE(golden.empty());

    std::string output;
    ASSERT_TRUE(loadDocument(golden, output));
    EXPECT_TRUE(hasLine(output, "numPresets: 2"));
    EXPECT_TRUE(warningsIn(output).empty()) << output;
    // In the description, a bar separates presets, a semicolon separates the surfaces of a preset,
    // and a dash stands for a preset without surfaces.
    EXPECT_EQ(describe(*manager), "triangle v(0,0)(100,0)(0,100) t(0,0)(1,0)(0,1) video:clip.mp4 | -");
    const auto* video = dynamic_cast<const VideoSource*>(manager->getPresetAt(0)->at(0)->getSource());
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->getLoop());
    EXPECT_EQ(manager->getActivePresetIndex(), 0);

    EXPECT_EQ(saveAndRead("first.xml"), golden);
    // Loading the saved file puts the writer's own output through the reader, and the next save
    // must still give the golden text.
    ASSERT_TRUE(SettingsLoader::instance()->load(*manager, *server, "first.xml"));
    EXPECT_EQ(saveAndRead("second.xml"), golden);
}

TEST_F(ProjectTest, EveryKindLoadsAndSavesBackByteForByte) {
    // These two names contain &, ', < and >, so the round trip depends on escaping when writing
    // and decoding when reading.
    makeImage("a&b.png");
    makeImage("it's <one>.png");
    makeVideo("clip.mp4");
    ASSERT_FALSE(HasFatalFailure());
    // Registered before the load, so that the name Plasma in the document can be resolved; the
    // loaded surface must then point to this very object.
    NamedGeneratedSource* plasma = registerGenerated("Plasma");
    const std::string golden = readFile(goldenPath("every-kind.xml"));
    ASSERT_FALSE(golden.empty());

    std::string output;
    ASSERT_TRUE(loadDocument(golden, output));
    EXPECT_TRUE(hasLine(output, "numPresets: 1"));
    EXPECT_TRUE(warningsIn(output).empty()) << output;
    EXPECT_EQ(describe(*manager),
              "triangle v(512,50)(-12.25,718)(0.1,-0) t(0.5,0)(1,1)(0,0.7) image:a&b.png"
              " ; quad v(50,50)(974,50)(974,718)(50,718) t(0,0)(1,0)(1,1)(0,1) warp0 video:clip.mp4"
              " ; grid2x1 v(100,100)(512,100)(924,100)(100,668)(512,668)(924,668)"
              " t(0,0)(0.5,0)(1,0)(0,1)(0.5,1)(1,1) fbo:Plasma"
              " ; hexagon v(512,384)(400,200)(624,200)(736,384)(624,568)(400,568)(288,384)"
              " t(0.5,0.5)(0.25,0)(0.75,0)(1,0.5)(0.75,1)(0.25,1)(0,0.5) none"
              " ; circle v(200,150)(824.5,150)(824.5,618.75)(200,618.75)"
              " t(0.25,0.25)(0.75,0.25)(0.75,0.75)(0.25,0.75) warp1 image:it's <one>.png");
    SurfaceStack* preset = manager->getPresetAt(0);
    // A circle is described with four vertices and a warp flag, just like a quad, so its class is
    // checked as well.
    EXPECT_NE(dynamic_cast<CircleSurface*>(preset->at(4)), nullptr);
    const auto* video = dynamic_cast<const VideoSource*>(preset->at(1)->getSource());
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->getLoop());
    EXPECT_EQ(preset->at(2)->getSource(), plasma);
    // Negative zero compares equal to zero, so only the sign bit can show that the sign was kept.
    EXPECT_EQ(std::signbit(preset->at(0)->getVertices()[2].y), true) << "negative zero survives";

    EXPECT_EQ(saveAndRead("first.xml"), golden);
    ASSERT_TRUE(SettingsLoader::instance()->load(*manager, *server, "first.xml"));
    EXPECT_EQ(saveAndRead("second.xml"), golden);
}

TEST_F(ProjectTest, SaveLoadSaveGivesTheSameBytes) {
    // Awkward values: thirds, tiny ones that print as (negative) zero, large
    // ones, and a grid whose vertices were edited after it was laid out.
    SurfaceStack* first = manager->createPreset();
    // An empty preset between two filled ones must keep its place, or the third would move up
    // after loading.
    manager->createPreset();
    SurfaceStack* third = manager->createPreset();
    std::unique_ptr<BaseSurface> grid(SurfaceFactory::instance()->createSurface(SurfaceType::GridWarp));
    auto* gridKind = dynamic_cast<GridWarpSurface*>(grid.get());
    ASSERT_NE(gridKind, nullptr);
    // The size is set before the vertices are fetched, because it settles how many there are: 3 x
    // 2 cells have 4 * 3 = 12 vertices, which makes index 11 the last.
    gridKind->setGridCols(3);
    gridKind->setGridRows(2);
    std::vector<Vec3> gridVertices = grid->getVertices();
    // With nine decimals, 1.0f / 3.0f is written as 0.333333343 and -1e-12f as -0.000000000, so
    // the tiny value is lost but its sign stays.
    gridVertices[5] = Vec3(1.0f / 3.0f, -1e-12f, 0.0f);
    // The nearest float to 123456.789 is 123456.7890625, written as 123456.789062500.
    gridVertices[11] = Vec3(123456.789f, 0.7f, 0.0f);
    grid->setVertices(gridVertices);
    std::vector<Vec2> gridTexCoords = grid->getTexCoords();
    gridTexCoords[0] = Vec2(0.0123456789f, 2.0f / 3.0f);
    grid->setTexCoords(gridTexCoords);
    first->push_back(grid.release());
    std::unique_ptr<BaseSurface> quad(SurfaceFactory::instance()->createSurface(SurfaceType::Quad));
    quad->setVertices({Vec3(-0.0f, 1e-7f, 0), Vec3(-5.5f, 0.1f, 0), Vec3(3e6f, 1e-3f, 0), Vec3(2, 9, 0)});
    first->push_back(quad.release());
    third->push_back(SurfaceFactory::instance()->createSurface(SurfaceType::Hexagon));
    third->push_back(SurfaceFactory::instance()->createSurface(SurfaceType::Circle));

    const std::string saved = saveAndRead("first.xml");
    std::string output;
    ASSERT_TRUE(loadDocument(saved, output));
    EXPECT_TRUE(warningsIn(output).empty()) << output;
    // Two loads are compared with each other and not with the surfaces built above, since values
    // such as -1e-12f are already rounded in the file.
    const std::string loaded = describe(*manager);
    EXPECT_EQ(saveAndRead("second.xml"), saved);
    ASSERT_TRUE(loadDocument(saved, output));
    EXPECT_EQ(describe(*manager), loaded);
    EXPECT_EQ(saveAndRead("third.xml"), saved);
    // Guards against a grid that fell back to 2 x 2, which two equal loads alone would not reveal.
    EXPECT_NE(loaded.find("grid3x2"), std::string::npos) << loaded;
}

// --- Reading rules -----------------------------------------------------------

std::string onePreset(const std::string& body) { return "<surfaces>" + body + "</surfaces>"; }

// An empty type leaves the attribute out altogether, which is not the same as an attribute with
// empty text: the kind then depends on the number of vertices.
std::string surface(const std::string& type, const std::string& content) {
    return (type.empty() ? "<surface>" : "<surface type=\"" + type + "\">") + content + "</surface>";
}

std::string gridSize(const std::string& cols, const std::string& rows) {
    return "<properties><gridCols>" + cols + "</gridCols><gridRows>" + rows + "</gridRows></properties>";
}

std::string warping(const std::string& flag) {
    return "<properties><perspectiveWarping>" + flag + "</perspectiveWarping></properties>";
}

// The description expected for the points that lists() writes as XML with the same count; the rows
// use the two as a pair.
std::string stored(int count) { return storedVertices(count) + " " + storedTexCoords(count); }

std::string lists(int count) { return vertices(count) + texCoords(count); }

struct ReadingRow {
    std::string name;
    std::string document;
    // What describe gives for the whole manager, so a surface or preset too many fails the row
    // too.
    std::string expected;
    // The warnings in the order they are printed; an empty list means that the document must load
    // without one.
    std::vector<std::string> warnings;
};

// A triangle, quad or hexagon needs a minimum number of entries: a triangle uses the first three
// of five, but with two it keeps the factory's list, and only that list is affected. A coordinate
// that is absent or empty takes the default of its position, such as x = 100 for the second vertex
// of a triangle, whereas text without a number reads as 0. Values are narrowed to float: 1e39 is
// beyond its range and reads as 0, while 3.4028235e38 still fits and is kept.
TEST_F(ProjectTest, ReadingRulesOnSmallDocuments) {
    // Nine grid vertices, the fifth without x.
    std::string gridWithoutX = "<vertices>";
    std::string gridWithoutXRead = "v";
    for (int i = 0; i < 9; ++i) {
        // A dash makes point() leave that coordinate out. Vertex 4 keeps its y of 20 * 4 = 80 and
        // is expected as (0,80), since a missing x in this grid reads as 0.
        gridWithoutX += i == 4 ? point("vertex", "-", "80") : point("vertex", std::to_string(10 * i), std::to_string(20 * i));
        gridWithoutXRead += i == 4 ? "(0,80)" : "(" + std::to_string(10 * i) + "," + std::to_string(20 * i) + ")";
    }
    gridWithoutX += "</vertices>";

    // The result when the stored lists do not suit the grid. A grid of c x r cells takes (c + 1) *
    // (r + 1) vertices: 2 x 1 fits 6, but 3 x 3 would need 16, so with 6 stored the grid stays at
    // 2 x 2, which takes 9, and both lists are refused in turn. Nine stored vertices are still
    // read after a bad size such as 0 x 3. For 2147483647 columns, adding 1 already exceeds int,
    // so the check must not overflow.
    const std::string gridKept = "grid2x2 " + factoryGridVertices + " " + factoryGridTexCoords + " none";
    // The type number selects the kind: 0 triangle, 1 quad, 2 grid, 3 hexagon, 5 circle. It is
    // read like other integers, so "2.0" is a grid and "abc" counts as 0. In these rows, a missing
    // type or type 4 leaves the choice to the stored vertices: 3 give a triangle, 4 a quad, 7 or 9
    // a grid, and 0 or 2 nothing. Types 7 and -1 add no surface and cause no warning.
    const std::vector<ReadingRow> rows = {
        {"four untyped vertices make a quad", onePreset(surface("", lists(4))), "quad " + stored(4) + " warp0 none", {}},
        {"type 4 with seven vertices is a grid, not a hexagon",
         onePreset(surface("4", lists(7))),
         gridKept,
         {"Preset 0, surface 0: vertices: 7 stored where a 2 x 2 grid takes 9; keeping the default vertices",
          "Preset 0, surface 0: texture coordinates: 7 stored where a 2 x 2 grid takes 9; keeping the default "
          "texture coordinates"}},
        {"an unknown kind adds nothing and the next element is read",
         onePreset(surface("7", lists(3)) + surface("-1", lists(4)) + surface("0", lists(3))),
         "triangle " + stored(3) + " none",
         {}},
        {"the kind is the integer at the start of the type text",
         onePreset(surface("2.0", lists(4) + gridSize("1", "1")) + surface("abc", lists(3))),
         "grid1x1 " + stored(4) + " none ; triangle " + stored(3) + " none",
         {}},
        {"too few vertices to settle a kind build nothing",
         onePreset(surface("", lists(2)) + surface("", texCoords(3)) + surface("4", "<vertices></vertices>")),
         "-",
         {}},
        {"missing coordinates take the defaults of their position",
         onePreset(surface("0",
                           "<vertices>" + point("vertex", "1", "2") + point("vertex", "-", "5") +
                               point("vertex", "7", "-") + "</vertices><texCoords>" +
                               point("texCoord", "-", "-") + point("texCoord", "-", "0.5") +
                               point("texCoord", "0.5", "-") + "</texCoords>") +
                   surface("1",
                           "<vertices>" + point("vertex", "1", "1") + point("vertex", "2", "2") +
                               point("vertex", "3", "-") + point("vertex", "-", "4") + "</vertices>" +
                               texCoords(4)) +
                   surface("2", gridWithoutX + texCoords(9) + gridSize("2", "2"))),
         "triangle v(1,2)(100,5)(7,100) t(0,0)(1,0.5)(0.5,1) none ; quad v(1,1)(2,2)(3,100)(0,4) " +
             storedTexCoords(4) + " warp0 none ; grid2x2 " + gridWithoutXRead + " " + storedTexCoords(9) + " none",
         {}},
        {"a triangle reads its first three of five, a hexagon all seven",
         onePreset(surface("0", lists(5)) + surface("3", lists(7))),
         "triangle " + stored(3) + " none ; hexagon " + stored(7) + " none",
         {}},
        {"numbers are read from the start of their text; an empty element takes the default",
         onePreset(surface("0", "<vertices>" + point("vertex", "12", "abc") + point("vertex", "", "  7.5  ") +
                                    point("vertex", "-3e2", "1.5xyz") + "</vertices>" + texCoords(3))),
         "triangle v(12,0)(100,7.5)(-300,1.5) " + storedTexCoords(3) + " none",
         {}},
        {"coordinates that are not finite in single precision read as 0",
         onePreset(surface("0", "<vertices>" + point("vertex", "1e39", "-1e39") +
                                    point("vertex", "3.4028235e38", "inf") + point("vertex", "nan", "1e-50") +
                                    "</vertices>" + texCoords(3))),
         "triangle v(0,0)(3.40282e+38,0)(0,0) " + storedTexCoords(3) + " none",
         {}},
        {"only the first element of a name is read",
         onePreset(surface("1", "<vertices><vertex><x>1</x><x>99</x><y>2</y><y>99</y></vertex>" +
                                    point("vertex", "3", "4") + point("vertex", "5", "6") + point("vertex", "7", "8") +
                                    "</vertices>" + vertices(4) + texCoords(4) + texCoords(2) + warping("1") +
                                    warping("0") + source("none", "none") + source("image", "missing.png"))),
         "quad v(1,2)(3,4)(5,6)(7,8) " + storedTexCoords(4) + " warp1 none",
         {}},
        {"a quad without properties does not warp; a circle keeps its stored flag",
         onePreset(surface("1", lists(4)) + surface("5", lists(4) + warping("1")) + surface("5", lists(4))),
         "quad " + stored(4) + " warp0 none ; circle " + stored(4) + " warp1 none ; circle " + stored(4) +
             " warp0 none",
         {}},
        {"the grid size comes from the file when it fits the stored vertices",
         onePreset(surface("2", lists(6) + gridSize("2", "1")) + surface("", lists(9))),
         "grid2x1 " + stored(6) + " none ; grid2x2 " + stored(9) + " none",
         {}},
        {"a grid size that does not fit keeps the grid at 2 x 2",
         onePreset(surface("2", lists(6) + gridSize("3", "3"))),
         gridKept,
         {"Preset 0, surface 0: grid size 3 x 3 does not fit the 6 stored vertices; keeping the grid at 2 x 2",
          "Preset 0, surface 0: vertices: 6 stored where a 2 x 2 grid takes 9; keeping the default vertices",
          "Preset 0, surface 0: texture coordinates: 6 stored where a 2 x 2 grid takes 9; keeping the default "
          "texture coordinates"}},
        {"grid sizes that overflow or are below 1 never lay out a grid",
         onePreset(surface("2", gridSize("2147483647", "1")) + surface("2", gridSize("-1", "-1")) +
                   surface("2", lists(9) + gridSize("0", "3"))),
         gridKept + " ; " + gridKept + " ; grid2x2 " + stored(9) + " none",
         {"Preset 0, surface 0: grid size 2147483647 x 1 does not fit the 0 stored vertices; keeping the grid at "
          "2 x 2",
          "Preset 0, surface 0: vertices: 0 stored where a 2 x 2 grid takes 9; keeping the default vertices",
          "Preset 0, surface 0: texture coordinates: 0 stored where a 2 x 2 grid takes 9; keeping the default "
          "texture coordinates",
          "Preset 0, surface 1: grid size -1 x -1 does not fit the 0 stored vertices; keeping the grid at 2 x 2",
          "Preset 0, surface 1: vertices: 0 stored where a 2 x 2 grid takes 9; keeping the default vertices",
          "Preset 0, surface 1: texture coordinates: 0 stored where a 2 x 2 grid takes 9; keeping the default "
          "texture coordinates",
          "Preset 0, surface 2: grid size 0 x 3 does not fit the 9 stored vertices; keeping the grid at 2 x 2"}},
        {"a list its kind rejects keeps the factory's list and the rest is read",
         onePreset(surface("0", vertices(2) + texCoords(3)) + surface("3", vertices(7) + texCoords(6)) +
                   surface("1", vertices(4))),
         "triangle " + factoryTriangleVertices + " " + storedTexCoords(3) + " none ; hexagon " + storedVertices(7) +
             " " + factoryHexagonTexCoords + " none ; quad " + storedVertices(4) + " " + factoryQuadTexCoords +
             " warp0 none",
         {"Preset 0, surface 0: vertices: 2 stored where a triangle takes 3; keeping the default vertices",
          "Preset 0, surface 1: texture coordinates: 6 stored where a hexagon takes 7; keeping the default texture "
          "coordinates",
          "Preset 0, surface 2: texture coordinates: 0 stored where a quad takes 4; keeping the default texture "
          "coordinates"}},
        {"every top-level surfaces element is a preset, an empty one too",
         onePreset(surface("", lists(3))) + "<surfaces></surfaces>" + onePreset(surface("", vertices(4) + texCoords(3))),
         "triangle " + stored(3) + " none | - | quad " + storedVertices(4) + " " + factoryQuadTexCoords + " warp0 none",
         {"Preset 2, surface 0: texture coordinates: 3 stored where a quad takes 4; keeping the default texture "
          "coordinates"}},
        {"a document without surfaces elements is one preset without surfaces",
         "<project>" + surface("", lists(3)) + "</project>",
         "-",
         {}},
        {"other top-level content and other children are ignored",
         "<?xml version=\"1.0\"?>\n<!-- a note -->\n<other/>\n<surfaces><note>x</note>" + surface("", lists(3)) +
             "<vertices/></surfaces>\n<surfaces/>\n",
         "triangle " + stored(3) + " none | -",
         {}},
    };

    for (const ReadingRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string output;
        // Each document here loads with success, even one that yields no surfaces; problems inside
        // a surface show up only as warnings.
        ASSERT_TRUE(loadDocument(row.document, output)) << output;
        // The same manager serves each row, so a match also shows that the load replaced the
        // presets of the row before.
        EXPECT_EQ(describe(*manager), row.expected);
        EXPECT_EQ(warningsIn(output), row.warnings) << output;
        // Bars stand between presets, so their number plus one is the preset count: "a | - | b"
        // has two bars and three presets. Even an expected "-" counts as one preset.
        const size_t presets = static_cast<size_t>(std::count(row.expected.begin(), row.expected.end(), '|')) + 1;
        EXPECT_TRUE(hasLine(output, "numPresets: " + std::to_string(presets))) << output;
        EXPECT_EQ(manager->getNumPresets(), presets);
    }
}

TEST_F(ProjectTest, ReadersBuildFromTheCurrentElementAndLeaveIt) {
    ofxXmlSettings xml;
    // One element serves four readers. Seven vertices are enough for a triangle, a quad and a
    // hexagon, six texture coordinates are one short for a hexagon, and a 1 x 2 grid would take 2
    // * 3 = 6 vertices, not 7.
    ASSERT_TRUE(xml.loadFromBuffer(onePreset(surface("", vertices(7) + texCoords(6) + gridSize("1", "2")))));
    // The readers work on the element that is current, so both levels have to be entered before
    // the calls.
    ASSERT_TRUE(xml.pushTag("surfaces"));
    ASSERT_TRUE(xml.pushTag("surface"));
    SettingsLoader* loader = SettingsLoader::instance();

    // The warnings go to standard output, which is captured around the four calls only, so that
    // they can be sorted by reader below.
    testing::internal::CaptureStdout();
    // The readers return raw pointers to new surfaces, and the caller must take ownership of them.
    std::unique_ptr<TriangleSurface> triangle(loader->getTriangleSurface(&xml));
    std::unique_ptr<QuadSurface> quad(loader->getQuadSurface(&xml));
    std::unique_ptr<GridWarpSurface> grid(loader->getGridWarpSurface(&xml));
    std::unique_ptr<HexagonSurface> hexagon(loader->getHexagonSurface(&xml));
    const std::string output = testing::internal::GetCapturedStdout();
    // Each reader must pop as often as it pushes; otherwise the next one would have started from
    // the wrong element.
    EXPECT_EQ(xml.getPushLevel(), 2);

    // Stops before the descriptions below dereference a null pointer.
    ASSERT_TRUE(triangle && quad && grid && hexagon);
    EXPECT_EQ(describe(*triangle), "triangle " + storedVertices(3) + " " + storedTexCoords(3) + " none");
    EXPECT_EQ(describe(*quad), "quad " + storedVertices(4) + " " + storedTexCoords(4) + " warp0 none");
    EXPECT_EQ(describe(*grid), "grid2x2 " + factoryGridVertices + " " + factoryGridTexCoords + " none");
    // A search backwards from position 0 can match only at the start, so a result of 0 means that
    // the description begins with this text; what follows it is left open.
    EXPECT_EQ(describe(*hexagon).rfind("hexagon " + storedVertices(7) + " " + factoryHexagonTexCoords, 0), 0u)
        << describe(*hexagon);
    EXPECT_EQ(warningsIn(output, "SettingsLoader::getHexagonSurface"),
              std::vector<std::string>{"texture coordinates: 6 stored where a hexagon takes 7; keeping the default "
                                       "texture coordinates"});
    // One warning is for the grid size, one for the seven vertices and one for the six texture
    // coordinates, neither of which fits the nine places of the 2 x 2 grid.
    EXPECT_EQ(warningsIn(output, "SettingsLoader::getGridWarpSurface").size(), 3u) << output;
    EXPECT_TRUE(warningsIn(output, "SettingsLoader::getTriangleSurface").empty()) << output;
}

} // namespace
} // namespace project_test
