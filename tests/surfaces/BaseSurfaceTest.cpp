// Behaviour every surface kind shares: the checkerboard default source, index
// and count checks with their messages, the events each edit sends, moving,
// scaling about the bounding box, the texture preview, the texture outline
// without a texture, and what a clone shares with its original.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SurfaceTestSupport.h"
#include "ofPolyline.h"
#include "surfaces/HexagonSurface.h"
#include "surfaces/TriangleSurface.h"

namespace {

using namespace surfaces_test;
using ofx::velmora::HexagonSurface;
using ofx::velmora::TriangleSurface;

using BaseSurfaceTest = SurfaceTest;

// Pairs a label for failure messages with a factory. The factory returns a surface made with new
// that the caller owns, and the tests take it into a unique_ptr at once, so each pass starts from
// a fresh surface with nothing left over from the last one.
struct Kind {
    const char* name;
    std::function<BaseSurface*()> make;
};

// Tests that loop over this table hold for each kind in it. A kind added here must cover the block
// of squares expectCheckerboardShown samples once mapOntoCheckerboard has shrunk it, and needs at
// least two vertices, because one test edits texture coordinate 1.
const Kind kinds[] = {
    {"triangle", [] { return new TriangleSurface(); }},
    {"hexagon", [] { return new HexagonSurface(); }},
};

// Squeezes the surface's default geometry into the checkerboard's 500 x 500
// pixels and gives every vertex the texture coordinate of its own position,
// so that window pixel (x, y) shows checkerboard pixel (x, y).
void mapOntoCheckerboard(BaseSurface& surface) {
    // Works on a copy; the surface changes only through the two setters at the end. The list keeps
    // its length, which those setters insist on.
    std::vector<Vec3> vertices = surface.getVertices();
    std::vector<Vec2> texCoords;
    for (Vec3& v : vertices) {
        // Scales by window size, so geometry that lies within the window ends up within 500 x 500.
        // In a window 1000 pixels wide, x = 500 becomes 250, and its texture coordinate 250 / 500
        // = 0.5 points at checkerboard pixel 250 again.
        v = Vec3(v.x * 500.0f / ofGetWidth(), v.y * 500.0f / ofGetHeight(), 0.0f);
        // Uses the already squeezed position. Texture coordinates are normalized here, 0 to 1
        // across the 500 pixels.
        texCoords.push_back(Vec2(v.x / 500.0f, v.y / 500.0f));
    }
    surface.setVertices(vertices);
    surface.setTexCoords(texCoords);
}

// Checks the centres of a block of squares around (250, 300), a spot inside
// every kind once mapped onto the checkerboard: white where the square's row
// and column are both even or both odd.
void expectCheckerboardShown() {
    // The block covers window pixels x 220 to 279 and y 280 to 329, so it tests several squares of
    // both colours in both directions. It relies on the one-to-one mapping made by
    // mapOntoCheckerboard.
    for (int row = 28; row <= 32; ++row) {
        for (int column = 22; column <= 27; ++column) {
            const glm::u8vec4 expected = (row % 2 == column % 2) ? white : black;
            // Samples the middle of a square, away from edges where rasterising could pick the
            // neighbour: column 22, row 28 is read at (225, 285), and as both numbers are even it
            // must be white.
            EXPECT_TRUE(pixelIs(column * 10 + 5, row * 10 + 5, expected)) << "square " << column << ", " << row;
        }
    }
}

TEST_F(BaseSurfaceTest, NewSurfaceShowsItsOwnCheckerboardUnmovedAtScaleOne) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<BaseSurface> surface(kind.make());
        BaseSource* defaultSource = surface->getDefaultSource();
        ASSERT_NE(defaultSource, nullptr);
        EXPECT_EQ(surface->getSource(), defaultSource);
        EXPECT_EQ(defaultSource->getType(), SourceType::None);
        // The surface's own use of its default source counts as one reference, before any clone or
        // other surface is involved.
        EXPECT_EQ(defaultSource->referenceCount, 1);
        ofTexture* texture = defaultSource->getTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isAllocated());
        EXPECT_EQ(texture->getWidth(), 500.0f);
        EXPECT_EQ(texture->getHeight(), 500.0f);
        EXPECT_FALSE(surface->getMoved());
        EXPECT_EQ(surface->getScale(), 1.0f);
    }
}

