// The quad surface: its default placement, the warped draw read back from the
// window (corners on the vertices, the picture in perspective), the plain
// draw, fullScreen, the warp's bounding box and lazy recomputation, hit tests,
// outlines, errors, the events each edit sends, and cloning.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "SurfaceTestSupport.h"
#include "ofGraphics.h"
#include "ofPolyline.h"
#include "ofRectangle.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceType.h"

namespace {

using namespace surfaces_test;
using ofx::velmora::QuadSurface;
using ofx::velmora::SurfaceType;

using QuadSurfaceTest = SurfaceTest;

// Exposes the warp's state, to see when it is recomputed.
class QuadProbe : public QuadSurface {
public:
    using QuadSurface::homography;
    using QuadSurface::meshCache;
};

// A convex quad, clockwise on screen from the top left, whose diagonals cross
// at about (441, 301), far from the midpoint (500, 350) of diagonal 0-2.
const std::vector<Vec3> warpedCorners = {Vec3(200, 100, 0), Vec3(700, 150, 0), Vec3(800, 600, 0), Vec3(100, 500, 0)};
// Vertex k shows texel k of the quadrant texture's corners: 0 red, 1 green,
// 2 white, 3 blue.
const std::vector<Vec2> uprightTexCoords = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
const glm::u8vec4 cornerColours[4] = {red, green, white, blue};

glm::vec2 xy(const Vec3& v) { return glm::vec2(v.x, v.y); }

// Where the diagonals 0-2 and 1-3 cross: a perspective map carries the centre
// of a rectangle there, whatever the rectangle's size.
glm::vec2 diagonalsCrossing(const std::vector<Vec3>& q) {
    // Solves p + t * r = s0 + u * s for t: the cross product of both sides with s removes u. For
    // warpedCorners r = (600, 500), s = (-600, 350) and s0 - p = (500, 50), so t = 205000 /
    // 510000, about 0.402, which gives about (441, 301). Parallel diagonals would make the divisor
    // 0, so q must be a convex quad in outline order.
    const glm::vec2 p = xy(q[0]), r = xy(q[2]) - xy(q[0]);
    const glm::vec2 s0 = xy(q[1]), s = xy(q[3]) - xy(q[1]);
    const auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    const float t = cross(s0 - p, s) / cross(r, s);
    return p + t * r;
}

// `step` pixels from `from` towards `to`, as whole window pixels.
glm::ivec2 towards(glm::vec2 from, glm::vec2 to, float step) {
    // A negative step walks away from the target on the same line, which is how points outside a
    // corner are found. The two points must differ, since a zero vector has no direction to
    // normalize. Flooring, unlike a bare cast, rounds coordinates below 0 downwards: -0.5 becomes
    // pixel -1, not 0.
    const glm::vec2 p = from + glm::normalize(to - from) * step;
    return glm::ivec2(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// Around `meeting`, the four quadrants of the picture must meet: a few pixels
// towards corner k shows corner k's colour.
void expectQuadrantsMeetAt(glm::vec2 meeting, const std::vector<Vec3>& q) {
    for (int k = 0; k < 4; ++k) {
        // Ten pixels keep the sample clear of the seam yet pin the meeting point closely: from
        // (441.2, 301.0) corner 0 is sampled at (433, 294). If the quadrants met at (500, 350)
        // instead, the sample towards corner 2 would still be red and the check would fail.
        const glm::ivec2 p = towards(meeting, xy(q[k]), 10.0f);
        EXPECT_TRUE(pixelIs(p.x, p.y, cornerColours[k])) << "towards corner " << k;
    }
}

// Just inside each corner the corner's colour, just outside the background.
void expectCornersOnVertices(const std::vector<Vec3>& q, const glm::u8vec4& background) {
    const glm::vec2 centre = diagonalsCrossing(q);
    for (int k = 0; k < 4; ++k) {
        // Corner 0 at (200, 100) is sampled at (206, 105) inside and (193, 94) outside. The
        // outside point lies on the extension of the diagonal, beyond the corner, so it shows
        // background only if the picture stops at the vertex.
        const glm::ivec2 inside = towards(xy(q[k]), centre, 8.0f);
        const glm::ivec2 outside = towards(xy(q[k]), centre, -8.0f);
        EXPECT_TRUE(pixelIs(inside.x, inside.y, cornerColours[k])) << "just inside corner " << k;
        EXPECT_TRUE(pixelIs(outside.x, outside.y, background)) << "just outside corner " << k;
    }
}

// The default corners run top left, bottom left, bottom right, top right, while the texture
// coordinates run (0, 0), (1, 0), (1, 1), (0, 1). Pairing them by index swaps the axes: window x
// drives texture v and window y drives texture u.
TEST_F(QuadSurfaceTest, NewQuadFillsTheWindowMirroredAboutTheDiagonalWithWarpingOff) {
    QuadSurface quad;
    EXPECT_TRUE(
        sameVertices(quad.getVertices(), {Vec3(0, 0, 0), Vec3(0, 768, 0), Vec3(1024, 768, 0), Vec3(1024, 0, 0)}));
    EXPECT_TRUE(sameTexCoords(quad.getTexCoords(), uprightTexCoords));
    EXPECT_EQ(quad.getMesh().getIndices(), (std::vector<ofIndexType>{0, 2, 3, 0, 1, 2}));
    EXPECT_FALSE(quad.getPerspectiveWarping());
    EXPECT_EQ(quad.getType(), SurfaceType::Quad);
    EXPECT_FALSE(quad.getMoved());
    EXPECT_EQ(quad.getSource(), quad.getDefaultSource());

    // Vertex 1 (bottom left) takes texture coordinate (1, 0): the top-right
    // texel shows at the bottom left.
    ofTexture texture = quadrantTexture();
    StandInSource source(&texture);
    quad.setSource(&source);
    quad.draw();
    // One sample near each corner fixes the orientation: (100, 700) has u = 700 / 768 and v = 100
    // / 1024, so it falls in the green quadrant, where an upright picture would show blue.
    EXPECT_TRUE(pixelIs(100, 100, red));
    EXPECT_TRUE(pixelIs(100, 700, green));
    EXPECT_TRUE(pixelIs(900, 100, blue));
    EXPECT_TRUE(pixelIs(900, 700, white));
}

TEST_F(QuadSurfaceTest, WarpPutsCornersOnVerticesAndTheCentreOnTheDiagonalsCrossing) {
    for (bool normalizedBefore : {false, true}) {
        SCOPED_TRACE(normalizedBefore ? "normalized coordinates on before" : "normalized coordinates off before");
        QuadSurface quad;
        ofTexture texture = quadrantTexture();
        StandInSource source(&texture);
        quad.setSource(&source);
        quad.setVertices(warpedCorners);
        quad.setTexCoords(uprightTexCoords);
        quad.setPerspectiveWarping(true);
        // The second pass would otherwise draw over the first one's picture, and the samples
        // outside the corners need a known background.
        clearTo(black);
        if (normalizedBefore) ofEnableNormalizedTexCoords();
        quad.draw();
        EXPECT_EQ(ofGetUsingNormalizedTexCoords(), normalizedBefore);
        ofDisableNormalizedTexCoords();

        expectCornersOnVertices(warpedCorners, black);
        expectQuadrantsMeetAt(diagonalsCrossing(warpedCorners), warpedCorners);
    }
}

// Same corners and picture as in the warped test, but the centre must now land at ((200 + 800) /
// 2, (100 + 600) / 2) = (500, 350). The two meeting points are about 77 pixels apart, so neither
// drawing path can pass for the other.
TEST_F(QuadSurfaceTest, WithoutWarpingThePlainTrianglesMeetOnTheMidpointOfTheirDiagonal) {
    QuadSurface quad;
    ofTexture texture = quadrantTexture();
    StandInSource source(&texture);
    quad.setSource(&source);
    quad.setVertices(warpedCorners);
    quad.setTexCoords(uprightTexCoords);
    clearTo(black);
    // Set through OpenGL directly, past the openFrameworks style. Multiplied by this red, the
    // white quadrant would come out red and fail the corner checks.
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f); // the plain path draws in white whatever the colour
    quad.draw();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    expectCornersOnVertices(warpedCorners, black);
    // Each triangle is mapped affinely: texture coordinate (0.5, 0.5) is
    // halfway along the shared edge 0-2.
    expectQuadrantsMeetAt(glm::vec2(500, 350), warpedCorners);
}

TEST_F(QuadSurfaceTest, DrawLeavesModelviewMatrixAndStyleColourAsFound) {
    for (bool warping : {false, true}) {
        SCOPED_TRACE(warping ? "warped" : "plain");
        QuadSurface quad;
        ofTexture texture = quadrantTexture();
        StandInSource source(&texture);
        quad.setSource(&source);
        quad.setVertices(warpedCorners);
        quad.setPerspectiveWarping(warping);
        // A colour other than white, because the plain path draws in white: with a white style
        // colour a missing restore would go unseen.
        ofSetColor(10, 20, 30);
        float before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        quad.draw();
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        // Compared exactly: a saved and restored matrix comes back bit for bit, while one undone
        // by multiplying with an inverse could differ by rounding.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << "modelview element " << i;
        float colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_NEAR(colour[0], 10 / 255.0f, 1e-3);
        EXPECT_NEAR(colour[1], 20 / 255.0f, 1e-3);
        EXPECT_NEAR(colour[2], 30 / 255.0f, 1e-3);
        ofSetColor(255);
    }
}

TEST_F(QuadSurfaceTest, FullScreenCoversTheWindowUprightAndNotifiesOnce) {
    QuadSurface quad;
    ofTexture texture = quadrantTexture();
    StandInSource source(&texture);
    quad.setSource(&source);
    quad.setVertices(warpedCorners);
    quad.setTexCoords(uprightTexCoords);
    // Attached after the corners and coordinates are set, so that the totals below count
    // fullScreen alone.
    EventCounter events(quad);

    quad.fullScreen();
    const std::vector<Vec3> window = {Vec3(0, 0, 0), Vec3(1024, 0, 0), Vec3(1024, 768, 0), Vec3(0, 768, 0)};
    // fullScreen lists the corners as top left, top right, bottom right, bottom left, the order
    // that pairs with the upright coordinates. A new quad also covers the window but runs down the
    // left side first, which mirrors its picture.
    EXPECT_TRUE(sameVertices(quad.getVertices(), window));
    EXPECT_TRUE(sameTexCoords(quad.getTexCoords(), uprightTexCoords));
    EXPECT_TRUE(quad.getMoved());
    EXPECT_EQ(events.verticesEvents, 1);
    EXPECT_EQ(events.vertexEvents, 0);
    EXPECT_TRUE(sameVertices(events.lastVertices, window));
    EXPECT_EQ(events.lastSender, &quad);

    // On a rectangle both paths must give the same picture. The samples sit on the third pixel
    // from each border, so a draw that falls further short of the window's edges fails too.
    for (bool warping : {false, true}) {
        SCOPED_TRACE(warping ? "warped" : "plain");
        quad.setPerspectiveWarping(warping);
        clearTo(black);
        quad.draw();
        EXPECT_TRUE(pixelIs(2, 2, red));
        EXPECT_TRUE(pixelIs(1021, 2, green));
        EXPECT_TRUE(pixelIs(2, 765, blue));
        EXPECT_TRUE(pixelIs(1021, 765, white));
    }
}

TEST_F(QuadSurfaceTest, MeshBoundingBoxSearchesFromMinTenThousandAndMaxZero) {
    struct Row {
        const char* name;
        std::vector<Vec3> corners;
        ofRectangle expected;
    };
    // The minimum search starts from 10000 and the maximum search from 0. For x from -50 to -20
    // the maximum stays 0 and the width is 0 - (-50) = 50; for x from 10100 to 10300 the minimum
    // stays 10000 and the width is 10300 - 10000 = 300.
    const Row rows[] = {
        {"left of the origin: the right edge stays at 0",
         {Vec3(-50, 10, 0), Vec3(-20, 10, 0), Vec3(-20, 40, 0), Vec3(-50, 40, 0)},
         ofRectangle(-50, 10, 50, 30)},
        {"beyond 10000: the left edge stays at 10000",
         {Vec3(10100, 10, 0), Vec3(10300, 10, 0), Vec3(10300, 40, 0), Vec3(10100, 40, 0)},
         ofRectangle(10000, 10, 300, 30)},
        {"inside the window", warpedCorners, ofRectangle(100, 100, 700, 500)},
        {"default placement",
         {Vec3(0, 0, 0), Vec3(0, 768, 0), Vec3(1024, 768, 0), Vec3(1024, 0, 0)},
         ofRectangle(0, 0, 1024, 768)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuadSurface quad;
        quad.setVertices(row.corners);
        const ofRectangle box = quad.getMeshBoundingBox();
        EXPECT_EQ(box.x, row.expected.x);
        EXPECT_EQ(box.y, row.expected.y);
        EXPECT_EQ(box.width, row.expected.width);
        EXPECT_EQ(box.height, row.expected.height);
    }
}

// The test spoils the matrix on purpose and watches whether a draw repairs it: a picture means the
// matrix was recomputed, an empty window means the stored one was used.
TEST_F(QuadSurfaceTest, WarpIsRecomputedOnlyInTheFirstDrawAfterACornerChanged) {
    QuadProbe quad;
    ofTexture texture = quadrantTexture();
    StandInSource source(&texture);
    quad.setSource(&source);
    quad.setVertices(warpedCorners);
    quad.setTexCoords(uprightTexCoords);
    quad.setPerspectiveWarping(true);
    const glm::vec2 centre = diagonalsCrossing(warpedCorners);

    // Clears first, so that a picture left by the previous draw cannot count. The sampled pixel is
    // where the four quadrants meet and may take any of their colours; black means nothing was
    // drawn. An edit added below must keep this pixel inside the quad.
    const auto drawShowsPicture = [&] {
        clearTo(black);
        quad.draw();
        return !pixelIs(static_cast<int>(centre.x), static_cast<int>(centre.y), black);
    };
    const auto spoilMatrix = [&] {
        for (float& element : quad.homography) element = 0.0f; // collapses everything: nothing drawn
    };

    ASSERT_TRUE(drawShowsPicture()) << "first draw after the corners were set";
    EXPECT_TRUE(sameVertices(Vec3::fromOf(quad.meshCache.getVertices()), warpedCorners));

    spoilMatrix();
    EXPECT_FALSE(drawShowsPicture()) << "no corner changed: the stale matrix is used";
    quad.setTexCoord(0, Vec2(0.25f, 0.25f));
    EXPECT_FALSE(drawShowsPicture()) << "texture coordinates do not enter the matrix";
    quad.setPerspectiveWarping(false);
    quad.setPerspectiveWarping(true);
    EXPECT_FALSE(drawShowsPicture()) << "toggling warping recomputes nothing by itself";

    struct Row {
        const char* name;
        std::function<void()> edit;
    };
    // The edits run one after another on the same quad, so each starts from the shape the previous
    // one left. The last one uses no setter of the surface, so noticing a change cannot rest on
    // the setters alone.
    const Row edits[] = {
        {"setVertex", [&] { quad.setVertex(2, Vec3(780, 620, 0)); }},
        {"moveBy", [&] { quad.moveBy(Vec3(-5, 3, 0)); }},
        {"scaleTo", [&] { quad.scaleTo(0.9f); }},
        {"editing the mesh in place", [&] { quad.getMesh().setVertex(3, glm::vec3(110, 490, 0)); }},
    };
    for (const Row& row : edits) {
        SCOPED_TRACE(row.name);
        spoilMatrix();
        row.edit();
        EXPECT_TRUE(drawShowsPicture());
        EXPECT_TRUE(sameVertices(Vec3::fromOf(quad.meshCache.getVertices()), quad.getVertices()));
        // Spoiled again with no edit in between: the picture must stay away, which shows that the
        // previous draw had taken note of the new corners.
        spoilMatrix();
        EXPECT_FALSE(drawShowsPicture()) << "recomputed in the first draw only";
    }
}

TEST_F(QuadSurfaceTest, ScaleToRejectsZeroAndNonFiniteScalesOnTheQuad) {
    const float rejected[] = {0.0f, 0.0009f, -0.0005f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity()};
    for (float scale : rejected) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        QuadSurface quad;
        quad.setVertices(warpedCorners);
        quad.scaleTo(2.0f);
        const std::vector<Vec3> before = quad.getVertices();
        EventCounter events(quad);
        quad.scaleTo(scale);
        EXPECT_TRUE(sameVertices(quad.getVertices(), before));
        EXPECT_EQ(quad.getScale(), 2.0f);
        EXPECT_EQ(events.total(), 0);
        // scaleTo sets the total scale, not a further factor, so going from 2 to 1 must bring back
        // the first corners. Had the refused value been stored or applied, this step would not
        // return to them. The tolerance covers float rounding.
        quad.scaleTo(1.0f);
        for (std::size_t i = 0; i < warpedCorners.size(); ++i) {
            EXPECT_NEAR(quad.getVertices()[i].x, warpedCorners[i].x, 1e-3) << "vertex " << i;
            EXPECT_NEAR(quad.getVertices()[i].y, warpedCorners[i].y, 1e-3) << "vertex " << i;
        }
    }
}

TEST_F(QuadSurfaceTest, HitTestIsTheOutlineOfTheFourCornersWithOrWithoutWarping) {
    struct Row {
        const char* name;
        Vec2 point;
        bool inside;
    };
    // At x = 650 the top edge from (200, 100) to (700, 150) lies at y = 145, between the probes at
    // 160 and 140. At y = 150 the left edge lies at x = 187.5, right of the probe at 150. At y =
    // 200 the right edge lies at about x = 711, so 780 is outside although the bounding box
    // reaches 800.
    const Row rows[] = {
        {"centre", Vec2(450, 350), true},
        {"near corner 1, below the top edge", Vec2(650, 160), true},
        {"above the slanted top edge", Vec2(650, 140), false},
        {"left of the slanted left edge", Vec2(150, 150), false},
        {"inside the bounding box, outside the quad", Vec2(780, 200), false},
        {"far away", Vec2(2000, -30), false},
    };
    for (bool warping : {false, true}) {
        QuadSurface quad;
        quad.setVertices(warpedCorners);
        quad.setPerspectiveWarping(warping);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (warping ? ", warped" : ", plain"));
            EXPECT_EQ(quad.hitTest(row.point), row.inside);
        }
    }
}

