// The circle surface: its default placement, the mask read back from the
// window (the source inside the ellipse, nothing outside), the frame buffers
// following the source and its texture size, what drawing leaves behind, the
// constructor from a quad, cloning, and the quad behaviour it keeps.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "SurfaceTestSupport.h"
#include "ofFbo.h"
#include "ofPolyline.h"
#include "surfaces/CircleSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceType.h"

namespace {

using namespace surfaces_test;
using ofx::velmora::CircleSurface;
using ofx::velmora::QuadSurface;
using ofx::velmora::SurfaceType;

using CircleSurfaceTest = SurfaceTest;

// The source pictures use red, green, blue, white and black, so purple in the window means that
// nothing was painted there. A masked area wrongly painted black would still be told apart from an
// untouched one.
const glm::u8vec4 purple(128, 0, 128, 255);

// Exposes the frame buffers and the source they were made for.
class CircleProbe : public CircleSurface {
public:
    using CircleSurface::defaultTexCoords;
    using CircleSurface::lastSource;
    using CircleSurface::maskFbo;
    using CircleSurface::outputFbo;
};

// A source whose texture can be swapped, as a generated source's can.
class SwappableSource : public StandInSource {
public:
    // The texture pointer goes to the base class and may be replaced later, while the address of
    // the source itself stays the same. A circle that compared source addresses alone would miss
    // the swap.
    explicit SwappableSource(ofTexture* texture) : StandInSource(texture) {}
    void setTexture(ofTexture* newTexture) { texture = newTexture; }
};

// Fills one channel at a time over the whole picture, which is enough for a single colour.
// Allocating the texture from the pixels both sizes it and uploads them.
ofTexture solidTexture(int w, int h, const glm::u8vec4& colour) {
    ofPixels pixels;
    pixels.allocate(w, h, 4);
    for (int c = 0; c < 4; ++c) pixels.set(c, colour[c]);
    ofTexture texture;
    texture.allocate(pixels);
    return texture;
}

// Red and green in the top half, blue and white in the bottom half.
ofTexture quadrantTexture(int w, int h) {
    // Four channels per pixel, so that the alpha of the colours is stored too; the inner loop
    // below writes exactly four values.
    ofPixels pixels;
    pixels.allocate(w, h, 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The halves come from integer division: at 400 x 300, columns 0 to 199 and rows 0 to
            // 149 are red, and column 200 of the same rows begins the green.
            const glm::u8vec4 colour = y < h / 2 ? (x < w / 2 ? red : green) : (x < w / 2 ? blue : white);
            // The pixel index already counts channels, so adding c reaches the channel: pixel (1,
            // 0) starts at 4 and its alpha is at 7.
            for (int c = 0; c < 4; ++c) pixels[pixels.getPixelIndex(x, y) + static_cast<std::size_t>(c)] = colour[c];
        }
    }
    ofTexture texture;
    texture.allocate(pixels);
    return texture;
}

// A 300 x 300 square in the corner order of the default placement: top left,
// bottom left, bottom right, top right.
const std::vector<Vec3> square = {Vec3(100, 100, 0), Vec3(100, 400, 0), Vec3(400, 400, 0), Vec3(400, 100, 0)};
// These run round the picture as top left, top right, bottom right, bottom left, while the corners
// of `square` go down the left side first. Paired by index, the bottom left corner would get (1,
// 0), the picture's top right. The tests still expect an upright picture, so do not read them as a
// direct corner-to-texture map.
const std::vector<Vec2> defaultTexCoords = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};

// Over `square` with a 400 x 300 source the ellipse is centred on (250, 250)
// with half-axes 145 across and 146.25 down (the 5-pixel margin of the mask,
// scaled from the frame buffer onto the square).
struct DiagonalPoint {
    const char* name;
    // Signs, not lengths: -1 is left or up and 1 is right or down, because window y grows
    // downwards.
    float dx, dy;
    glm::u8vec4 colour;
};
// The order matters, since a later test picks the upper left point as index 0 and the upper right
// as index 1.
const DiagonalPoint diagonals[] = {{"upper left", -1, -1, red},
                                   {"upper right", 1, -1, green},
                                   {"lower left", -1, 1, blue},
                                   {"lower right", 1, 1, white}};