// Follows the shared texture through its life: two surfaces at once, one gone and another made,
// then none left and a new start. Sharing is by GL texture id, while the ofTexture objects around
// it stay separate.
TEST_F(BaseSurfaceTest, CheckerboardsAreOneGlTextureInTextureObjectsOfTheirOwn) {
    std::unique_ptr<BaseSurface> first(new TriangleSurface());
    std::unique_ptr<BaseSurface> second(new HexagonSurface());
    ofTexture* firstTexture = first->getDefaultSource()->getTexture();
    ofTexture* secondTexture = second->getDefaultSource()->getTexture();
    EXPECT_NE(firstTexture, secondTexture) << "each surface owns its texture object";
    EXPECT_EQ(firstTexture->getTextureData().textureID, secondTexture->getTextureData().textureID)
        << "the pixels are uploaded once";

    // The one that stays draws its checkerboard after the other one is gone,
    // and a surface made afterwards shares the same texture again.
    first.reset();
    // Made while the second surface still holds the texture, so it must join that one instead of
    // uploading another.
    std::unique_ptr<BaseSurface> third(new TriangleSurface());
    EXPECT_EQ(third->getDefaultSource()->getTexture()->getTextureData().textureID,
              secondTexture->getTextureData().textureID);
    ofPixels pixels;
    ASSERT_TRUE(secondTexture->readToPixels(pixels));
    // Pixel (5, 5) lies in the white first square and (15, 5) in the black one to its right.
    // getPixelIndex gives the first channel of the pixel, which is enough to tell black from
    // white.
    EXPECT_EQ(pixels[pixels.getPixelIndex(5, 5)], 255);
    EXPECT_EQ(pixels[pixels.getPixelIndex(15, 5)], 0);

    // With no surface left the texture goes; the next surface paints it anew.
    second.reset();
    // Drops the last user of the shared texture. From here secondTexture points into a destroyed
    // surface and must not be used.
    third.reset();
    TriangleSurface fresh;
    // Reads the pixels back again instead of trusting the id, since GL may hand out a freed
    // texture id a second time.
    ASSERT_TRUE(fresh.getDefaultSource()->getTexture()->readToPixels(pixels));
    EXPECT_EQ(pixels[pixels.getPixelIndex(5, 5)], 255);
    EXPECT_EQ(pixels[pixels.getPixelIndex(15, 5)], 0);
}

TEST_F(BaseSurfaceTest, CheckerboardHasTenPixelSquaresTopLeftWhite) {
    TriangleSurface surface;
    ofPixels pixels;
    ASSERT_TRUE(surface.getDefaultSource()->getTexture()->readToPixels(pixels));
    ASSERT_EQ(pixels.getWidth(), 500);
    ASSERT_EQ(pixels.getHeight(), 500);
    // Counts every wrong pixel, though only the first five are reported in detail; a broken
    // pattern could otherwise print up to 250,000 failures.
    int wrong = 0;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 500; ++x) {
            // Integer division turns a pixel into its square. (15, 5) is in column 1, row 0, which
            // differ in parity, so black; (15, 15) is in column 1, row 1, so white.
            const int expected = ((x / 10) % 2 == (y / 10) % 2) ? 255 : 0;
            const int actual = pixels[pixels.getPixelIndex(x, y)];
            // The increment sits behind the && so that it runs for mismatches only; swapping the
            // two operands would count correct pixels too.
            if (actual != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << actual << ", expected " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pixels[pixels.getPixelIndex(0, 0)], 255);
    EXPECT_EQ(pixels[pixels.getPixelIndex(10, 0)], 0);
}

