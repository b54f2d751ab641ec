// The hexagon: its default layout with the fan of triangles, the rim that
// outlines it (the centre is not part of it), and the part of the source it
// shows.

#include <cmath>
#include <string>
#include <vector>

#include "SurfaceTestSupport.h"
#include "ofPolyline.h"
#include "surfaces/HexagonSurface.h"
#include "surfaces/SurfaceType.h"

namespace {

using namespace surfaces_test;
using ofx::velmora::HexagonSurface;
using ofx::velmora::SurfaceType;

using HexagonSurfaceTest = SurfaceTest;

TEST_F(HexagonSurfaceTest, DefaultLayoutSpansTheWindowAsAFanAroundTheCentre) {
    ASSERT_EQ(ofGetWidth(), 1024);
    ASSERT_EQ(ofGetHeight(), 768);
    HexagonSurface surface;
    EXPECT_EQ(surface.getType(), 3);
    EXPECT_EQ(surface.getType(), SurfaceType::Hexagon);

    // The top and bottom corners stand at thirds of the width, about 341.3 and 682.7. The centre
    // is vertex 0, and the rim follows as 1 to 6, clockwise from the upper left.
    const float t = 1024.0f / 3.0f;
    EXPECT_TRUE(sameVertices(surface.getVertices(), {Vec3(512, 384, 0), Vec3(t, 0, 0), Vec3(t + t, 0, 0),
                                                     Vec3(1024, 384, 0), Vec3(t + t, 768, 0), Vec3(t, 768, 0),
                                                     Vec3(0, 384, 0)}));
    EXPECT_TRUE(sameTexCoords(surface.getTexCoords(),
                              {Vec2(0.5f, 0.5f), Vec2(0.33333334f, 0), Vec2(0.6666667f, 0), Vec2(1, 0.5f),
                               Vec2(0.6666667f, 1), Vec2(0.33333334f, 1), Vec2(0, 0.5f)}));
    // Each triangle joins the centre to two neighbouring rim points. The last one goes from 6 back
    // to 1, without which the fan would have a gap at the upper left.
    const std::vector<ofIndexType> fan = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1};
    EXPECT_EQ(surface.getMesh().getIndices(), fan);
}

TEST_F(HexagonSurfaceTest, SetupWithListsRebuildsTheFanWithoutEvents) {
    ofTexture texture = quadrantTexture();
    StandInSource image(&texture);
    HexagonSurface surface;
    // Attached before setup, so any notification raised while the lists are replaced would be
    // counted.
    EventCounter events(surface);
    std::vector<Vec3> vertices;
    std::vector<Vec2> texCoords;
    // Seven entries, the centre and six rim points. The values form no hexagon; they just differ
    // from each other, so a lost or reordered entry shows.
    for (int k = 0; k < 7; ++k) {
        vertices.push_back(Vec3(float(k), float(2 * k), 0));
        texCoords.push_back(Vec2(k / 7.0f, 1 - k / 7.0f));
    }
    surface.setup(vertices, texCoords, &image);
    EXPECT_TRUE(sameVertices(surface.getVertices(), vertices));
    EXPECT_TRUE(sameTexCoords(surface.getTexCoords(), texCoords));
    EXPECT_EQ(surface.getMesh().getNumIndices(), 18u) << "six triangles, not appended to the old ones";
    EXPECT_EQ(surface.getSource(), &image);
    EXPECT_EQ(image.referenceCount, 1);
    EXPECT_EQ(events.total(), 0);
}

TEST_F(HexagonSurfaceTest, OutlinesAreTheRimWithoutTheCentre) {
    HexagonSurface surface;
    const float t = 1024.0f / 3.0f;
    const std::vector<glm::vec3> rim = {{t, 0, 0},        {t + t, 0, 0}, {1024, 384, 0},
                                        {t + t, 768, 0}, {t, 768, 0},    {0, 384, 0}};
    ofPolyline area = surface.getHitArea();
    EXPECT_TRUE(area.isClosed());
    EXPECT_TRUE(sameOutline(area.getVertices(), rim));

    // Dragging the centre far off changes neither the outline nor the hit test.
    surface.setVertex(0, Vec3(2000, 2000, 0));
    area = surface.getHitArea();
    EXPECT_TRUE(sameOutline(area.getVertices(), rim));
    // Here the hit test goes by the rim and not by the triangles, so the old middle still counts
    // as inside and the dragged centre does not.
    EXPECT_TRUE(surface.hitTest(Vec2(512, 384)));
    EXPECT_FALSE(surface.hitTest(Vec2(2000, 2000)));

    ofTexture texture;
    texture.allocate(300, 600, GL_RGBA);
    StandInSource image(&texture);
    surface.setSource(&image);
    const ofPolyline textureArea = surface.getTextureHitArea();
    EXPECT_TRUE(textureArea.isClosed());
    // The products are computed from the same rounded thirds the default texture coordinates hold,
    // rather than written as 100 and 200, which they may miss by a rounding error.
    const float third = 0.33333334f * 300.0f, twoThirds = 0.6666667f * 300.0f;
    EXPECT_TRUE(sameOutline(textureArea.getVertices(), {{third, 0, 0},
                                                        {twoThirds, 0, 0},
                                                        {300, 300, 0},
                                                        {twoThirds, 600, 0},
                                                        {third, 600, 0},
                                                        {0, 300, 0}}));
}

