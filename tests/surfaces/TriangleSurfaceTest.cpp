// The triangle: its default placement, its own setup and getters, the outline
// it hit-tests against, and its picture (also through a clone).

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SurfaceTestSupport.h"
#include "ofPolyline.h"
#include "surfaces/SurfaceType.h"
#include "surfaces/TriangleSurface.h"

namespace {

using namespace surfaces_test;
using ofx::velmora::SurfaceType;
using ofx::velmora::TriangleSurface;

using TriangleSurfaceTest = SurfaceTest;

TEST_F(TriangleSurfaceTest, DefaultPlacementFillsTheWindowFromTheTopCentre) {
    // The literal coordinates below hold only for a 1024 by 768 window, so a different size stops
    // the test here instead of failing each comparison.
    ASSERT_EQ(ofGetWidth(), 1024);
    ASSERT_EQ(ofGetHeight(), 768);
    TriangleSurface surface;
    // The raw number is pinned as well as the enumerator, so renumbering SurfaceType fails here
    // even though the named comparison would still pass.
    EXPECT_EQ(surface.getType(), 0);
    EXPECT_EQ(surface.getType(), SurfaceType::Triangle);
    // Vertices run apex, bottom left, bottom right, with the apex at 1024 / 2 = 512. The texture
    // coordinates follow the same order, so the apex takes u = 0.5.
    EXPECT_TRUE(sameVertices(surface.getVertices(), {Vec3(512, 0, 0), Vec3(0, 768, 0), Vec3(1024, 768, 0)}));
    EXPECT_TRUE(sameTexCoords(surface.getTexCoords(), {Vec2(0.5f, 0), Vec2(0, 1), Vec2(1, 1)}));
    EXPECT_FALSE(surface.getMesh().hasIndices()) << "three vertices in triangle mode need no indices";
    EXPECT_EQ(surface.getVertex(0), Vec2(512, 0));
    EXPECT_EQ(surface.getVertex(2), Vec2(1024, 768));
    EXPECT_EQ(surface.getTexCoord(1), Vec2(0, 1));
}

TEST_F(TriangleSurfaceTest, SetupWithPointsReplacesMeshAndSourceWithoutEventsOrCounting) {
    ofTexture texture = quadrantTexture();
    StandInSource image(&texture);
    TriangleSurface surface;
    // Attached before setup() so that an event raised during it would be counted.
    EventCounter events(surface);
    surface.setup(Vec3(1, 2, 0), Vec3(3, 4, 0), Vec3(5, 6, 0), Vec2(0.1f, 0.2f), Vec2(0.3f, 0.4f), Vec2(0.5f, 0.6f),
                  &image);
    EXPECT_TRUE(sameVertices(surface.getVertices(), {Vec3(1, 2, 0), Vec3(3, 4, 0), Vec3(5, 6, 0)}));
    EXPECT_TRUE(sameTexCoords(surface.getTexCoords(), {Vec2(0.1f, 0.2f), Vec2(0.3f, 0.4f), Vec2(0.5f, 0.6f)}));
    EXPECT_EQ(surface.getMesh().getNumVertices(), 3u);
    EXPECT_EQ(surface.getSource(), &image);
    // Storing the source pointer must leave the count at 1; the surface adds no reference of its
    // own in setup().
    EXPECT_EQ(image.referenceCount, 1);
    EXPECT_EQ(events.total(), 0);

    // setup() lays the default placement out again and keeps the source.
    surface.setup();
    EXPECT_TRUE(sameVertices(surface.getVertices(), {Vec3(512, 0, 0), Vec3(0, 768, 0), Vec3(1024, 768, 0)}));
    EXPECT_EQ(surface.getSource(), &image);
    EXPECT_EQ(events.total(), 0);
}

TEST_F(TriangleSurfaceTest, GettersLogTheNoticeThenThrowForABadIndex) {
    TriangleSurface surface;
    // Valid indices are 0 to 2, so these are the nearest bad values on either side.
    for (int index : {-1, 3}) {
        SCOPED_TRACE("index " + std::to_string(index));
        std::string thrown;
        // The exception is caught inside the lambda, so the capture ends normally and both the
        // printed notice and the message can be checked.
        std::string out = captureStdout([&] {
            try {
                surface.getVertex(index);
            } catch (const std::runtime_error& error) {
                thrown = error.what();
            }
        });
        EXPECT_EQ(out, vertexNotice(index));
        EXPECT_EQ(thrown, "Vertex index out of bounds.");

        // Cleared so that a missing exception shows up as an empty string, not as the message left
        // from getVertex().
        thrown.clear();
        out = captureStdout([&] {
            try {
                surface.getTexCoord(index);
            } catch (const std::runtime_error& error) {
                thrown = error.what();
            }
        });
        EXPECT_EQ(out, texCoordNotice(index));
        EXPECT_EQ(thrown, "Texture coordinate index out of bounds.");
    }
}

TEST_F(TriangleSurfaceTest, FullScreenLeavesTheTriangleAsItWas) {
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "not moved");
        TriangleSurface surface;
        surface.setVertices({Vec3(10, 10, 0), Vec3(20, 50, 0), Vec3(40, 15, 0)});
        // Set after the vertices, so the flag that fullScreen() meets is the loop's value whatever
        // setVertices() does to it.
        surface.setMoved(moved);
        // Created after the preparation, so only events from fullScreen() count.
        EventCounter events(surface);
        surface.fullScreen();
        EXPECT_TRUE(sameVertices(surface.getVertices(), {Vec3(10, 10, 0), Vec3(20, 50, 0), Vec3(40, 15, 0)}));
        EXPECT_EQ(surface.getMoved(), moved);
        EXPECT_EQ(events.total(), 0);
    }
}