// Gives a window point at `fraction` of the way from the centre to the rim along a diagonal of the
// ellipse: 1 is on the rim, less is inside, more is outside. The point leaves `square` at a
// fraction of about 1.45.
glm::ivec2 onDiagonal(const DiagonalPoint& d, float fraction) {
    // The root of one half makes both scaled offsets equal with squares that sum to one, which
    // puts fraction 1 on the rim. For the upper left at 0.9, s is about 0.636 and the point is
    // (157, 156) after truncation.
    const float s = std::sqrt(0.5f) * fraction;
    return glm::ivec2(static_cast<int>(250 + d.dx * s * 145.0f), static_cast<int>(250 + d.dy * s * 146.25f));
}

// Expects a circle over `square` showing the whole 400 x 300 quadrant picture, drawn on a window
// already cleared to `background`. Without the clearing, pixels of an earlier draw could pass or
// fail the outside checks.
void expectMaskedSquare(const glm::u8vec4& background) {
    for (const DiagonalPoint& d : diagonals) {
        SCOPED_TRACE(d.name);
        // The distances 0.9 and 1.1 bracket the rim with room for soft edges and rounding. At 1.35
        // the upper left point is (111, 110), still within the square, so the mask and not the
        // outline must keep it empty.
        const glm::ivec2 inside = onDiagonal(d, 0.9f);
        const glm::ivec2 outside = onDiagonal(d, 1.1f);
        const glm::ivec2 corner = onDiagonal(d, 1.35f);
        EXPECT_TRUE(pixelIs(inside.x, inside.y, d.colour)) << "just inside the ellipse";
        EXPECT_TRUE(pixelIs(outside.x, outside.y, background)) << "just outside the ellipse, inside the square";
        EXPECT_TRUE(pixelIs(corner.x, corner.y, background)) << "near the square's corner";
    }
    // The square spans 100 to 400, so these two points lie ten pixels beyond its sides and catch a
    // picture drawn too wide.
    EXPECT_TRUE(pixelIs(90, 250, background)) << "left of the square";
    EXPECT_TRUE(pixelIs(410, 250, background)) << "right of the square";
}

TEST_F(CircleSurfaceTest, NewCircleHasTheQuadPlacementWarpingOnAndNoFrameBuffersYet) {
    CircleProbe circle;
    EXPECT_TRUE(
        sameVertices(circle.getVertices(), {Vec3(0, 0, 0), Vec3(0, 768, 0), Vec3(1024, 768, 0), Vec3(1024, 0, 0)}));
    EXPECT_TRUE(sameTexCoords(circle.getTexCoords(), defaultTexCoords));
    EXPECT_TRUE(circle.getPerspectiveWarping());
    EXPECT_EQ(circle.getType(), SurfaceType::Circle);
    EXPECT_EQ(circle.getSource(), circle.getDefaultSource());
    // Neither frame buffer exists until something is drawn, and no source has been recorded, even
    // though the circle already has its default source.
    EXPECT_FALSE(circle.maskFbo.isAllocated());
    EXPECT_FALSE(circle.outputFbo.isAllocated());
    EXPECT_EQ(circle.lastSource, nullptr);
}

TEST_F(CircleSurfaceTest, ShowsTheSourceUprightInsideTheEllipseAndNothingOutside) {
    // Both ways of drawing must give the same window result here, because the target is an
    // undistorted square.
    for (bool warping : {true, false}) {
        SCOPED_TRACE(warping ? "warped" : "plain");
        CircleSurface circle;
        ofTexture texture = quadrantTexture(400, 300);
        StandInSource source(&texture);
        circle.setSource(&source);
        circle.setVertices(square);
        circle.setPerspectiveWarping(warping);
        clearTo(purple);
        circle.draw();
        expectMaskedSquare(purple);
    }
}

