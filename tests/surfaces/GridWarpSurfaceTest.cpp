// The grid warp: its default layout in the window, the rebuild when rows or
// columns change, the index checks that throw, the border walk of its outline,
// the per-cell hit test (also on a warped and folded grid), the corner-only
// texture outline, cloning, and the cells it draws.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SurfaceTestSupport.h"
#include "ofPolyline.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/SurfaceType.h"

namespace {

using namespace surfaces_test;
using ofx::velmora::GridWarpSurface;
using ofx::velmora::SurfaceType;

using GridWarpSurfaceTest = SurfaceTest;

// The default layout in the 1024 x 768 test window for counts that divide the
// 824 x 568 pixels inside the margin evenly, so every coordinate is a whole
// number and the comparison can be exact.
std::vector<Vec3> expectedLayout(int cols, int rows) {
    std::vector<Vec3> vertices;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            // Both divisions are on ints and drop any remainder, so the result is exact only for
            // counts that divide evenly. Eight columns give steps of 824 / 8 = 103 and four rows
            // steps of 568 / 4 = 142, but three columns would give 274 and end two pixels short of
            // the right margin.
            vertices.push_back(Vec3(float(100 + i * (824 / cols)), float(100 + j * (568 / rows)), 0));
        }
    }
    return vertices;
}

// Gives vertex k the position (1000 + k, 2000 + k), so that a point of an
// outline tells which vertex it was taken from.
void numberTheVertices(GridWarpSurface& surface) {
    // The edit goes through a full copy of the list because setVertices accepts just the count
    // that fits the current grid. Set the grid size before numbering, since a later change of rows
    // or columns puts the default positions back.
    std::vector<Vec3> vertices = surface.getVertices();
    for (std::size_t k = 0; k < vertices.size(); ++k) vertices[k] = Vec3(1000.0f + k, 2000.0f + k, 0);
    surface.setVertices(vertices);
}

// Turns an outline back into vertex indices, provided numberTheVertices ran on the surface first.
// Vertex 7 sits at (1007, 2007), so y - x is 1000 and x - 1000 gives 7. The checks are EXPECT and
// not ASSERT because a fatal assertion needs a function that returns void.
std::vector<int> outlineIndices(const ofPolyline& outline) {
    std::vector<int> indices;
    for (const glm::vec3& point : outline.getVertices()) {
        EXPECT_EQ(point.y - point.x, 1000.0f) << "not a numbered vertex";
        EXPECT_EQ(point.z, 0.0f);
        indices.push_back(int(point.x) - 1000);
    }
    return indices;
}

TEST_F(GridWarpSurfaceTest, NewGridIsTwoByTwoCoveringTheWindowLessTheMarginRowMajor) {
    // The literal coordinates below hold for this window size alone, so a different size stops the
    // test here instead of producing a list of misleading mismatches.
    ASSERT_EQ(ofGetWidth(), 1024);
    ASSERT_EQ(ofGetHeight(), 768);
    GridWarpSurface surface;
    // The number is checked beside the enumerator, so that renumbering the enum fails here even
    // though the next comparison would still hold.
    EXPECT_EQ(surface.getType(), 2);
    EXPECT_EQ(surface.getType(), SurfaceType::GridWarp);
    EXPECT_EQ(surface.getGridCols(), 2);
    EXPECT_EQ(surface.getGridRows(), 2);
    EXPECT_EQ(surface.getSource(), surface.getDefaultSource());
    EXPECT_FALSE(surface.getMoved());
    EXPECT_EQ(surface.getScale(), 1.0f);

    // The right and bottom edges are 1024 - 100 = 924 and 768 - 100 = 668, and the middle lines
    // fall at 100 + 412 = 512 and 100 + 284 = 384. With three points to a row, the point in column
    // i and row j has index 3 * j + i.
    EXPECT_TRUE(sameVertices(surface.getVertices(),
                             {Vec3(100, 100, 0), Vec3(512, 100, 0), Vec3(924, 100, 0), Vec3(100, 384, 0),
                              Vec3(512, 384, 0), Vec3(924, 384, 0), Vec3(100, 668, 0), Vec3(512, 668, 0),
                              Vec3(924, 668, 0)}));
    EXPECT_TRUE(sameTexCoords(surface.getTexCoords(),
                              {Vec2(0, 0), Vec2(0.5f, 0), Vec2(1, 0), Vec2(0, 0.5f), Vec2(0.5f, 0.5f), Vec2(1, 0.5f),
                               Vec2(0, 1), Vec2(0.5f, 1), Vec2(1, 1)}));
    // Each cell is cut along the diagonal from its upper left to its lower right point. The first
    // cell has corners 0, 1, 4 and 3 in clockwise order, which gives the triangles 0, 1, 4 and 0,
    // 4, 3.
    const std::vector<ofIndexType> triangles = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4,
                                                3, 4, 7, 3, 7, 6, 4, 5, 8, 4, 8, 7};
    EXPECT_EQ(surface.getMesh().getIndices(), triangles);
}