TEST_F(HexagonSurfaceTest, HitTestIsTrueAtTheCentreAndFalseAtTheWindowCorners) {
    HexagonSurface surface;
    struct Row {
        const char* name;
        Vec2 point;
        bool inside;
    };
    // The upper left edge runs from (0, 384) to about (341, 0). At x = 100 it passes y = 271.5, so
    // (100, 100) lies outside it, although it is well within the hexagon's bounding box.
    const Row rows[] = {
        {"centre vertex", Vec2(512, 384), true},
        {"near the left rim point", Vec2(10, 384), true},
        {"middle of the top edge", Vec2(512, 2), true},
        {"top left corner", Vec2(1, 1), false},
        {"top right corner", Vec2(1022, 1), false},
        {"bottom left corner", Vec2(1, 766), false},
        {"bottom right corner", Vec2(1022, 766), false},
        {"outside the upper left edge", Vec2(100, 100), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(surface.hitTest(row.point), row.inside);
    }
}

TEST_F(HexagonSurfaceTest, FullScreenChangesNothingAndNotifiesNothing) {
    HexagonSurface surface;
    // The move takes the surface off its default layout, so a call that restored the default would
    // be noticed. The flag is then cleared by hand, so that setting it again would show.
    surface.moveBy(Vec3(-40, 12, 0));
    surface.setMoved(false);
    const std::vector<Vec3> before = surface.getVertices();
    EventCounter events(surface);
    surface.fullScreen();
    EXPECT_TRUE(sameVertices(surface.getVertices(), before));
    EXPECT_FALSE(surface.getMoved());
    EXPECT_EQ(events.total(), 0);
}

TEST_F(HexagonSurfaceTest, DefaultHexagonShowsTheMatchingHexagonOfTheCheckerboard) {
    HexagonSurface surface;
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    surface.draw();

    // The default layout maps window (x, y) to texture (x / w, y / h) in all six
    // triangles; probe pixels away from the rim and from square borders.
    int probed = 0, probedOutside = 0;
    // The steps give 45 by 45 probes. As they are not multiples of a square's size, the probes
    // fall on different spots within the squares.
    for (int py = 6; py < 768; py += 17) {
        for (int px = 6; px < 1024; px += 23) {
            bool inside = true, outside = true;
            // Tests four points around the pixel centre, 3 pixels away in x and y. The pixel
            // counts as inside if all four hit and as outside if none does; a mixed result means
            // it is near the rim, and it is skipped.
            for (const Vec2& d : {Vec2(-3, -3), Vec2(3, -3), Vec2(-3, 3), Vec2(3, 3)}) {
                const bool hit = surface.hitTest(Vec2(px + 0.5f + d.x, py + 0.5f + d.y));
                inside = inside && hit;
                outside = outside && !hit;
            }
            if (outside) {
                ++probedOutside;
                ASSERT_TRUE(pixelIs(px, py, blue)) << "outside the rim";
                continue;
            }
            if (!inside) continue;
            const float tx = (px + 0.5f) * 500.0f / 1024.0f, ty = (py + 0.5f) * 500.0f / 768.0f;
            const float fx = std::fmod(tx, 10.0f) / 10.0f, fy = std::fmod(ty, 10.0f) / 10.0f;
            // Drops the outer fifth on each side of a square, where filtering or rounding could
            // blend two colours.
            if (fx < 0.2f || fx > 0.8f || fy < 0.2f || fy > 0.8f) continue;
            const int column = int(tx / 10.0f), row = int(ty / 10.0f);
            ++probed;
            // Squares whose row and column are both even or both odd are white. Pixel (466, 380)
            // maps to texel (227.8, 247.7), which is column 22 and row 24, so white is expected.
            ASSERT_TRUE(pixelIs(px, py, (row % 2 == column % 2) ? white : black))
                << "square " << column << ", " << row;
        }
    }
    // Guards against a loop that skips nearly everything and passes without having checked much,
    // for instance if the hit test gave mixed answers all over.
    EXPECT_GT(probed, 300);
    EXPECT_GT(probedOutside, 100);
}

} // namespace