TEST_F(BaseSurfaceTest, EveryKindDrawsTheCheckerboardAndLeavesTexCoordModeAsFound) {
    for (const Kind& kind : kinds) {
        // Drawing needs normalized coordinates whatever the caller had set, so both starting modes
        // are tried: the picture must be the same and the mode must come back as it was.
        for (bool normalizedBefore : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (normalizedBefore ? ", normalized on" : ", normalized off"));
            std::unique_ptr<BaseSurface> surface(kind.make());
            mapOntoCheckerboard(*surface);
            clearTo(blue);
            if (normalizedBefore) ofEnableNormalizedTexCoords();
            surface->draw();
            // Checked straight after draw, before the test itself changes the mode.
            EXPECT_EQ(ofGetUsingNormalizedTexCoords(), normalizedBefore);
            // Without this, the mode switched on for one kind would leak into the next kind's
            // "normalized off" pass, which sets nothing itself.
            ofDisableNormalizedTexCoords();
            expectCheckerboardShown();
            // The mapped surface ends at x = 500 at the latest, so this pixel must keep the clear
            // colour.
            EXPECT_TRUE(pixelIs(600, 300, blue)) << "beyond the surface";
        }
    }
}

TEST_F(BaseSurfaceTest, DrawTexturePaintsTheWholeTextureAtItsSizeFromThePosition) {
    TriangleSurface surface;
    clearTo(blue);
    ofEnableNormalizedTexCoords();
    // From (100, 50) the 500 x 500 texture covers x 100 to 599 and y 50 to 549. Window pixel (105,
    // 65) therefore shows texture pixel (5, 15), in column 0, row 1, which is black.
    surface.drawTexture(Vec3(100, 50, 0));
    ofDisableNormalizedTexCoords();
    EXPECT_TRUE(pixelIs(105, 55, white));
    EXPECT_TRUE(pixelIs(115, 55, black));
    EXPECT_TRUE(pixelIs(105, 65, black));
    EXPECT_TRUE(pixelIs(595, 545, white)) << "last square, row and column 49";
    // The remaining four probes lie just outside the left, top, right and bottom edges, so a
    // shifted or stretched picture is caught on whichever side it spills over.
    EXPECT_TRUE(pixelIs(99, 55, blue));
    EXPECT_TRUE(pixelIs(105, 49, blue));
    EXPECT_TRUE(pixelIs(601, 300, blue));
    EXPECT_TRUE(pixelIs(300, 551, blue));
}

TEST_F(BaseSurfaceTest, DrawTextureWithoutTextureWarnsAndDrawsNothing) {
    TriangleSurface surface;
    StandInSource empty(nullptr);
    surface.setSource(&empty);
    clearTo(blue);
    const std::string out = captureStdout([&] { surface.drawTexture(Vec3(0, 0, 0)); });
    // The whole output is compared, so the warning must appear exactly once with nothing else
    // printed. Plain draw() differs: it stays silent in the same situation.
    EXPECT_EQ(out, "[warning] BaseSurface: Source texture empty. Not drawing.\n");
    EXPECT_TRUE(pixelIs(5, 5, blue));
    EXPECT_TRUE(pixelIs(250, 250, blue));
}

TEST_F(BaseSurfaceTest, SurfaceWhoseSourceHasNoDrawableTextureDrawsNothingSilently) {
    ofTexture unallocated;
    // There are two ways to have nothing to draw: the source gives no texture object at all, or
    // gives one that was never allocated. Code that checks only for null would miss the second.
    struct Row {
        const char* name;
        ofTexture* texture;
    };
    for (const Row& row : {Row{"null texture", nullptr}, Row{"unallocated texture", &unallocated}}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + ", " + row.name);
            std::unique_ptr<BaseSurface> surface(kind.make());
            StandInSource source(row.texture);
            surface->setSource(&source);
            clearTo(blue);
            const std::string out = captureStdout([&] { surface->draw(); });
            // An empty capture is part of the contract: draw() is expected to give no notice here,
            // unlike drawTexture.
            EXPECT_EQ(out, "");
            EXPECT_TRUE(pixelIs(512, 500, blue));
            EXPECT_TRUE(pixelIs(300, 700, blue));
        }
    }
}

TEST_F(BaseSurfaceTest, TextureHitAreaIsEmptyWhileTheSourceHasNoAllocatedTexture) {
    ofTexture unallocated;
    struct Row {
        const char* name;
        ofTexture* texture;
    };
    for (const Row& row : {Row{"null texture", nullptr}, Row{"unallocated texture", &unallocated}}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + ", " + row.name);
            std::unique_ptr<BaseSurface> surface(kind.make());
            StandInSource source(row.texture);
            surface->setSource(&source);
            const ofPolyline area = surface->getTextureHitArea();
            EXPECT_EQ(area.size(), 0u);
            // An area without points must contain nothing, not even the origin, so a hit test
            // against such a surface cannot succeed by accident.
            EXPECT_FALSE(area.inside(0.0f, 0.0f));
            EXPECT_FALSE(area.inside(0.5f, 0.5f));
        }
    }
}