TEST_F(GridWarpSurfaceTest, ChangingACountRebuildsTheDefaultGridAndNotifiesOnce) {
    struct Row {
        const char* name;
        int cols, rows;
    };
    // The rows run in this order on one surface, so each rebuild starts from the size the row
    // before it left behind. The table both grows and shrinks the grid and ends at the size a new
    // grid has.
    const Row rows[] = {
        {"one cell", 1, 1},        {"one column, two rows", 1, 2}, {"four columns", 4, 2},
        {"four rows", 2, 4},       {"eight by four", 8, 4},        {"back to two by two", 2, 2},
    };
    GridWarpSurface surface;
    EventCounter events(surface);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An edit that every rebuild must discard.
        surface.setVertex(0, Vec3(-5, -5, 0));
        surface.setTexCoord(0, Vec2(0.75f, 0.75f));
        // Read after the two edits, so that the differences below count the notifications of the
        // two count setters and nothing else.
        const int before = events.verticesEvents;

        // A setter rebuilds and notifies even when the count stays the same. The second row of the
        // table sets one column on a grid that already has one, and still expects its own event.
        surface.setGridCols(row.cols);
        EXPECT_EQ(events.verticesEvents, before + 1);
        surface.setGridRows(row.rows);
        EXPECT_EQ(events.verticesEvents, before + 2);
        EXPECT_EQ(events.lastSender, &surface);

        EXPECT_EQ(surface.getGridCols(), row.cols);
        EXPECT_EQ(surface.getGridRows(), row.rows);
        // There is one more point than cells in each direction. Eight columns by four rows make 9
        // * 5 = 45 points, and two triangles per cell make 6 * 8 * 4 = 192 indices.
        const std::size_t points = std::size_t(row.cols + 1) * std::size_t(row.rows + 1);
        EXPECT_EQ(surface.getMesh().getNumVertices(), points);
        EXPECT_EQ(surface.getMesh().getNumTexCoords(), points);
        EXPECT_EQ(surface.getMesh().getNumIndices(), std::size_t(6 * row.cols * row.rows));
        // The first vertex is expected back at (100, 100), which shows that the edit to (-5, -5)
        // is gone. The event must carry the new list too, not the one from before the rebuild.
        EXPECT_TRUE(sameVertices(surface.getVertices(), expectedLayout(row.cols, row.rows)));
        EXPECT_TRUE(sameVertices(events.lastVertices, surface.getVertices()));

        std::vector<Vec2> texCoords;
        for (int j = 0; j <= row.rows; ++j) {
            // The cast comes before the division, as dividing the ints would give 0 for each i
            // below the column count. The last point of a row comes out as exactly 1, and the
            // first as 0 in place of the edited 0.75.
            for (int i = 0; i <= row.cols; ++i) texCoords.push_back(Vec2(float(i) / row.cols, float(j) / row.rows));
        }
        EXPECT_TRUE(sameTexCoords(surface.getTexCoords(), texCoords));
    }
}