TEST_F(TriangleSurfaceTest, HitTestFollowsTheOutlineOfTheThreeVertices) {
    TriangleSurface surface;
    struct Row {
        const char* name;
        Vec2 point;
        bool inside;
    };
    // At y = 300 the left edge is at x = 512 - 512 * 300 / 768 = 312 and the right edge at 712, so
    // 200 and 824 lie outside although the bounding box contains them. At y = 765 the left edge is
    // at x = 2, which puts x = 5 just inside.
    const Row rows[] = {
        {"centre of mass", Vec2(512, 512), true},
        {"just under the apex", Vec2(512, 10), true},
        {"near the bottom left corner", Vec2(5, 765), true},
        {"top left corner of the window", Vec2(5, 5), false},
        {"left of the left edge", Vec2(200, 300), false},
        {"right of the right edge", Vec2(824, 300), false},
        {"below the window", Vec2(512, 800), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(surface.hitTest(row.point), row.inside);
    }
}

TEST_F(TriangleSurfaceTest, OutlinesRunThroughTheVerticesAndTheScaledTexCoords) {
    TriangleSurface surface;
    surface.setVertex(1, Vec3(0, 768, 7)); // z is dropped from the outline
    const ofPolyline area = surface.getHitArea();
    EXPECT_TRUE(area.isClosed());
    EXPECT_TRUE(sameOutline(area.getVertices(), {{512, 0, 0}, {0, 768, 0}, {1024, 768, 0}}));

    // Width and height differ so that swapped scaling would show: the apex (0.5, 0) becomes (2, 0)
    // and the last corner (1, 1) becomes (4, 2).
    ofTexture texture = makeTexture(4, 2, {red, red, red, red, red, red, red, red});
    StandInSource image(&texture);
    surface.setSource(&image);
    const ofPolyline textureArea = surface.getTextureHitArea();
    EXPECT_TRUE(textureArea.isClosed());
    EXPECT_TRUE(sameOutline(textureArea.getVertices(), {{2, 0, 0}, {0, 2, 0}, {4, 2, 0}}));
    EXPECT_TRUE(textureArea.inside(2.0f, 1.5f));
    EXPECT_FALSE(textureArea.inside(0.2f, 0.2f));
}

TEST_F(TriangleSurfaceTest, CloneOfAnImageTriangleDrawsTheSamePictureInTheSamePlace) {
    ofTexture texture = quadrantTexture();
    StandInSource image(&texture);
    // Set to 2 by hand; the 3 expected after clone() shows that setup() and clone() together add
    // exactly one reference.
    image.referenceCount = 2;
    TriangleSurface original;
    original.setup(Vec3(0, 0, 0), Vec3(400, 0, 0), Vec3(0, 400, 0), Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), &image);
    struct Probe {
        int x, y;
        glm::u8vec4 colour;
    };
    // The slanted edge is x + y = 400, so (150, 150) is drawn and (300, 300) stays background.
    // Texture coordinates are the position divided by 400: (250, 50) samples (0.625, 0.125), in
    // the green quadrant.
    const Probe probes[] = {
        {50, 50, red}, {250, 50, green}, {50, 250, blue}, {150, 150, red}, {300, 300, black}, {600, 100, black},
    };

    original.draw();
    for (const Probe& p : probes) EXPECT_TRUE(pixelIs(p.x, p.y, p.colour)) << "original";

    // The caller owns what clone() returns, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<ofx::velmora::BaseSurface> copy(original.clone());
    EXPECT_EQ(image.referenceCount, 3);
    // Wipes the original's pixels; otherwise the copy's probes would pass even if it drew nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    copy->draw();
    for (const Probe& p : probes) EXPECT_TRUE(pixelIs(p.x, p.y, p.colour)) << "copy";
}

} // namespace