TEST_F(QuadSurfaceTest, OutlinesFollowVertexAndTexCoordOrderInWindowAndTexturePixels) {
    QuadSurface quad;
    std::vector<Vec3> corners = warpedCorners;
    corners[2].z = 7.0f; // outlines are flat
    quad.setVertices(corners);
    quad.setTexCoords({Vec2(0.25f, 0.5f), Vec2(0.75f, 0.5f), Vec2(0.75f, 1.0f), Vec2(0.25f, 0.0f)});

    const ofPolyline hitArea = quad.getHitArea();
    EXPECT_TRUE(hitArea.isClosed());
    EXPECT_TRUE(sameOutline(hitArea.getVertices(), {glm::vec3(200, 100, 0), glm::vec3(700, 150, 0),
                                                    glm::vec3(800, 600, 0), glm::vec3(100, 500, 0)}));

    ofPixels pixels;
    // Width and height differ, so a mix-up of the two would show. Each coordinate is multiplied by
    // the texture's size: (0.25, 0.5) becomes (0.25 * 400, 0.5 * 300) = (100, 150). The pixel
    // values play no part.
    pixels.allocate(400, 300, 4);
    pixels.set(200);
    ofTexture texture;
    texture.allocate(pixels);
    StandInSource source(&texture);
    quad.setSource(&source);
    const ofPolyline textureArea = quad.getTextureHitArea();
    EXPECT_TRUE(textureArea.isClosed());
    EXPECT_TRUE(sameOutline(textureArea.getVertices(), {glm::vec3(100, 150, 0), glm::vec3(300, 150, 0),
                                                        glm::vec3(300, 300, 0), glm::vec3(100, 0, 0)}));
}