TEST_F(GridWarpSurfaceTest, CellsAreTwoTrianglesEachInRowMajorOrder) {
    GridWarpSurface surface;
    // Three columns do not divide the width evenly, so this test compares indices and leaves
    // positions out. Unequal counts also reveal a mix-up of rows and columns in the row length.
    surface.setGridCols(3);
    surface.setGridRows(1);
    // Row length 4: cell i spans vertices i, i + 1 on top and i + 5, i + 4 below.
    const std::vector<ofIndexType> triangles = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6};
    EXPECT_EQ(surface.getMesh().getIndices(), triangles);

    surface.setGridRows(2);
    const std::vector<ofIndexType>& indices = surface.getMesh().getIndices();
    // Fatal on purpose: the iterator arithmetic below needs at least six entries. Three columns by
    // two rows are 6 cells with 6 indices each, hence 36.
    ASSERT_EQ(indices.size(), 36u);
    // The last cell (column 2, row 1): upper left 6, upper right 7, lower right 11, lower left 10.
    const std::vector<ofIndexType> lastCell(indices.end() - 6, indices.end());
    EXPECT_EQ(lastCell, (std::vector<ofIndexType>{6, 7, 11, 6, 11, 10}));
}

TEST_F(GridWarpSurfaceTest, ACountBelowOneWarnsAndMakesOneCell) {
    struct Row {
        const char* name;
        int count;
    };
    // Each count gets a fresh two by two grid, so the change to one cell is a real change both
    // times and the event count starts at zero.
    for (const Row& row : {Row{"zero", 0}, Row{"negative", -3}}) {
        SCOPED_TRACE(row.name);
        GridWarpSurface surface;
        EventCounter events(surface);
        // The whole output is compared, including the level tag, the rejected number and the line
        // end, so a second message or a changed wording fails. The text names the value that was
        // passed in, not the 1 that replaces it.
        EXPECT_EQ(captureStdout([&] { surface.setGridCols(row.count); }),
                  "[warning] GridWarpSurface::setGridCols: A grid needs at least 1 column, got " +
                      std::to_string(row.count) + "; using 1.\n");
        EXPECT_EQ(captureStdout([&] { surface.setGridRows(row.count); }),
                  "[warning] GridWarpSurface::setGridRows: A grid needs at least 1 row, got " +
                      std::to_string(row.count) + "; using 1.\n");
        EXPECT_EQ(surface.getGridCols(), 1);
        EXPECT_EQ(surface.getGridRows(), 1);
        // One event comes from each setter. A count that is too low is replaced by 1 and then
        // takes the normal path through the rebuild, rather than being refused.
        EXPECT_EQ(events.verticesEvents, 2) << "the grid is still rebuilt";
        EXPECT_TRUE(sameVertices(surface.getVertices(), expectedLayout(1, 1)));
        // With one column a row holds two points, so the point below 0 is 2 and the one below 1 is
        // 3.
        EXPECT_EQ(surface.getMesh().getIndices(), (std::vector<ofIndexType>{0, 1, 3, 0, 3, 2}));
    }
}

TEST_F(GridWarpSurfaceTest, BadIndexThrowsTheMessageAndChangesNothing) {
    GridWarpSurface surface;
    surface.setGridCols(3); // 12 grid points
    EventCounter events(surface);
    const std::vector<Vec3> vertices = surface.getVertices();
    const std::vector<Vec2> texCoords = surface.getTexCoords();
    // The valid range is 0 to 11. The list takes the nearest index on either side of it, -1 and
    // 12, because an off-by-one in the bounds check would show there first.
    for (int index : {-1, 12, 13, 1000}) {
        SCOPED_TRACE("index " + std::to_string(index));
        std::string vertexError, texCoordError;
        // Both calls run inside one capture, while the inner helper hands back the text of each
        // exception. That lets the test check the messages and the silence on standard output
        // separately.
        const std::string out = captureStdout([&] {
            vertexError = exceptionText([&] { surface.setVertex(index, Vec3(1, 2, 0)); });
            texCoordError = exceptionText([&] { surface.setTexCoord(index, Vec2(0.25f, 0.75f)); });
        });
        EXPECT_EQ(vertexError, "Vertex with provided index does not exist");
        EXPECT_EQ(texCoordError, "Texture coordinate with provided index does not exist");
        EXPECT_EQ(out, "") << "the grid throws instead of logging";
        // The lists are compared with copies taken before the loop, so a write that happened ahead
        // of the throw would be noticed, even if it came from an earlier index.
        EXPECT_TRUE(sameVertices(surface.getVertices(), vertices));
        EXPECT_TRUE(sameTexCoords(surface.getTexCoords(), texCoords));
        EXPECT_EQ(events.total(), 0);
    }
}