TEST_F(BaseSurfaceTest, BadIndexLogsTheNoticeAndChangesNothing) {
    for (const Kind& kind : kinds) {
        std::unique_ptr<BaseSurface> surface(kind.make());
        // Attached after construction, so only events sent by the calls under test are counted.
        EventCounter events(*surface);
        const std::vector<Vec3> vertices = surface->getVertices();
        const std::vector<Vec2> texCoords = surface->getTexCoords();
        const int count = static_cast<int>(vertices.size());
        // Covers one below the range, the first index past the end and one well beyond it; for the
        // triangle's three vertices these are -1, 3 and 8.
        for (int index : {-1, count, count + 5}) {
            SCOPED_TRACE(std::string(kind.name) + ", index " + std::to_string(index));
            // A bad index is answered with a printed notice, not an exception; lists of the wrong
            // length throw instead.
            EXPECT_EQ(captureStdout([&] { surface->setVertex(index, Vec3(1, 2, 0)); }), vertexNotice(index));
            EXPECT_EQ(captureStdout([&] { surface->setTexCoord(index, Vec2(0.25f, 0.75f)); }),
                      texCoordNotice(index));
            EXPECT_TRUE(sameVertices(surface->getVertices(), vertices));
            EXPECT_TRUE(sameTexCoords(surface->getTexCoords(), texCoords));
            EXPECT_EQ(events.total(), 0);
        }
    }
}

TEST_F(BaseSurfaceTest, SetVertexStoresItAndNotifiesItsIndexOnce) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<BaseSurface> surface(kind.make());
        EventCounter events(*surface);
        std::vector<Vec3> expected = surface->getVertices();
        // The last valid index is the other side of the boundary from the bad index test, where an
        // off-by-one in the range check would show.
        const int last = static_cast<int>(expected.size()) - 1;
        expected[last] = Vec3(17, 23, 0);
        EXPECT_EQ(captureStdout([&] { surface->setVertex(last, Vec3(17, 23, 0)); }), "");
        EXPECT_TRUE(sameVertices(surface->getVertices(), expected));
        EXPECT_EQ(events.vertexEvents, 1);
        EXPECT_EQ(events.lastIndex, last);
        EXPECT_EQ(events.lastSender, surface.get());
        // A single edit uses the per-vertex event alone; listeners to the whole-list event hear
        // nothing of it and must subscribe to both to follow all changes.
        EXPECT_EQ(events.verticesEvents, 0);
        // The moved flag belongs to moveBy; editing a vertex leaves it alone.
        EXPECT_FALSE(surface->getMoved());
    }
}

TEST_F(BaseSurfaceTest, ListsOfTheWrongLengthThrowAndChangeNothing) {
    for (const Kind& kind : kinds) {
        std::unique_ptr<BaseSurface> surface(kind.make());
        EventCounter events(*surface);
        const std::vector<Vec3> vertices = surface->getVertices();
        const std::vector<Vec2> texCoords = surface->getTexCoords();
        // Empty, one short and one too many. The explicit size_t gives the list a single element
        // type, which the range-for needs.
        for (std::size_t size : {std::size_t(0), vertices.size() - 1, vertices.size() + 1}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(size) + " elements");
            // The text is compared exactly, so rewording the exception breaks this test. The
            // checks below also require that nothing was stored or sent before the throw.
            EXPECT_EQ(exceptionText([&] { surface->setVertices(std::vector<Vec3>(size, Vec3(9, 9, 0))); }),
                      "Wrong number of vertices");
            EXPECT_EQ(exceptionText([&] { surface->setTexCoords(std::vector<Vec2>(size, Vec2(0.5f, 0.5f))); }),
                      "Wrong number of texture coordinates");
            EXPECT_TRUE(sameVertices(surface->getVertices(), vertices));
            EXPECT_TRUE(sameTexCoords(surface->getTexCoords(), texCoords));
            EXPECT_EQ(events.total(), 0);
        }
    }
}