TEST_F(CircleSurfaceTest, WarpedCircleIsCentredOnTheDiagonalsCrossingWithEmptyCorners) {
    // The default corner order (top left, bottom left, bottom right, top
    // right), pulled out of shape; the diagonals cross at about (441, 301).
    const std::vector<Vec3> corners = {Vec3(200, 100, 0), Vec3(100, 500, 0), Vec3(800, 600, 0), Vec3(700, 150, 0)};
    // Matched by index to `corners`, so blue stands second, for the bottom left, and green last,
    // for the top right.
    const glm::u8vec4 cornerColours[4] = {red, blue, white, green};
    CircleSurface circle;
    ofTexture texture = quadrantTexture(400, 300);
    StandInSource source(&texture);
    circle.setSource(&source);
    circle.setVertices(corners);
    clearTo(purple);
    circle.draw();
    // A perspective mapping keeps straight lines straight, so the picture's centre, where its
    // diagonals meet, lands where the quad's diagonals meet. The mean of the corners would be
    // (450, 337.5), a different place.
    const glm::vec2 crossing(441.18f, 300.98f);
    for (int k = 0; k < 4; ++k) {
        const glm::vec2 corner(corners[k].x, corners[k].y);
        // Twelve pixels from the crossing towards a corner is well inside that corner's quadrant.
        // For corner 0 this gives (431, 293), which must be red; a picture centred elsewhere would
        // show a neighbouring colour at one of the four points.
        const glm::vec2 nearCentre = crossing + glm::normalize(corner - crossing) * 12.0f;
        // Fifteen pixels in from a corner is inside the quad but outside the warped ellipse. For
        // corner 0 the point is about (211, 109).
        const glm::vec2 nearCorner = corner + glm::normalize(crossing - corner) * 15.0f;
        EXPECT_TRUE(pixelIs(int(nearCentre.x), int(nearCentre.y), cornerColours[k])) << "centre towards corner " << k;
        EXPECT_TRUE(pixelIs(int(nearCorner.x), int(nearCorner.y), purple)) << "corner " << k;
    }
}

TEST_F(CircleSurfaceTest, MaskIsAWhiteEllipseFivePixelsInsideTheSourceSize) {
    CircleProbe circle;
    ofTexture texture = quadrantTexture(400, 300);
    StandInSource source(&texture);
    circle.setSource(&source);
    // The circle still has its default 1024 x 768 placement, so the 400 x 300 expected below can
    // only come from the source texture.
    circle.draw();
    ASSERT_TRUE(circle.maskFbo.isAllocated());
    EXPECT_EQ(circle.maskFbo.getWidth(), 400.0f);
    EXPECT_EQ(circle.maskFbo.getHeight(), 300.0f);
    EXPECT_EQ(circle.outputFbo.getWidth(), 400.0f);
    EXPECT_EQ(circle.outputFbo.getHeight(), 300.0f);
    EXPECT_EQ(circle.lastSource, &source);

    ofPixels mask;
    // Stops the test if the mask cannot be read, as the loop below indexes straight into these
    // pixels.
    ASSERT_TRUE(circle.maskFbo.getTexture().readToPixels(mask));
    struct Probe {
        const char* name;
        int x, y;
        int value; // all four channels
    };
    // With a margin of 5 the ellipse reaches from 5 to 395 across and from 5 to 295 down, and the
    // probes keep at least two pixels off those limits. The corner probe (20, 20) is past the
    // margin on both axes yet outside the curve: (180/195)² + (130/145)² is about 1.66, more than
    // 1. A plain rectangle would fail there.
    const Probe probes[] = {
        {"centre", 200, 150, 255},
        {"below the top", 200, 8, 255},
        {"in the top margin", 200, 2, 0},
        {"right of the left", 7, 150, 255},
        {"in the left margin", 2, 150, 0},
        {"left of the right", 392, 150, 255},
        {"in the right margin", 397, 150, 0},
        {"above the bottom", 200, 291, 255},
        {"in the bottom margin", 200, 297, 0},
        {"corner", 20, 20, 0},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(mask[mask.getPixelIndex(p.x, p.y) + static_cast<std::size_t>(c)], p.value) << "channel " << c;
        }
    }
}