TEST_F(GridWarpSurfaceTest, SetVertexAndSetTexCoordChangeOnePointAtTheLastIndex) {
    GridWarpSurface surface;
    surface.setGridCols(3);
    EventCounter events(surface);
    // The expected lists are copies with just entry 11 replaced. Comparing whole lists at the end
    // also proves that the neighbours of the changed point kept their values.
    std::vector<Vec3> vertices = surface.getVertices();
    std::vector<Vec2> texCoords = surface.getTexCoords();
    vertices[11] = Vec3(17, 23, 0);
    texCoords[11] = Vec2(0.25f, 0.125f);

    surface.setVertex(11, Vec3(17, 23, 0));
    EXPECT_EQ(events.vertexEvents, 1);
    // Moving one point raises the single-vertex event with the index of that point, not the event
    // for the whole list that setVertices and the rebuilds raise.
    EXPECT_EQ(events.lastIndex, 11);
    EXPECT_EQ(events.lastSender, &surface);
    surface.setTexCoord(11, Vec2(0.25f, 0.125f));
    EXPECT_EQ(events.total(), 1) << "texture coordinates notify nothing";
    EXPECT_TRUE(sameVertices(surface.getVertices(), vertices));
    EXPECT_TRUE(sameTexCoords(surface.getTexCoords(), texCoords));
}

