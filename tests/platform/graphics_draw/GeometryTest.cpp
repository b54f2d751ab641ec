// ofRectangle, ofPolyline and ofColor: pure value types, no GL context.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofColor.h"
#include "ofPolyline.h"
#include "ofRectangle.h"

namespace {

// A point and the expected answer of an inside test, used for both the rectangle and the square
// polyline, whose edge rules differ.
struct PointCase {
    std::string name;
    float x;
    float y;
    bool inside;
};

TEST(ofRectangle, InsideIsStrict) {
    const ofRectangle rectangle(10.0f, 20.0f, 30.0f, 40.0f); // x 10..40, y 20..60
    const std::vector<PointCase> cases = {
        {"centre", 25.0f, 40.0f, true},
        {"just inside the top-left corner", 10.001f, 20.001f, true},
        {"just inside the bottom-right corner", 39.999f, 59.999f, true},
        {"on the left edge", 10.0f, 40.0f, false},
        {"on the right edge", 40.0f, 40.0f, false},
        {"on the top edge", 25.0f, 20.0f, false},
        {"on the bottom edge", 25.0f, 60.0f, false},
        {"on a corner", 40.0f, 60.0f, false},
        {"left of it", 5.0f, 40.0f, false},
        {"below it", 25.0f, 61.0f, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both overloads must agree. Strict means 10 < x < 40 and 20 < y < 60, so a point exactly
        // on an edge or corner is outside.
        EXPECT_EQ(rectangle.inside(c.x, c.y), c.inside);
        EXPECT_EQ(rectangle.inside(glm::vec3(c.x, c.y, 99.0f)), c.inside) << "z must be ignored";
    }
}

TEST(ofRectangle, InsideHandlesNegativeAndZeroSizes) {
    // A negative size extends to the left and up from the position: 40 - 30 = 10 and 60 - 40 = 20.
    // The minimum and maximum must come out in order before the strict comparison, or no point
    // would ever be inside.
    const ofRectangle flipped(40.0f, 60.0f, -30.0f, -40.0f); // the same area as (10, 20, 30, 40)
    EXPECT_TRUE(flipped.inside(25.0f, 40.0f));
    EXPECT_FALSE(flipped.inside(10.0f, 40.0f));
    EXPECT_FLOAT_EQ(flipped.getMinX(), 10.0f);
    EXPECT_FLOAT_EQ(flipped.getMaxY(), 60.0f);
    // With zero width the left and right edges are both at 0, and no x lies strictly between them,
    // not even one on the line.
    const ofRectangle flat(0.0f, 0.0f, 0.0f, 10.0f);
    EXPECT_FALSE(flat.inside(0.0f, 5.0f));
}

TEST(ofRectangle, TwoCornerConstructorOrdersTheCorners) {
    // The order the quad surface's bounding box hands its corners in.
    const ofRectangle box(glm::vec3(-20.0f, 40.0f, 0.0f), glm::vec3(-50.0f, 10.0f, 0.0f));
    // The first corner is the larger one on both axes. The smaller values become the position, and
    // the sizes are positive: -20 - (-50) = 30 and 40 - 10 = 30.
    EXPECT_FLOAT_EQ(box.x, -50.0f);
    EXPECT_FLOAT_EQ(box.y, 10.0f);
    EXPECT_FLOAT_EQ(box.width, 30.0f);
    EXPECT_FLOAT_EQ(box.height, 30.0f);
}

TEST(ofRectangle, CentreRoundTripsThroughSetFromCenter) {
    ofRectangle handle(0.0f, 0.0f, 20.0f, 20.0f);
    // The position is the centre less half the size: 300 - 10 = 290 and 100 - 10 = 90. getCenter
    // adds the half back and reports z as 0.
    handle.setFromCenter(300.0f, 100.0f, 20.0f, 20.0f);
    EXPECT_EQ(handle, ofRectangle(290.0f, 90.0f, 20.0f, 20.0f));
    EXPECT_EQ(handle.getCenter(), glm::vec3(300.0f, 100.0f, 0.0f));
    handle.setFromCenter(glm::vec3(5.0f, 7.0f, 3.0f), 4.0f, 6.0f);
    EXPECT_EQ(handle, ofRectangle(3.0f, 4.0f, 4.0f, 6.0f));
}

TEST(ofRectangle, StandardizeKeepsTheArea) {
    ofRectangle rectangle(40.0f, 60.0f, -30.0f, -40.0f);
    // Moves the position to the smaller corner and makes both sizes positive, so the covered area
    // is unchanged.
    rectangle.standardize();
    EXPECT_EQ(rectangle, ofRectangle(10.0f, 20.0f, 30.0f, 40.0f));
}

// The closed flag matters for the perimeter and for drawing, while inside gives an answer for open
// lines too.
ofPolyline polygon(const std::vector<glm::vec3>& points, bool closed = true) {
    ofPolyline line(points);
    if (closed) line.close();
    return line;
}

TEST(ofPolyline, InsideSquareWithItsBoundaryRule) {
    const ofPolyline square = polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    // The crossing test's half-open rule: the edges at the smaller x and y are
    // inside, those at the larger x and y outside.
    const std::vector<PointCase> cases = {
        {"centre", 5.0f, 5.0f, true},
        {"outside to the left", -1.0f, 5.0f, false},
        {"outside below", 5.0f, 11.0f, false},
        {"on the left edge", 0.0f, 5.0f, true},
        {"on the top edge", 5.0f, 0.0f, true},
        {"on the right edge", 10.0f, 5.0f, false},
        {"on the bottom edge", 5.0f, 10.0f, false},
        {"on the top-left vertex", 0.0f, 0.0f, true},
        {"on the bottom-right vertex", 10.0f, 10.0f, false},
        {"on the top-right vertex", 10.0f, 0.0f, false},
        {"level with a vertex, outside", -5.0f, 0.0f, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With the half-open rule, two squares that share an edge never both claim a point on it:
        // x 0 belongs to this square and x 10 to its neighbour.
        EXPECT_EQ(square.inside(c.x, c.y), c.inside);
        EXPECT_EQ(square.inside(glm::vec3(c.x, c.y, 3.0f)), c.inside);
    }
}

TEST(ofPolyline, InsideSelfIntersectingShapesByEvenOdd) {
    // A five-pointed star drawn in one stroke: its centre pentagon is covered
    // twice and so is outside by the even-odd rule; the points are inside.
    const ofPolyline star = polygon({{50, 0, 0}, {79, 90, 0}, {2, 35, 0}, {98, 35, 0}, {21, 90, 0}});
    // A bow tie: two triangles meeting at (50, 50).
    const ofPolyline bowTie = polygon({{0, 0, 0}, {100, 100, 0}, {100, 0, 0}, {0, 100, 0}});
    // The cases point at the two local polylines above, which must outlive the vector.
    struct Case {
        std::string name;
        const ofPolyline* shape;
        float x;
        float y;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"star centre (covered twice)", &star, 50.0f, 50.0f, false},
        {"star top point", &star, 50.0f, 15.0f, true},
        {"star left point", &star, 12.0f, 38.0f, true},
        {"star beside its top point", &star, 30.0f, 15.0f, false},
        {"bow tie left lobe", &bowTie, 10.0f, 50.0f, true},
        {"bow tie right lobe", &bowTie, 90.0f, 50.0f, true},
        {"bow tie above the crossing", &bowTie, 50.0f, 30.0f, false},
        {"bow tie below the crossing", &bowTie, 50.0f, 70.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting edges to the right of the point shows the rule. At the star's centre they are
        // crossed at about x 66 and 77, an even number, so it is outside. From (10, 50) the bow
        // tie's edges are crossed at 50, 50 and 100, an odd number, so it is inside.
        EXPECT_EQ(c.shape->inside(c.x, c.y), c.inside);
    }
}

TEST(ofPolyline, InsideTreatsAnOpenPolylineAsClosedAndNeedsThreeVertices) {
    const ofPolyline open = polygon({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, false);
    EXPECT_FALSE(open.isClosed());
    // The missing edge from (0, 10) to (0, 0) is taken as present. The slanted side is x + y = 10,
    // so (2, 2) is inside with 4 and (8, 8) is outside with 16.
    EXPECT_TRUE(open.inside(2.0f, 2.0f));
    EXPECT_FALSE(open.inside(8.0f, 8.0f));
    // Two vertices enclose no area, so even a point on the segment is outside. The empty polyline
    // must answer false as well, without reaching for a first vertex.
    EXPECT_FALSE(polygon({{0, 0, 0}, {10, 10, 0}}).inside(5.0f, 5.0f));
    EXPECT_FALSE(ofPolyline().inside(0.0f, 0.0f));
}

TEST(ofPolyline, PerimeterCountsTheClosingSegmentOnlyWhenClosed) {
    ofPolyline triangle;
    triangle.addVertex(0.0f, 0.0f);
    triangle.addVertex(3.0f, 0.0f);
    triangle.addVertex(glm::vec2(3.0f, 4.0f));
    // 3 + 4 = 7 while open. Closing adds the side from (3, 4) back to the origin, of length 5, for
    // 12.
    EXPECT_FLOAT_EQ(triangle.getPerimeter(), 7.0f);
    triangle.close();
    EXPECT_FLOAT_EQ(triangle.getPerimeter(), 12.0f);

    ofPolyline segment;
    segment.addVertex(glm::vec3(1.0f, 2.0f, 3.0f));
    // A single vertex has no segment, so the length is zero.
    EXPECT_FLOAT_EQ(segment.getPerimeter(), 0.0f);
    segment.addVertex(3.0f, 5.0f, 9.0f); // (2, 3, 6): length 7, z included
    EXPECT_FLOAT_EQ(segment.getPerimeter(), 7.0f);
}

TEST(ofPolyline, VerticesCanBeEditedTranslatedAndCleared) {
    ofPolyline line;
    line.addVertex(0.0f, 0.0f);
    line.addVertex(0.0f, 0.0f);
    // Writes through the returned reference. Both vertices start at the origin, so the length of
    // 50 (a 30-40-50 triangle) can only come from this edit, and the perimeter must be computed
    // from the current vertices.
    line.getVertices()[1] = glm::vec3(30.0f, 40.0f, 0.0f);
    EXPECT_FLOAT_EQ(line.getPerimeter(), 50.0f);
    line.translate(glm::vec3(5.0f, -5.0f, 0.0f));
    EXPECT_EQ(line[0], glm::vec3(5.0f, -5.0f, 0.0f));
    EXPECT_EQ(line[1], glm::vec3(35.0f, 35.0f, 0.0f));
    line.close();
    line.clear();
    EXPECT_EQ(line.size(), 0u);
    // Clearing also drops the closed flag, so a polyline that is filled again starts open.
    EXPECT_FALSE(line.isClosed());
}

TEST(ofColor, ConstructorsClampAndFillChannels) {
    EXPECT_EQ(ofColor(), ofColor(255, 255, 255, 255));
    EXPECT_EQ(ofColor(128), ofColor(128, 128, 128, 255));
    EXPECT_EQ(ofColor(128, 64), ofColor(128, 128, 128, 64));
    // Values out of range are clamped and do not wrap round: as plain bytes, 300 would become 44
    // and -5 would become 251.
    EXPECT_EQ(ofColor(300, -5, 20), ofColor(255, 0, 20, 255));
    // The alpha argument replaces the source colour's alpha of 4 and is clamped like the other
    // channels.
    EXPECT_EQ(ofColor(ofColor(1, 2, 3, 4), 999), ofColor(1, 2, 3, 255));
    ofColor color;
    color.set(10, 20, 30);
    EXPECT_EQ(color, ofColor(10, 20, 30, 255));
    // Comparison includes alpha, so a difference of one there makes the colours unequal.
    EXPECT_NE(color, ofColor(10, 20, 30, 254));
}

} // namespace