TEST_F(CircleSurfaceTest, FrameBuffersFollowTheSourceObjectAndItsTextureSize) {
    CircleProbe circle;
    circle.setVertices(square);
    // Sizes and colours differ between the textures, so a frame buffer kept from an earlier step
    // shows up in its dimensions as well as in the window.
    ofTexture first = solidTexture(400, 300, red);
    ofTexture second = solidTexture(100, 50, green);
    ofTexture replacement = solidTexture(64, 32, white);
    SwappableSource a(&first);
    StandInSource b(&second);

    struct Step {
        const char* name;
        std::function<void()> change;
        BaseSource* source;
        float width, height;
        glm::u8vec4 colour;
    };
    // The steps build on one another with a single circle, so their order counts: the reallocation
    // changes `first` for good, and the release at the end works on the swapped texture.
    const Step steps[] = {
        {"first draw", [&] { circle.setSource(&a); }, &a, 400, 300, red},
        {"another source of another size", [&] { circle.setSource(&b); }, &b, 100, 50, green},
        {"back to the first", [&] { circle.setSource(&a); }, &a, 400, 300, red},
        {"same source, texture reallocated at another size",
         [&] {
             ofPixels pixels;
             pixels.allocate(200, 100, 4);
             for (int c = 0; c < 4; ++c) pixels.set(c, blue[c]);
             // Reallocates the same texture object, so both the source and its texture keep their
             // addresses and the size is what tells the circle to remake its buffers.
             first.allocate(pixels);
         },
         &a, 200, 100, blue},
        {"same source address, another texture", [&] { a.setTexture(&replacement); }, &a, 64, 32, white},
        {"frame buffers released",
         [&] {
             // Source, texture and size stay as they were, so comparing those alone would leave
             // the circle drawing with released buffers. It has to notice that they are no longer
             // allocated.
             circle.maskFbo.clear();
             circle.outputFbo.clear();
         },
         &a, 64, 32, white},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        clearTo(purple);
        circle.draw();
        EXPECT_EQ(circle.lastSource, step.source);
        EXPECT_EQ(circle.maskFbo.getWidth(), step.width);
        EXPECT_EQ(circle.maskFbo.getHeight(), step.height);
        EXPECT_EQ(circle.outputFbo.getWidth(), step.width);
        EXPECT_EQ(circle.outputFbo.getHeight(), step.height);
        // Two points are read instead of the full mask check because the half-axes in onDiagonal
        // hold for a 400 x 300 source. Five pixels out of 32 rows already cover about 47 of the
        // square's 300 pixels, so the ellipse is clearly smaller in the 64 x 32 steps.
        EXPECT_TRUE(pixelIs(250, 250, step.colour));
        EXPECT_TRUE(pixelIs(110, 110, purple));
    }
}

TEST_F(CircleSurfaceTest, DrawPutsBackTheSourceTextureTexCoordsAndTexCoordSwitch) {
    // Uneven values, different from the defaults, so that coordinates reset or replaced during
    // drawing cannot pass as restored.
    const std::vector<Vec2> ownTexCoords = {Vec2(0.1f, 0.2f), Vec2(0.9f, 0.1f), Vec2(0.8f, 0.9f), Vec2(0.2f, 0.7f)};
    for (bool warping : {true, false}) {
        for (bool normalizedBefore : {false, true}) {
            SCOPED_TRACE(std::string(warping ? "warped" : "plain") +
                         (normalizedBefore ? ", normalized on before" : ", normalized off before"));
            CircleSurface circle;
            ofTexture texture = quadrantTexture(400, 300);
            StandInSource source(&texture);
            circle.setSource(&source);
            circle.setVertices(square);
            circle.setTexCoords(ownTexCoords);
            circle.setPerspectiveWarping(warping);
            // Noted before drawing, so that a source texture left pointing at some other picture
            // is caught by its id afterwards.
            const unsigned int ownId = texture.getTextureData().textureID;
            float before[16], after[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, before);

            // The switch is global state. It is checked directly after the draw and then turned
            // off whatever the result, so that the next pass starts from off.
            if (normalizedBefore) ofEnableNormalizedTexCoords();
            circle.draw();
            EXPECT_EQ(ofGetUsingNormalizedTexCoords(), normalizedBefore);
            ofDisableNormalizedTexCoords();

            EXPECT_EQ(texture.getTextureData().textureID, ownId);
            EXPECT_TRUE(sameTexCoords(circle.getTexCoords(), ownTexCoords));
            glGetFloatv(GL_MODELVIEW_MATRIX, after);
            // Compared exactly, without a tolerance: a matrix that was saved and put back returns
            // unchanged, while one undone by inverse transforms may come back with rounding
            // errors.
            for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << "modelview element " << i;
            EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "alpha blending is switched on and left on";
        }
    }
}

TEST_F(CircleSurfaceTest, WithoutAnAllocatedSourceTextureNothingIsDrawnAndTheTextureOutlineIsEmpty) {
    ofTexture unallocated;
    struct Row {
        const char* name;
        ofTexture* texture;
    };
    // Two ways of having no picture: no texture object at all, and a texture object without
    // storage. The first must not be dereferenced and the second must not be used for its size.
    for (const Row& row : {Row{"null texture", nullptr}, Row{"unallocated texture", &unallocated}}) {
        SCOPED_TRACE(row.name);
        CircleProbe circle;
        StandInSource source(row.texture);
        circle.setSource(&source);
        clearTo(purple);
        circle.draw();
        // The centre of the default 1024 x 768 placement, where a drawn picture would show first.
        EXPECT_TRUE(pixelIs(512, 384, purple));
        EXPECT_FALSE(circle.maskFbo.isAllocated());
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "blending is switched on before the texture is looked at";
        const ofPolyline area = circle.getTextureHitArea();
        EXPECT_EQ(area.size(), 0u);
        EXPECT_FALSE(area.inside(0.5f, 0.5f));
    }
}