TEST_F(BaseSurfaceTest, SetVerticesNotifiesTheNewListOnceAndTexCoordEditsNotifyNothing) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<BaseSurface> surface(kind.make());
        EventCounter events(*surface);
        std::vector<Vec3> vertices;
        std::vector<Vec2> texCoords;
        // Takes the length from the surface, so the lists pass the length check for any kind.
        // Values differ from one index to the next, which would expose elements stored in the
        // wrong order.
        for (std::size_t i = 0; i < surface->getVertices().size(); ++i) {
            vertices.push_back(Vec3(10.0f * i, 5.0f + i, 0));
            texCoords.push_back(Vec2(0.1f * i, 0.05f * i));
        }
        surface->setVertices(vertices);
        EXPECT_TRUE(sameVertices(surface->getVertices(), vertices));
        EXPECT_EQ(events.verticesEvents, 1);
        EXPECT_TRUE(sameVertices(events.lastVertices, vertices));
        EXPECT_EQ(events.lastSender, surface.get());

        surface->setTexCoords(texCoords);
        surface->setTexCoord(1, Vec2(0.9f, 0.8f));
        texCoords[1] = Vec2(0.9f, 0.8f);
        EXPECT_TRUE(sameTexCoords(surface->getTexCoords(), texCoords));
        // Still the one event from setVertices above: neither of the two texture coordinate edits
        // added to it.
        EXPECT_EQ(events.verticesEvents, 1);
        EXPECT_EQ(events.vertexEvents, 0);
        EXPECT_FALSE(surface->getMoved());
    }
}

// A listener that takes its argument by non-const reference, so its write lands in whatever vector
// the event was sent with. Had the surface sent its own list, vertex 0 would become (-1, -1, -1).
void scribbleOnVertices(std::vector<Vec3>& vertices) { vertices[0] = Vec3(-1, -1, -1); }

TEST_F(BaseSurfaceTest, ListenersGetACopyOfTheVertices) {
    TriangleSurface surface;
    ofAddListener(surface.verticesChangedEvent, &scribbleOnVertices, OF_EVENT_ORDER_AFTER_APP);
    surface.moveBy(Vec3(1, 0, 0));
    // Removal has to name the same function and the same priority as the registration to find it.
    ofRemoveListener(surface.verticesChangedEvent, &scribbleOnVertices, OF_EVENT_ORDER_AFTER_APP);
    // The triangle's first vertex starts at x = 512, so the move by 1 gives 513; the listener's -1
    // must not show.
    EXPECT_EQ(surface.getVertices()[0], Vec3(513, 0, 0));
}

TEST_F(BaseSurfaceTest, MoveByMovesEveryVertexSetsMovedAndNotifiesOnce) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<BaseSurface> surface(kind.make());
        EventCounter events(*surface);
        const std::vector<Vec2> texCoords = surface->getTexCoords();
        std::vector<Vec3> expected = surface->getVertices();
        // Works out the result before the move, from vertices read beforehand.
        for (Vec3& v : expected) v = v + Vec3(5, 5, 0);
        surface->moveBy(Vec3(5, 5, 0));
        EXPECT_TRUE(sameVertices(surface->getVertices(), expected));
        EXPECT_TRUE(surface->getMoved());
        EXPECT_EQ(events.verticesEvents, 1);
        EXPECT_TRUE(sameVertices(events.lastVertices, expected));
        EXPECT_EQ(events.vertexEvents, 0);
        EXPECT_TRUE(sameTexCoords(surface->getTexCoords(), texCoords));
        // moveBy only raises the flag; it is cleared by the code that uses it.
        surface->setMoved(false);
        EXPECT_FALSE(surface->getMoved());
    }
}