TEST_F(QuadSurfaceTest, TextureHitAreaIsEmptyWithoutAnAllocatedSourceTexture) {
    ofTexture unallocated;
    struct Row {
        const char* name;
        ofTexture* texture;
    };
    for (const Row& row : {Row{"null texture", nullptr}, Row{"unallocated texture", &unallocated}}) {
        SCOPED_TRACE(row.name);
        QuadSurface quad;
        // A source can be set and still have no usable texture: the pointer is null, or nothing
        // was allocated. Both must end in an empty outline and a draw that leaves the window
        // alone.
        StandInSource source(row.texture);
        quad.setSource(&source);
        const ofPolyline area = quad.getTextureHitArea();
        EXPECT_EQ(area.size(), 0u);
        EXPECT_FALSE(area.inside(0.5f, 0.5f));
        clearTo(blue);
        quad.draw();
        EXPECT_TRUE(pixelIs(512, 384, blue)) << "nothing drawn either";
    }
}

TEST_F(QuadSurfaceTest, BadIndexesAndCountsReportExactlyAndChangeNothing) {
    struct Row {
        const char* name;
        std::function<void(QuadSurface&)> action;
        std::string output;
        std::string thrown;
    };
    // The refusals differ: the indexed setters print a notice and return, the list setters throw
    // without printing, getVertex prints and throws, and getTexCoord only throws. Indexes 4 and -1
    // are the nearest bad values on either side of the range 0 to 3.
    const Row rows[] = {
        {"setVertex 4", [](QuadSurface& q) { q.setVertex(4, Vec3(1, 1, 0)); }, vertexNotice(4), "(nothing thrown)"},
        {"setVertex -1", [](QuadSurface& q) { q.setVertex(-1, Vec3(1, 1, 0)); }, vertexNotice(-1), "(nothing thrown)"},
        {"setTexCoord 4", [](QuadSurface& q) { q.setTexCoord(4, Vec2(1, 1)); }, texCoordNotice(4), "(nothing thrown)"},
        {"setTexCoord -1", [](QuadSurface& q) { q.setTexCoord(-1, Vec2(1, 1)); }, texCoordNotice(-1),
         "(nothing thrown)"},
        {"setVertices with 3",
         [](QuadSurface& q) {
             q.setVertices({Vec3(), Vec3(), Vec3()});
         },
         "", "Wrong number of vertices"},
        {"setVertices with 5", [](QuadSurface& q) { q.setVertices(std::vector<Vec3>(5)); }, "",
         "Wrong number of vertices"},
        {"setTexCoords with 3",
         [](QuadSurface& q) {
             q.setTexCoords({Vec2(), Vec2(), Vec2()});
         },
         "", "Wrong number of texture coordinates"},
        {"getVertex 4", [](QuadSurface& q) { q.getVertex(4); }, vertexNotice(4), "Vertex index out of bounds."},
        {"getVertex -1", [](QuadSurface& q) { q.getVertex(-1); }, vertexNotice(-1), "Vertex index out of bounds."},
        {"getTexCoord 4", [](QuadSurface& q) { q.getTexCoord(4); }, "", "Texture coordinate index out of bounds."},
        {"getTexCoord -1", [](QuadSurface& q) { q.getTexCoord(-1); }, "", "Texture coordinate index out of bounds."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuadSurface quad;
        quad.setVertices(warpedCorners);
        EventCounter events(quad);
        std::string thrown;
        // The exception is caught inside the capture, so both texts are collected when an action
        // prints and throws, as getVertex does.
        const std::string output = captureStdout([&] { thrown = exceptionText([&] { row.action(quad); }); });
        EXPECT_EQ(output, row.output);
        EXPECT_EQ(thrown, row.thrown);
        EXPECT_TRUE(sameVertices(quad.getVertices(), warpedCorners));
        EXPECT_TRUE(sameTexCoords(quad.getTexCoords(), uprightTexCoords));
        EXPECT_EQ(events.total(), 0);
    }

    QuadSurface quad;
    quad.setVertices(warpedCorners);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(quad.getVertex(i) == warpedCorners[static_cast<std::size_t>(i)]) << "vertex " << i;
        EXPECT_TRUE(quad.getTexCoord(i) == uprightTexCoords[static_cast<std::size_t>(i)]) << "coordinate " << i;
    }
}