TEST_F(CircleSurfaceTest, CloneIsACircleWithTheSameGeometryWarpingAndSharedSource) {
    ofTexture texture = quadrantTexture(400, 300);
    StandInSource source(&texture);
    const std::vector<Vec2> texCoords = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    for (bool warping : {true, false}) {
        SCOPED_TRACE(warping ? "warping on" : "warping off");
        // The source outlives both passes, so its count is put back to 1; otherwise the second
        // pass could not expect exactly 2 after cloning.
        source.referenceCount = 1;
        CircleSurface circle;
        circle.setSource(&source);
        circle.setVertices(square);
        circle.setTexCoords(texCoords);
        circle.setPerspectiveWarping(warping);
        // Scaling up and back may leave rounding errors in the corners, so the copy is compared
        // with the circle's present corners and not with `square`. The scale itself must be back
        // at 1 in the copy.
        circle.scaleTo(1.2f);
        circle.scaleTo(1.0f);

        std::unique_ptr<BaseSurface> copy(circle.clone());
        ASSERT_EQ(copy->getType(), SurfaceType::Circle);
        // The type value alone does not prove the class. This check stops the test before the
        // unchecked cast further down would treat some other surface as a circle.
        ASSERT_NE(dynamic_cast<CircleSurface*>(copy.get()), nullptr);
        EXPECT_TRUE(sameVertices(copy->getVertices(), circle.getVertices()));
        EXPECT_TRUE(sameTexCoords(copy->getTexCoords(), circle.getTexCoords()));
        EXPECT_EQ(static_cast<CircleSurface&>(*copy).getPerspectiveWarping(), warping);
        EXPECT_EQ(copy->getSource(), &source);
        // The clone shares the source and adds one reference of its own to the count set above.
        EXPECT_EQ(source.referenceCount, 2);
        EXPECT_EQ(copy->getScale(), 1.0f);

        copy->setVertices(square); // exact corners again after the scaling round trip
        clearTo(purple);
        copy->draw();
        expectMaskedSquare(purple);
    }
}

TEST_F(CircleSurfaceTest, CloneOfACheckerboardCircleKeepsACheckerboardOfItsOwn) {
    // Held by pointer so that the original can be destroyed while its copy lives on.
    std::unique_ptr<CircleSurface> circle(new CircleSurface());
    circle->setVertices(square);
    BaseSource* originalDefault = circle->getDefaultSource();
    std::unique_ptr<BaseSurface> copy(circle->clone());
    EXPECT_EQ(copy->getSource(), copy->getDefaultSource());
    EXPECT_NE(copy->getSource(), originalDefault);
    // Cloning must not add a reference to the original's default source, since the copy has its
    // own and does not hold this one.
    EXPECT_EQ(originalDefault->referenceCount, 1);

    // The original goes first and the copy is drawn afterwards, which would fail if the copy still
    // relied on anything the original owned. The destructor prints a line, so the output is
    // captured to keep it out of the test log.
    captureStdout([&] { circle.reset(); });
    clearTo(purple);
    copy->draw();
    const glm::u8vec4 centre = velmora_test::readPixel(250, 250);
    // The centre may fall on a dark or a light square, so either is accepted, with a tolerance of
    // 3 per channel. Purple fails, as its green differs from its red, so an undrawn circle is
    // noticed.
    EXPECT_TRUE(centre.r == centre.g && centre.g == centre.b && (centre.r < 3 || centre.r > 252))
        << "checkerboard grey expected at the centre, got " << describeColour(centre);
    EXPECT_TRUE(pixelIs(110, 110, purple));
}