TEST_F(BaseSurfaceTest, ScaleToScalesAboutTheBoxCentreAndBack) {
    TriangleSurface surface;
    surface.setVertices({Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(0, 100, 0)});
    const std::vector<Vec2> texCoords = surface.getTexCoords();
    EventCounter events(surface);

    // Copied by value on purpose: getBoundingBox returns a reference to a rectangle that later
    // calls rewrite.
    const ofRectangle box = surface.getBoundingBox();
    EXPECT_EQ(box, ofRectangle(0, 0, 100, 100));
    EXPECT_EQ(box.getCenter(), glm::vec3(50, 50, 0));

    surface.scaleTo(2.0f);
    // Each vertex goes to centre + (vertex - centre) * 2: for x = 0 that is 50 - 50 * 2 = -50, for
    // x = 100 it is 50 + 50 * 2 = 150.
    const std::vector<Vec3> doubled = {Vec3(-50, -50, 0), Vec3(150, -50, 0), Vec3(-50, 150, 0)};
    EXPECT_TRUE(sameVertices(surface.getVertices(), doubled));
    EXPECT_EQ(surface.getScale(), 2.0f);
    EXPECT_EQ(events.verticesEvents, 1);
    EXPECT_TRUE(sameVertices(events.lastVertices, doubled));
    EXPECT_FALSE(surface.getMoved());

    // The argument is an absolute scale, not a factor on the current one. Going from 2 to 1 halves
    // the distances, 50 - 100 * 0.5 = 0, which brings back the starting points because the box
    // centre has not moved.
    surface.scaleTo(1.0f);
    EXPECT_TRUE(sameVertices(surface.getVertices(), {Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(0, 100, 0)}));
    EXPECT_EQ(surface.getScale(), 1.0f);
    EXPECT_EQ(events.verticesEvents, 2);
    EXPECT_TRUE(sameTexCoords(surface.getTexCoords(), texCoords));
    EXPECT_EQ(events.vertexEvents, 0);
}

// Going to a new scale divides by the current one, so a scale that is zero, nearly zero or not
// finite would ruin the vertices for good. Such a request must leave vertices, scale and events
// untouched.
TEST_F(BaseSurfaceTest, ScaleToIgnoresScalesThatCouldNotBeDividedOutAgain) {
    struct Row {
        const char* name;
        float scale;
    };
    const Row rows[] = {
        {"zero", 0.0f},
        {"negative zero", -0.0f},
        {"just below the smallest", 0.0009f},
        {"tiny negative", -0.0009f},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TriangleSurface surface;
        surface.setVertices({Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(0, 100, 0)});
        // Starts from 2 rather than 1, so that a call which wrongly reset the scale to its default
        // would be noticed.
        surface.scaleTo(2.0f);
        const std::vector<Vec3> before = surface.getVertices();
        // Attached after the set-up scaling, whose event would otherwise spoil the expected total
        // of zero.
        EventCounter events(surface);
        surface.scaleTo(row.scale);
        EXPECT_TRUE(sameVertices(surface.getVertices(), before));
        EXPECT_EQ(surface.getScale(), 2.0f);
        EXPECT_EQ(events.total(), 0);
    }
}

TEST_F(BaseSurfaceTest, SmallestAcceptedScaleStillRoundTrips) {
    TriangleSurface surface;
    surface.setVertices({Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(0, 100, 0)});
    EventCounter events(surface);
    // The exact limit is accepted, while 0.0009 is refused in the test above. The width becomes
    // 100 * 0.001 = 0.1.
    surface.scaleTo(0.001f);
    EXPECT_EQ(surface.getScale(), 0.001f);
    EXPECT_NEAR(surface.getBoundingBox().width, 0.1f, 1e-4f);
    surface.scaleTo(1.0f);
    const std::vector<Vec3> back = surface.getVertices();
    const std::vector<Vec3> original = {Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(0, 100, 0)};
    for (std::size_t i = 0; i < back.size(); ++i) {
        // Scaling back multiplies rounding errors by 1000. Floats near the centre value 50 are
        // about 0.000004 apart, so errors of around 0.004 are possible; exact comparison would
        // fail, 0.01 leaves room.
        EXPECT_NEAR(back[i].x, original[i].x, 0.01f) << "vertex " << i;
        EXPECT_NEAR(back[i].y, original[i].y, 0.01f) << "vertex " << i;
    }
    EXPECT_EQ(events.verticesEvents, 2);
}