TEST_F(QuadSurfaceTest, EachEditSendsItsOwnEventsOnce) {
    struct Row {
        const char* name;
        std::function<void(QuadSurface&)> edit;
        int vertexEvents;
        int verticesEvents;
    };
    BaseSource other;
    // An edit of one vertex sends only the indexed event, and an edit of several corners only the
    // list event. Changes of texture coordinates, source or warping send neither, so a geometry
    // listener does not learn of them.
    const Row rows[] = {
        {"setVertex", [](QuadSurface& q) { q.setVertex(2, Vec3(5, 6, 0)); }, 1, 0},
        {"setVertices", [](QuadSurface& q) { q.setVertices(warpedCorners); }, 0, 1},
        {"moveBy", [](QuadSurface& q) { q.moveBy(Vec3(5, 5, 0)); }, 0, 1},
        {"fullScreen", [](QuadSurface& q) { q.fullScreen(); }, 0, 1},
        {"scaleTo 2", [](QuadSurface& q) { q.scaleTo(2.0f); }, 0, 1},
        {"scaleTo 0 (refused)", [](QuadSurface& q) { q.scaleTo(0.0f); }, 0, 0},
        {"setTexCoord", [](QuadSurface& q) { q.setTexCoord(1, Vec2(0.5f, 0.5f)); }, 0, 0},
        {"setTexCoords", [](QuadSurface& q) { q.setTexCoords(uprightTexCoords); }, 0, 0},
        {"setPerspectiveWarping", [](QuadSurface& q) { q.setPerspectiveWarping(true); }, 0, 0},
        {"setup", [](QuadSurface& q) { q.setup(); }, 0, 0},
        {"setSource", [&](QuadSurface& q) { q.setSource(&other); }, 0, 0},
        {"calculateHomography", [](QuadSurface& q) { q.calculateHomography(); }, 0, 0},
        {"warped draw",
         [](QuadSurface& q) {
             q.setPerspectiveWarping(true);
             q.draw();
         },
         0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuadSurface quad;
        EventCounter events(quad);
        row.edit(quad);
        EXPECT_EQ(events.vertexEvents, row.vertexEvents);
        EXPECT_EQ(events.verticesEvents, row.verticesEvents);
        if (row.vertexEvents == 1) {
            EXPECT_EQ(events.lastIndex, 2);
        }
        if (row.verticesEvents == 1) {
            // Compared with the quad after the edit, so the event must carry the new corners, not
            // the old ones.
            EXPECT_TRUE(sameVertices(events.lastVertices, quad.getVertices()));
        }
        if (events.total() > 0) {
            EXPECT_EQ(events.lastSender, &quad);
        }
    }
}

TEST_F(QuadSurfaceTest, NineArgumentSetupRebuildsMeshAndWarpWithoutCountingTheSource) {
    QuadProbe quad;
    ofTexture texture = quadrantTexture();
    StandInSource source(&texture);
    // Attached before the setup, so the zero total below shows that rebuilding the mesh sends no
    // event, though all four corners changed.
    EventCounter events(quad);
    quad.setup(warpedCorners[0], warpedCorners[1], warpedCorners[2], warpedCorners[3], uprightTexCoords[0],
               uprightTexCoords[1], uprightTexCoords[2], uprightTexCoords[3], &source);
    EXPECT_EQ(quad.getSource(), &source);
    EXPECT_EQ(source.referenceCount, 1);
    EXPECT_TRUE(sameVertices(quad.getVertices(), warpedCorners));
    EXPECT_TRUE(sameTexCoords(quad.getTexCoords(), uprightTexCoords));
    EXPECT_EQ(quad.getMesh().getIndices(), (std::vector<ofIndexType>{0, 2, 3, 0, 1, 2}));
    EXPECT_TRUE(sameVertices(Vec3::fromOf(quad.meshCache.getVertices()), warpedCorners));
    EXPECT_EQ(events.total(), 0);

    // The matrix is ready without a draw having to notice a change first.
    quad.setPerspectiveWarping(true);
    clearTo(black);
    quad.draw();
    expectCornersOnVertices(warpedCorners, black);
}

TEST_F(QuadSurfaceTest, CloneCopiesGeometryAndWarpingAndSharesARealSource) {
    ofTexture texture = quadrantTexture();
    StandInSource source(&texture);
    for (bool warping : {false, true}) {
        SCOPED_TRACE(warping ? "warping on" : "warping off");
        QuadSurface quad;
        quad.setSource(&source);
        // The source outlives each pass, so its count is set to a known value here; the clone must
        // add exactly one to it.
        source.referenceCount = 1;
        quad.setVertices(warpedCorners);
        quad.setTexCoords({Vec2(0.1f, 0.2f), Vec2(0.9f, 0.2f), Vec2(0.8f, 0.7f), Vec2(0.2f, 0.9f)});
        quad.setPerspectiveWarping(warping);
        // The copy takes the scaled corners but starts again at scale 1: what is 1.5 times the
        // size for the original is the full size for the copy. The moved mark is not carried over
        // either.
        quad.scaleTo(1.5f);
        quad.setMoved(true);

        std::unique_ptr<BaseSurface> copy(quad.clone());
        ASSERT_EQ(copy->getType(), SurfaceType::Quad);
        EXPECT_TRUE(sameVertices(copy->getVertices(), quad.getVertices()));
        EXPECT_TRUE(sameTexCoords(copy->getTexCoords(), quad.getTexCoords()));
        EXPECT_EQ(static_cast<QuadSurface&>(*copy).getPerspectiveWarping(), warping);
        EXPECT_EQ(copy->getSource(), &source);
        EXPECT_EQ(source.referenceCount, 2);
        EXPECT_EQ(copy->getScale(), 1.0f);
        EXPECT_FALSE(copy->getMoved());
    }
}

TEST_F(QuadSurfaceTest, CloneOfACheckerboardQuadKeepsACheckerboardOfItsOwn) {
    std::unique_ptr<QuadSurface> quad(new QuadSurface());
    BaseSource* originalDefault = quad->getDefaultSource();
    std::unique_ptr<BaseSurface> copy(quad->clone());
    // A real source is shared and counted up, but the default checkerboard belongs to its surface.
    // The copy must point to its own one, or it would be left with a dead pointer once the
    // original goes.
    EXPECT_EQ(copy->getSource(), copy->getDefaultSource());
    EXPECT_NE(copy->getSource(), originalDefault);
    EXPECT_EQ(originalDefault->referenceCount, 1);
    EXPECT_EQ(copy->getSource()->referenceCount, 1);

    // The copy must not depend on the original in any way.
    captureStdout([&] { quad.reset(); });
    clearTo(blue);
    copy->draw();
    // Window (x, y) shows checkerboard pixel (500 y / 768, 500 x / 1024).
    EXPECT_TRUE(pixelIs(5, 5, white));
    // (5, 5) falls on checkerboard pixel (3.3, 2.4), (5, 22) on (14.3, 2.4) and (25, 22) on (14.3,
    // 12.2). Crossing a tile border in one direction changes the colour, and crossing one in the
    // other direction changes it back.
    EXPECT_TRUE(pixelIs(5, 22, black));
    EXPECT_TRUE(pixelIs(25, 22, white));
}

TEST_F(QuadSurfaceTest, DestroyingAQuadWritesItsLine) {
    // The wording matters beyond this test: the manager's preset-erasing test searches the output
    // for this line to tell whether a quad was deleted.
    QuadSurface* quad = new QuadSurface();
    EXPECT_EQ(captureStdout([&] { delete quad; }), "QuadSurface destructor.\n");
}

} // namespace