TEST_F(CircleSurfaceTest, CircleFromAQuadTakesItsGeometryAndWarpingButNotItsSource) {
    ofTexture texture = quadrantTexture(400, 300);
    StandInSource source(&texture);
    const std::vector<Vec2> texCoords = {Vec2(0.5f, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0.5f, 1)};
    for (bool warping : {false, true}) {
        SCOPED_TRACE(warping ? "quad warped" : "quad plain");
        QuadSurface quad;
        quad.setSource(&source);
        quad.setVertices(square);
        quad.setTexCoords(texCoords);
        quad.setPerspectiveWarping(warping);
        // Built while the quad is alive and holding `source`. The checks below want corners,
        // coordinates and warping taken over, but the circle's own default source, with the count
        // of `source` still at 1.
        CircleSurface circle(quad);
        EXPECT_TRUE(sameVertices(circle.getVertices(), square));
        EXPECT_TRUE(sameTexCoords(circle.getTexCoords(), texCoords));
        EXPECT_EQ(circle.getPerspectiveWarping(), warping);
        EXPECT_EQ(circle.getSource(), circle.getDefaultSource());
        EXPECT_EQ(source.referenceCount, 1);
        EXPECT_EQ(circle.getType(), SurfaceType::Circle);
    }
}

TEST_F(CircleSurfaceTest, HitsEditsAndEventsAreTheQuads) {
    CircleSurface circle;
    circle.setVertices(square);
    // This point is five pixels inside the square's corner, where drawing leaves the window
    // untouched; it can still be clicked.
    EXPECT_TRUE(circle.hitTest(Vec2(105, 105))) << "the hit area is the quad, not the ellipse";
    EXPECT_TRUE(circle.hitTest(Vec2(250, 250)));
    EXPECT_FALSE(circle.hitTest(Vec2(95, 250)));
    EXPECT_TRUE(sameOutline(circle.getHitArea().getVertices(), {glm::vec3(100, 100, 0), glm::vec3(100, 400, 0),
                                                                glm::vec3(400, 400, 0), glm::vec3(400, 100, 0)}));

    // Attached after the corners were set, so that the earlier setVertices is not counted in the
    // totals below.
    EventCounter events(circle);
    circle.setVertex(1, Vec3(90, 410, 0));
    EXPECT_EQ(events.vertexEvents, 1);
    EXPECT_EQ(events.lastIndex, 1);
    // Raises one event for the four corners together. The corners now run top left, top right,
    // bottom right, bottom left, which is not the order of the default placement.
    circle.fullScreen();
    EXPECT_EQ(events.verticesEvents, 1);
    EXPECT_TRUE(
        sameVertices(circle.getVertices(), {Vec3(0, 0, 0), Vec3(1024, 0, 0), Vec3(1024, 768, 0), Vec3(0, 768, 0)}));
    EXPECT_TRUE(circle.getMoved());
    // Valid indices are 0 to 3, so 4 is the first one past the end. It prints a notice and raises
    // no event, which is why the total stays at 2: one for the single corner and one for the full
    // screen.
    const std::string out = captureStdout([&] { circle.setTexCoord(4, Vec2(0, 0)); });
    EXPECT_EQ(out, texCoordNotice(4));
    EXPECT_EQ(events.total(), 2);
}

TEST_F(CircleSurfaceTest, SettingUpAgainKeepsOneLayOverCoordinatePerCorner) {
    CircleProbe circle;
    // If setup appended to the list left by an earlier call, two calls would leave at least eight
    // coordinates where four are wanted.
    circle.setup();
    // Turned off between the calls so that the check below shows setup switching warping on again,
    // not merely leaving it on.
    circle.setPerspectiveWarping(false);
    circle.setup();
    EXPECT_TRUE(sameTexCoords(circle.defaultTexCoords, defaultTexCoords));
    EXPECT_TRUE(circle.getPerspectiveWarping());
    ofTexture texture = quadrantTexture(400, 300);
    StandInSource source(&texture);
    circle.setSource(&source);
    circle.setVertices(square);
    clearTo(purple);
    circle.draw();
    expectMaskedSquare(purple);
}

// The red quadrant of the quadrant texture only: the whole ellipse red.
const std::vector<Vec2> redQuarter = {Vec2(0, 0), Vec2(0.4f, 0), Vec2(0.4f, 0.4f), Vec2(0, 0.4f)};

// Meant for `redQuarter`, which reaches 0.4 x 400 = 160 columns and 0.4 x 300 = 120 rows. The red
// area ends at 200 and 150, so smoothing at the cut edge cannot pull in green or blue. The window
// outside the ellipse is not looked at here.
void expectAllRedInside() {
    for (const DiagonalPoint& d : diagonals) {
        SCOPED_TRACE(d.name);
        const glm::ivec2 inside = onDiagonal(d, 0.9f);
        EXPECT_TRUE(pixelIs(inside.x, inside.y, red));
    }
}