TEST_F(GridWarpSurfaceTest, ListsMustMatchTheCurrentGrid) {
    GridWarpSurface surface;
    EventCounter events(surface);
    const std::vector<Vec3> nine = surface.getVertices();
    const std::vector<Vec2> nineTexCoords = surface.getTexCoords();

    surface.setGridCols(3); // now 12
    // The change of columns has already raised an event, so this count is the baseline that the
    // refused lists below must not move.
    const int rebuilt = events.verticesEvents;
    const std::vector<Vec3> twelve = surface.getVertices();
    const std::vector<Vec2> twelveTexCoords = surface.getTexCoords();
    std::vector<Vec3> thirteen = twelve;
    thirteen.push_back(Vec3(1, 1, 0));
    std::vector<Vec2> thirteenTexCoords = twelveTexCoords;
    thirteenTexCoords.push_back(Vec2(1, 1));

    struct Row {
        const char* name;
        std::function<void()> action;
        const char* message;
    };
    // The actions are stored here and run in the loop, where a throw can be caught row by row. The
    // nine-entry lists fitted the grid before it grew, so they show that the size check follows
    // the current counts and not those at construction.
    const Row rows[] = {
        {"vertices of the old size", [&] { surface.setVertices(nine); }, "Wrong number of vertices"},
        {"one vertex too many", [&] { surface.setVertices(thirteen); }, "Wrong number of vertices"},
        {"no vertices", [&] { surface.setVertices({}); }, "Wrong number of vertices"},
        {"texture coordinates of the old size", [&] { surface.setTexCoords(nineTexCoords); },
         "Wrong number of texture coordinates"},
        {"one texture coordinate too many", [&] { surface.setTexCoords(thirteenTexCoords); },
         "Wrong number of texture coordinates"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(exceptionText(row.action), row.message);
        EXPECT_TRUE(sameVertices(surface.getVertices(), twelve));
        EXPECT_TRUE(sameTexCoords(surface.getTexCoords(), twelveTexCoords));
        // A refused list raises no event, so listeners are not told of a change that did not take
        // place.
        EXPECT_EQ(events.verticesEvents, rebuilt);
    }

    // The right count is stored and announced once.
    std::vector<Vec3> moved = twelve;
    for (Vec3& v : moved) v += Vec3(3, -4, 0);
    surface.setVertices(moved);
    EXPECT_TRUE(sameVertices(surface.getVertices(), moved));
    EXPECT_EQ(events.verticesEvents, rebuilt + 1);
    EXPECT_TRUE(sameVertices(events.lastVertices, moved));
}

TEST_F(GridWarpSurfaceTest, MoveAndScaleWorkOnEveryGridPointAndFullScreenDoesNothing) {
    GridWarpSurface surface;
    EventCounter events(surface);

    // The default layout leaves a margin, so a call that stretched the grid to the window would
    // show up in the positions, the moved flag and the event count alike.
    surface.fullScreen();
    EXPECT_TRUE(sameVertices(surface.getVertices(), expectedLayout(2, 2)));
    EXPECT_FALSE(surface.getMoved());
    EXPECT_EQ(events.total(), 0);

    surface.moveBy(Vec3(5, -7, 0));
    std::vector<Vec3> expected = expectedLayout(2, 2);
    for (Vec3& v : expected) v += Vec3(5, -7, 0);
    EXPECT_TRUE(sameVertices(surface.getVertices(), expected));
    EXPECT_TRUE(surface.getMoved());
    // The move touches nine points but is announced once, as a change of the whole list.
    EXPECT_EQ(events.verticesEvents, 1);

    // Scaling by 2 about the centre of the box (517, 377).
    surface.scaleTo(2.0f);
    EXPECT_EQ(events.verticesEvents, 2);
    // After the move, the first point is (105, 93), which is (-412, -284) from the centre.
    // Doubling that offset gives 517 - 824 = -307 and 377 - 568 = -191, while the middle point
    // lies on the centre and stays put.
    EXPECT_EQ(surface.getVertices()[0], Vec3(-307, -191, 0));
    EXPECT_EQ(surface.getVertices()[4], Vec3(517, 377, 0));
    EXPECT_EQ(surface.getVertices()[8], Vec3(1341, 945, 0));

    // Scales that could not be divided out again leave the grid alone.
    const std::vector<Vec3> scaled = surface.getVertices();
    // A scale is undone by dividing by it, so 0 would collapse the grid onto one point for good.
    // The small positive value is refused as well, which means the check is more than a test for
    // zero.
    for (float bad : {0.0f, 0.0005f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(std::to_string(bad));
        surface.scaleTo(bad);
        EXPECT_TRUE(sameVertices(surface.getVertices(), scaled));
        EXPECT_EQ(surface.getScale(), 2.0f);
        EXPECT_EQ(events.verticesEvents, 2);
    }
    // The scale is absolute, not a further factor: going from 2 to 1 halves the offsets and brings
    // back the moved layout.
    surface.scaleTo(1.0f);
    EXPECT_TRUE(sameVertices(surface.getVertices(), expected));
}

TEST_F(GridWarpSurfaceTest, OutlineWalksTheBorderClockwiseFromTheUpperLeft) {
    struct Row {
        const char* name;
        int cols, rows;
        std::vector<int> walk;
    };
    // The walk visits each corner once, which makes 2 * (columns + rows) points. For three columns
    // and two rows that is 10: along the top 0 to 3, down the right side over 7 to 11, back along
    // the bottom to 8, then up to 4. The inner points 5 and 6 are left out.
    const Row rows[] = {
        {"one cell", 1, 1, {0, 1, 3, 2}},
        {"two by two", 2, 2, {0, 1, 2, 5, 8, 7, 6, 3}},
        {"three columns, two rows", 3, 2, {0, 1, 2, 3, 7, 11, 10, 9, 8, 4}},
        {"one column, three rows", 1, 3, {0, 1, 3, 5, 7, 6, 4, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GridWarpSurface surface;
        surface.setGridCols(row.cols);
        surface.setGridRows(row.rows);
        // This has to come before the numbering. Numbered vertices all lie on the line y = x +
        // 1000, so their outline encloses no area and could contain no point.
        EXPECT_TRUE(surface.getHitArea().inside(512, 384));
        numberTheVertices(surface);
        const ofPolyline outline = surface.getHitArea();
        // The outline is closed by its flag and not by repeating the first point, which is why the
        // expected walks do not end in 0 again.
        EXPECT_TRUE(outline.isClosed());
        EXPECT_EQ(outlineIndices(outline), row.walk);
    }
}

TEST_F(GridWarpSurfaceTest, HitTestLooksAtEveryCell) {
    GridWarpSurface surface;
    struct Row {
        const char* name;
        Vec2 point;
        bool inside;
    };
    // The flat grid covers x from 100 to 924 and y from 100 to 668. The four outside points
    // therefore miss it on one side each, for example x = 980 on the right and y = 700 below.
    const Row flat[] = {
        {"upper left cell", Vec2(300, 240), true},  {"upper right cell", Vec2(700, 240), true},
        {"lower left cell", Vec2(300, 520), true},  {"lower right cell", Vec2(700, 520), true},
        {"near a corner", Vec2(102, 102), true},    {"in the left margin", Vec2(50, 384), false},
        {"in the top margin", Vec2(512, 50), false}, {"below the grid", Vec2(512, 700), false},
        {"right of the grid", Vec2(980, 384), false},
    };
    for (const Row& row : flat) {
        SCOPED_TRACE(std::string("flat grid, ") + row.name);
        EXPECT_EQ(surface.hitTest(row.point), row.inside);
    }

    // The top middle point pulled up, the upper right corner pulled in, and the
    // centre dragged across the right column, so that the upper left cell
    // folds over the upper right one and reaches beyond the border.
    surface.setVertex(1, Vec3(512, 20, 0));
    surface.setVertex(2, Vec3(700, 300, 0));
    surface.setVertex(4, Vec3(950, 384, 0));
    // The edge from point 1 at (512, 20) to point 4 at (950, 384) decides two of these. At x = 800
    // it runs at y of about 259, so 200 lies above it and is uncovered. At x = 935 it runs at
    // about 371, so 379 lies below it and is hit, although the border ends at x = 924.
    const Row warped[] = {
        {"above the old top, under the raised edge", Vec2(512, 60), true},
        {"where the upper right corner was", Vec2(900, 120), false},
        {"left uncovered by the fold", Vec2(800, 200), false},
        {"beyond the border, only in the folded cell", Vec2(935, 379), true},
        {"lower left cell", Vec2(300, 500), true},
        {"right of everything", Vec2(980, 300), false},
        {"upper left window corner", Vec2(50, 50), false},
    };
    for (const Row& row : warped) {
        SCOPED_TRACE(std::string("warped grid, ") + row.name);
        EXPECT_EQ(surface.hitTest(row.point), row.inside);
    }
    // The border outline alone misses the folded-out part.
    EXPECT_FALSE(surface.getHitArea().inside(935, 379));
}

TEST_F(GridWarpSurfaceTest, TextureOutlineIsTheFourCornerTexCoordsInTexturePixels) {
    ofTexture texture;
    // Width and height differ, so an outline that scaled x by the height or y by the width would
    // not match.
    texture.allocate(300, 600, GL_RGBA);
    StandInSource image(&texture);

    GridWarpSurface surface;
    surface.setSource(&image);
    EXPECT_TRUE(sameOutline(surface.getTextureHitArea().getVertices(),
                            {{0, 0, 0}, {300, 0, 0}, {300, 600, 0}, {0, 600, 0}}));

    // Three columns and two rows: the corners are texture coordinates 0, 3, 11
    // and 8; numbered coordinates (k / 16, k / 32) show which were taken.
    surface.setGridCols(3);
    std::vector<Vec2> texCoords;
    for (int k = 0; k < 12; ++k) texCoords.push_back(Vec2(k / 16.0f, k / 32.0f));
    surface.setTexCoords(texCoords);
    // For k = 3 this gives (56.25, 56.25) and for k = 11 (206.25, 206.25). The divisors are powers
    // of two, so the fractions are exact floats and each corner has its own position.
    const auto expectedCorner = [](int k) { return glm::vec3(k / 16.0f * 300.0f, k / 32.0f * 600.0f, 0); };
    const std::vector<glm::vec3> corners = {expectedCorner(0), expectedCorner(3), expectedCorner(11),
                                            expectedCorner(8)};
    ofPolyline area = surface.getTextureHitArea();
    EXPECT_TRUE(area.isClosed());
    EXPECT_TRUE(sameOutline(area.getVertices(), corners));

    // Inner and border coordinates between the corners play no part.
    surface.setTexCoord(5, Vec2(5, 5));
    surface.setTexCoord(1, Vec2(-3, 4));
    EXPECT_TRUE(sameOutline(surface.getTextureHitArea().getVertices(), corners));

    ofTexture unallocated;
    // A source without a texture and one whose texture has no size must end the same way, in an
    // empty outline that contains no point.
    for (ofTexture* missing : {static_cast<ofTexture*>(nullptr), &unallocated}) {
        SCOPED_TRACE(missing ? "unallocated texture" : "no texture");
        StandInSource empty(missing);
        surface.setSource(&empty);
        area = surface.getTextureHitArea();
        EXPECT_EQ(area.size(), 0u);
        EXPECT_FALSE(area.inside(0.5f, 0.5f));
    }
}

TEST_F(GridWarpSurfaceTest, CloneKeepsGridSizeGeometryAndSharesARealSource) {
    ofTexture texture = quadrantTexture();
    StandInSource image(&texture);
    // The count starts from a known value, so the 2 expected at the end means that setting the
    // source and cloning together added exactly one reference.
    image.referenceCount = 1;

    GridWarpSurface original;
    // Four columns and three rows are unequal, so a clone that swapped the counts would fail. Both
    // must be set before the lists are read, because each setter replaces the geometry.
    original.setGridCols(4);
    original.setGridRows(3);
    original.setSource(&image);
    std::vector<Vec3> vertices = original.getVertices();
    std::vector<Vec2> texCoords = original.getTexCoords();
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        vertices[k] += Vec3(float(k), float(2 * k), 0);
        // Swapping the two coordinates turns the picture about its diagonal. A clone that merely
        // rebuilt a default grid of the right size would have the plain coordinates and fail.
        texCoords[k] = Vec2(texCoords[k].y, texCoords[k].x);
    }
    original.setVertices(vertices);
    original.setTexCoords(texCoords);
    original.scaleTo(1.5f);
    // Read again because scaling moved the points, and the clone is expected to have the scaled
    // positions.
    vertices = original.getVertices();

    std::unique_ptr<BaseSurface> copy(original.clone());
    ASSERT_NE(copy, nullptr);
    // Fatal because the cast below is unchecked and valid only for an object of this type.
    ASSERT_EQ(copy->getType(), SurfaceType::GridWarp);
    const GridWarpSurface& grid = static_cast<const GridWarpSurface&>(*copy);
    EXPECT_EQ(grid.getGridCols(), 4);
    EXPECT_EQ(grid.getGridRows(), 3);
    EXPECT_TRUE(sameVertices(copy->getVertices(), vertices));
    EXPECT_TRUE(sameTexCoords(copy->getTexCoords(), texCoords));
    EXPECT_EQ(copy->getMesh().getIndices(), original.getMesh().getIndices());
    EXPECT_EQ(copy->getSource(), &image);
    EXPECT_EQ(image.referenceCount, 2);
    // The clone takes the scaled positions as its own starting layout: its scale is 1 although the
    // original stands at 1.5, and it does not count as moved.
    EXPECT_EQ(copy->getScale(), 1.0f);
    EXPECT_FALSE(copy->getMoved());
}

TEST_F(GridWarpSurfaceTest, CloneOfACheckerboardGridShowsItsOwnCheckerboard) {
    // Held by pointer so that the original can be destroyed in the middle of the test, while its
    // copy is still in use.
    std::unique_ptr<GridWarpSurface> original(new GridWarpSurface());
    original->setGridRows(3);
    const int defaultCount = original->getDefaultSource()->referenceCount;
    std::unique_ptr<BaseSurface> copy(original->clone());
    // A surface showing its own checkerboard is cloned differently from one with a set source: the
    // copy uses the checkerboard it owns, and the original's gains no reference.
    EXPECT_EQ(copy->getSource(), copy->getDefaultSource());
    EXPECT_NE(copy->getSource(), original->getDefaultSource());
    EXPECT_EQ(original->getDefaultSource()->referenceCount, defaultCount);

    // The copy outlives the surface it was cloned from and still draws.
    original.reset();
    // Blue does not occur in the black and white checkerboard, so a blue pixel in the margin means
    // that nothing was drawn there.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    copy->draw();
    EXPECT_TRUE(pixelIs(50, 50, blue));
    // Window (102, 102) lies in the checkerboard's top-left white square.
    EXPECT_TRUE(pixelIs(102, 102, white));
}

TEST_F(GridWarpSurfaceTest, EachCellShowsItsPartOfTheSource) {
    // Four texels for a two-by-two grid: each cell shows exactly one of them.
    ofTexture texture = quadrantTexture();
    StandInSource image(&texture);
    GridWarpSurface surface;
    surface.setSource(&image);
    struct Probe {
        const char* name;
        int x, y;
        glm::u8vec4 colour;
    };
    // The window is cleared on each call, so a probe cannot pass on pixels left by the drawing
    // before. The probes use EXPECT, so one wrong colour does not hide the others.
    const auto drawAndProbe = [&](const char* when, std::initializer_list<Probe> probes) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        surface.draw();
        EXPECT_FALSE(ofGetUsingNormalizedTexCoords()) << "the switch is left as found";
        for (const Probe& p : probes) EXPECT_TRUE(pixelIs(p.x, p.y, p.colour)) << when << ", " << p.name;
    };

    // The probes sit at the cell centres: the upper left cell spans 100 to 512 and 100 to 384,
    // with its middle at (306, 242). Staying away from the edges keeps rounding at a border out of
    // the result.
    drawAndProbe("two by two", {{"upper left cell", 306, 242, red},
                                {"upper right cell", 718, 242, green},
                                {"lower left cell", 306, 526, blue},
                                {"lower right cell", 718, 526, white},
                                {"left margin", 50, 384, black},
                                {"bottom margin", 512, 720, black},
                                {"right margin", 980, 200, black}});

    // Dragging the centre point to the left moves the middle of the picture
    // with it: what was the upper left quarter's right part now shows green.
    surface.setVertex(4, Vec3(312, 384, 0));
    // The upper seam now runs from (512, 100) to (312, 384) and passes x of about 371 at y = 300,
    // so x = 400 is to its right and green. At y = 200 it passes about 442, so the same x is still
    // red.
    drawAndProbe("centre dragged left", {{"left of the moved centre", 200, 300, red},
                                         {"upper left, far from the seam", 400, 200, red},
                                         {"right of the new seam, upper half", 400, 300, green},
                                         {"right of the new seam, lower half", 400, 420, white},
                                         {"lower left", 200, 500, blue},
                                         {"upper right", 700, 200, green}});

    // Four columns: the two left columns of cells share the left texels.
    surface.setGridCols(4);
    // The new column count also drops the dragged centre. Columns are 206 pixels wide with centres
    // at 203, 409, 615 and 821, and each spans a quarter of the texture, so two neighbours share a
    // texel.
    drawAndProbe("four columns", {{"column 0", 203, 242, red},
                                  {"column 1", 409, 242, red},
                                  {"column 2", 615, 242, green},
                                  {"column 3", 821, 526, white},
                                  {"column 1, lower", 409, 526, blue}});
}

} // namespace