TEST_F(BaseSurfaceTest, BoundingBoxSpansLeastToGreatestXAndY) {
    struct Row {
        const char* name;
        std::vector<Vec3> vertices;
        ofRectangle box;
    };
    // Flat and single-point shapes must give zero width or height. The all-negative row catches a
    // maximum that starts from 0: x from -50 to -20 is width 30, y from -40 to -5 is height 35.
    // The last row shows that z plays no part.
    const Row rows[] = {
        {"all on one x", {Vec3(100, 0, 0), Vec3(100, 50, 0), Vec3(100, 200, 0)}, ofRectangle(100, 0, 0, 200)},
        {"all on one y", {Vec3(30, 7, 0), Vec3(-20, 7, 0), Vec3(60, 7, 0)}, ofRectangle(-20, 7, 80, 0)},
        {"negative coordinates", {Vec3(-50, -10, 0), Vec3(-20, -40, 0), Vec3(-35, -5, 0)},
         ofRectangle(-50, -40, 30, 35)},
        {"one point", {Vec3(3, 4, 9), Vec3(3, 4, 0), Vec3(3, 4, -9)}, ofRectangle(3, 4, 0, 0)},
    };
    TriangleSurface surface;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        surface.setVertices(row.vertices);
        const ofRectangle& box = surface.getBoundingBox();
        EXPECT_EQ(box, row.box) << box.x << ", " << box.y << ", " << box.width << ", " << box.height;
        // Callers who keep the reference see it change with the next call, so a box that must last
        // has to be copied.
        EXPECT_EQ(&box, &surface.getBoundingBox()) << "the same rectangle, rewritten";
    }
}

TEST_F(BaseSurfaceTest, CloneSharesARealSourceRaisingItsCountAndStartsAtScaleOne) {
    ofTexture texture = quadrantTexture();
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Made anew for each kind, so the count starts afresh, and declared before the surfaces,
        // so it outlives them and can still be read after they are gone.
        StandInSource image(&texture);
        std::unique_ptr<BaseSurface> original(kind.make());
        original->setSource(&image);
        original->moveBy(Vec3(3, -2, 0));
        original->setTexCoord(0, Vec2(0.125f, 0.25f));
        // The original is moved, edited and scaled first, to tell apart what a clone takes over
        // (vertices and texture coordinates as they are now) from what it starts anew (scale and
        // moved flag).
        original->scaleTo(1.5f);

        std::unique_ptr<BaseSurface> copy(original->clone());
        EXPECT_EQ(copy->getType(), original->getType());
        EXPECT_EQ(copy->getSource(), &image);
        // Two surfaces now show the image, and the count must say so.
        EXPECT_EQ(image.referenceCount, 2);
        EXPECT_TRUE(sameVertices(copy->getVertices(), original->getVertices()));
        EXPECT_TRUE(sameTexCoords(copy->getTexCoords(), original->getTexCoords()));
        // The copied vertices are already enlarged by 1.5, and that size becomes the copy's scale
        // one; scaling the copy to 1 does not shrink it to the original's first size.
        EXPECT_EQ(copy->getScale(), 1.0f);
        EXPECT_FALSE(copy->getMoved());
        EXPECT_NE(copy->getDefaultSource(), original->getDefaultSource());

        // The surfaces never release what they show.
        copy.reset();
        original.reset();
        // Whoever drops a surface has to give back its reference separately; the destructors leave
        // the count at 2.
        EXPECT_EQ(image.referenceCount, 2);
    }
}

TEST_F(BaseSurfaceTest, CloneOfACheckerboardSurfaceShowsItsOwnCheckerboard) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<BaseSurface> original(kind.make());
        mapOntoCheckerboard(*original);
        std::unique_ptr<BaseSurface> copy(original->clone());
        // A default source is not shared the way a real one is: the clone points at its own, and
        // both counts stay at 1.
        EXPECT_EQ(copy->getSource(), copy->getDefaultSource());
        EXPECT_NE(copy->getSource(), original->getDefaultSource());
        EXPECT_EQ(original->getDefaultSource()->referenceCount, 1);
        EXPECT_EQ(copy->getDefaultSource()->referenceCount, 1);

        // The copy must not lean on anything inside the original.
        original.reset();
        // Cleared after the original is gone, so any squares found below were drawn by the copy
        // alone, with the texture coordinates and checkerboard it holds itself.
        clearTo(blue);
        copy->draw();
        expectCheckerboardShown();
    }
}

} // namespace