/// Two circles over `square` showing the quadrant picture, drawn once.
struct TwoCircles {
    // Member order matters: the source takes the texture's address, so the texture is declared
    // first. Members are destroyed in reverse, so the circles go while their source and texture
    // still exist.
    ofTexture texture = quadrantTexture(400, 300);
    StandInSource source{&texture};
    CircleProbe first;
    CircleProbe second;
    TwoCircles() {
        for (CircleProbe* circle : {&first, &second}) {
            circle->setSource(&source);
            circle->setVertices(square);
            // Drawing is what creates the frame buffers, so both circles hold theirs once the
            // constructor ends. The window is not cleared here; tests that read it must clear it
            // themselves.
            circle->draw();
        }
    }
};

TEST_F(CircleSurfaceTest, CirclesCuttingTheSamePictureShareItUntilOneChoosesOtherCoordinates) {
    TwoCircles circles;
    CircleProbe& first = circles.first;
    CircleProbe& second = circles.second;
    // Checked first because two circles without any frame buffer could also compare as equal.
    ASSERT_TRUE(first.outputFbo.isAllocated());
    EXPECT_EQ(first.outputFbo.shared(), second.outputFbo.shared()) << "one cut picture for both";
    EXPECT_EQ(first.maskFbo.shared(), second.maskFbo.shared()) << "one mask for the size";

    second.setTexCoords(redQuarter);
    clearTo(purple);
    second.draw();
    // The mask depends on the size, which has not changed, so it stays shared while the cut
    // pictures part.
    EXPECT_NE(first.outputFbo.shared(), second.outputFbo.shared()) << "other coordinates, a picture of its own";
    EXPECT_EQ(first.maskFbo.shared(), second.maskFbo.shared());
    expectAllRedInside();
    clearTo(purple);
    // The first circle is drawn after the second has made its new cut, to show that the shared
    // picture was left alone and not overwritten with the red quarter.
    first.draw();
    expectMaskedSquare(purple);

    // Back to the same coordinates: the two share again, whichever cut it.
    second.setTexCoords(defaultTexCoords);
    clearTo(purple);
    // Sharing is looked for again when drawing, so the comparison of the two buffers has to come
    // after this call.
    second.draw();
    expectMaskedSquare(purple);
    EXPECT_EQ(first.outputFbo.shared(), second.outputFbo.shared());
}

TEST_F(CircleSurfaceTest, NewPixelsInASharedPictureAreCutOnceForAllCirclesHoldingIt) {
    // As a playing video uploads its next frame into the same texture.
    TwoCircles circles;
    CircleProbe& first = circles.first;
    CircleProbe& second = circles.second;
    ofTexture& texture = circles.texture;
    // Kept for comparison after the redraws. Holding it also keeps the frame buffer alive, so a
    // new one cannot turn up at the same address and pass for the old.
    const std::shared_ptr<ofFbo> shared = first.outputFbo.shared();
    ASSERT_EQ(second.outputFbo.shared(), shared);
    ofPixels pixels;
    ASSERT_TRUE(texture.readToPixels(pixels));
    for (int y = 0; y < 300; ++y) {
        // Offset 1 is the green channel. Green pixels become black, red ones stay red, and the
        // white quadrant turns magenta, so the upper half alone is used for the checks.
        for (int x = 0; x < 400; ++x) pixels[pixels.getPixelIndex(x, y) + 1] = 0; // green gone
    }
    // Uploads into the existing texture at the same size: neither its id nor its dimensions give
    // the change away, so the circles must notice the upload itself.
    texture.loadData(pixels);
    // The first circle meets the new pixels and the second finds the picture already cut; both
    // must show the result, whichever of them did the cutting.
    for (CircleProbe* circle : {&first, &second}) {
        clearTo(purple);
        circle->draw();
        const glm::ivec2 upperRight = onDiagonal(diagonals[1], 0.9f);
        EXPECT_TRUE(pixelIs(upperRight.x, upperRight.y, black)) << "the new pixels";
        const glm::ivec2 upperLeft = onDiagonal(diagonals[0], 0.9f);
        EXPECT_TRUE(pixelIs(upperLeft.x, upperLeft.y, red));
    }
    EXPECT_EQ(first.outputFbo.shared(), shared) << "cut again where it was, not into a new frame buffer";
    EXPECT_EQ(second.outputFbo.shared(), shared);
}

TEST_F(CircleSurfaceTest, AStillPictureIsCutOnceAndAgainOnlyWhenItsPixelsOrCoordinatesChange) {
    ofTexture texture = quadrantTexture(400, 300);
    StandInSource source(&texture);
    CircleProbe circle;
    circle.setSource(&source);
    circle.setVertices(square);
    circle.draw();
    // Paint over the cut picture: a circle that cuts again would not show it.
    ofFbo& output = circle.outputFbo.get();
    // Painting the whole buffer opaque blue also fills the corners the mask had emptied. In the
    // first step blue at (110, 110) therefore proves that the old cut was reused, since a fresh
    // one would leave purple there.
    output.begin();
    ofClear(0, 0, 255, 255);
    output.end();

    struct Step {
        const char* name;
        std::function<void()> change;
        std::function<void()> expect;
    };
    // Run in order on one circle. The last step relies on the red quarter chosen in the step
    // before it: with the full picture, taking away red would not turn the whole ellipse black.
    const Step steps[] = {
        {"nothing changed", [] {}, [] { EXPECT_TRUE(pixelIs(250, 250, blue)); EXPECT_TRUE(pixelIs(110, 110, blue)); }},
        {"other coordinates", [&] { circle.setTexCoords(redQuarter); }, [] { expectAllRedInside(); }},
        {"pixels uploaded at the same size",
         [&] {
             ofTexture replacement = quadrantTexture(400, 300);
             ofPixels pixels;
             // Inside a lambda a failed assertion leaves the lambda and not the test, so the draw
             // and the checks of this step would still run.
             ASSERT_TRUE(replacement.readToPixels(pixels));
             for (int y = 0; y < 300; ++y) {
                 for (int x = 0; x < 400; ++x) pixels[pixels.getPixelIndex(x, y) + 0] = 0; // red gone
             }
             texture.loadData(pixels);
         },
         [] {
             // The red quarter the coordinates choose has lost its red.
             for (const DiagonalPoint& d : diagonals) {
                 SCOPED_TRACE(d.name);
                 const glm::ivec2 inside = onDiagonal(d, 0.9f);
                 EXPECT_TRUE(pixelIs(inside.x, inside.y, black));
             }
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Cleared after the change and before the draw, so that the checks see this step's drawing
        // and nothing left from the previous one.
        clearTo(purple);
        circle.draw();
        step.expect();
    }
}

TEST_F(CircleSurfaceTest, AGeneratedPictureIsCutEveryFrameIntoAFrameBufferOfItsOwn) {
    // A generated source draws into its frame buffer without any upload.
    class GeneratedStandIn : public StandInSource {
    public:
        // The type is what marks this source as generated. Its pixels change without an upload, so
        // a circle waiting for one would go on showing the first picture.
        explicit GeneratedStandIn(ofTexture* texture) : StandInSource(texture) { type = SourceType::Fbo; }
    };
    ofFbo generated;
    ASSERT_TRUE(generated.allocate(400, 300));
    GeneratedStandIn source(&generated.getTexture());
    CircleProbe first;
    CircleProbe second;
    // Two colours in turn: a circle that kept its cut from the first pass would still show red
    // when green is expected.
    for (const glm::u8vec4& colour : {red, green}) {
        SCOPED_TRACE(describeColour(colour));
        generated.begin();
        ofClear(colour.r, colour.g, colour.b, 255);
        generated.end();
        for (CircleProbe* circle : {&first, &second}) {
            circle->setSource(&source);
            circle->setVertices(square);
            clearTo(purple);
            circle->draw();
            EXPECT_TRUE(pixelIs(250, 250, colour));
            EXPECT_TRUE(pixelIs(110, 110, purple));
        }
        // Checked in both passes, although source, size and coordinates are the same for the two
        // circles, which is the case where still pictures would be shared.
        EXPECT_NE(first.outputFbo.shared(), second.outputFbo.shared());
    }
}

TEST_F(CircleSurfaceTest, DestroyingACircleWritesTheQuadLineOnce) {
    // A plain pointer, so that the destructor runs inside the capture and not at the end of the
    // test. The exact comparison fails on a missing line, a repeated one, or an extra one from the
    // circle itself.
    CircleSurface* circle = new CircleSurface();
    EXPECT_EQ(captureStdout([&] { delete circle; }), "QuadSurface destructor.\n");
}

} // namespace
