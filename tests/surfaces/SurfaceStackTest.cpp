// The preset: forwarding of its surfaces' events exactly while they are in it,
// index checks, layering by swap, cloning with shared sources, and the blend
// state it draws each kind of source with (pixels read back).

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SurfaceTestSupport.h"
#include "ofGraphics.h"
#include "sources/FboSource.h"
#include "surfaces/HexagonSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/TriangleSurface.h"

namespace {

using namespace surfaces_test;
using ofx::velmora::FboSource;
using ofx::velmora::HexagonSurface;
using ofx::velmora::QuadSurface;
using ofx::velmora::SurfaceStack;
using ofx::velmora::TriangleSurface;

using SurfaceStackTest = SurfaceTest;

/// Counts what a stack re-notifies and who sent it.
using StackListener = GeometryEventCounter<SurfaceStack>;

/// A generated source whose frame buffer holds one colour, alpha included.
class FlatGeneratedSource : public FboSource {
public:
    // Clearing writes the four channels straight into the bound buffer, without blending, so an
    // alpha below 255 is stored as given and the colour is not scaled by it. The clear has to sit
    // between beginFbo and endFbo, or it would hit the window instead.
    explicit FlatGeneratedSource(const glm::u8vec4& colour) {
        allocate(8, 8);
        beginFbo();
        ofClear(colour.r, colour.g, colour.b, colour.a);
        endFbo();
    }
};

/// A triangle over (x, y) to (x + size, y + size) whose picture is `source`.
std::unique_ptr<TriangleSurface> triangleAt(float x, float y, float size, BaseSource* source) {
    // The right angle is at (x, y) and the long side runs from top right to bottom left, so a
    // point is inside when its distances from x and y add up to less than `size`. For
    // triangleAt(50, 50, 400), the point (400, 60) gives 350 + 10 = 360 and is covered.
    std::unique_ptr<TriangleSurface> t(new TriangleSurface());
    t->setVertices({Vec3(x, y, 0), Vec3(x + size, y, 0), Vec3(x, y + size, 0)});
    // The source is handed over as a raw pointer; the callers declare their sources before the
    // triangles, so the sources outlive them.
    t->setSource(source);
    return t;
}

TEST_F(SurfaceStackTest, ForwardsEachEventOnceWithTheSameValueAndItselfAsSender) {
    TriangleSurface surface;
    SurfaceStack stack;
    stack.push_back(&surface);
    StackListener heard(stack);

    surface.setVertex(1, Vec3(7, 8, 0));
    EXPECT_EQ(heard.vertexEvents, 1);
    EXPECT_EQ(heard.verticesEvents, 0);
    EXPECT_EQ(heard.lastIndex, 1);
    EXPECT_EQ(heard.lastSender, &stack);

    // A move must arrive as one event for the whole list, not as one per vertex, so the vertex
    // count stays at 1 from the edit above.
    surface.moveBy(Vec3(5, 5, 0));
    EXPECT_EQ(heard.vertexEvents, 1);
    EXPECT_EQ(heard.verticesEvents, 1);
    EXPECT_TRUE(sameVertices(heard.lastVertices, surface.getVertices()));
    EXPECT_EQ(heard.lastSender, &stack);
}

TEST_F(SurfaceStackTest, ASurfaceTakenOutIsNoLongerHeardAndIsHeardOnceWhenBack) {
    struct Removal {
        const char* name;
        std::function<void(SurfaceStack&)> takeOutMiddle; // the middle one of three, or all
    };
    // The second row starts from a, b, c; swapping 1 and 2 gives a, c, b, and pop_back then drops
    // b. This shows that the surface unsubscribed is the one now last, not the one that was pushed
    // last.
    const Removal removals[] = {
        {"erase", [](SurfaceStack& s) { s.erase(1); }},
        {"pop_back after swap", [](SurfaceStack& s) { s.swap(1, 2); s.pop_back(); }},
        {"clear", [](SurfaceStack& s) { s.clear(); }},
    };
    for (const Removal& removal : removals) {
        SCOPED_TRACE(removal.name);
        // The surfaces are declared before the stack so that they still exist when its destructor
        // unsubscribes from them. New ones for each row keep a subscription from leaking into the
        // next.
        TriangleSurface a, b, c;
        SurfaceStack stack;
        stack.push_back(&a);
        stack.push_back(&b);
        stack.push_back(&c);
        StackListener heard(stack);

        removal.takeOutMiddle(stack);
        // One edit for each of the two events, since a removal could drop one subscription and
        // keep the other.
        b.setVertex(0, Vec3(1, 1, 0));
        b.moveBy(Vec3(1, 0, 0));
        EXPECT_EQ(heard.total(), 0) << "a surface out of the stack is not forwarded";
        for (BaseSurface* left : stack.getSurfaces()) EXPECT_NE(left, &b);

        // A subscription left over from the first push_back would now double up, and the single
        // edit below would be counted twice.
        stack.push_back(&b);
        EXPECT_EQ(stack.back(), &b);
        b.setVertex(2, Vec3(3, 3, 0));
        EXPECT_EQ(heard.vertexEvents, 1) << "back in the stack, one edit gives one forwarded event";
        EXPECT_EQ(heard.lastIndex, 2);
    }
}

TEST_F(SurfaceStackTest, EraseShiftsTheSurfacesAboveDownAndSwapKeepsBothSubscribed) {
    TriangleSurface a, b, c;
    SurfaceStack stack;
    stack.push_back(&a);
    stack.push_back(&b);
    stack.push_back(&c);
    StackListener heard(stack);

    // From a, b, c to c, b, a: both end surfaces change places, and each is edited below to show
    // that it is still heard.
    stack.swap(0, 2);
    EXPECT_EQ(stack.getSurfaces(), (std::vector<BaseSurface*>{&c, &b, &a}));
    a.setVertex(0, Vec3(2, 2, 0));
    c.setVertex(0, Vec3(2, 2, 0));
    EXPECT_EQ(heard.vertexEvents, 2) << "swapping moves pointers, not subscriptions";

    // Takes out c, which the swap brought to the front; b and a move down to 0 and 1.
    stack.erase(0);
    EXPECT_EQ(stack.size(), 2);
    EXPECT_EQ(stack.at(0), &b);
    EXPECT_EQ(stack[1], &a);
    EXPECT_EQ(stack.back(), &a);
}

TEST_F(SurfaceStackTest, IndexOutsideTheStackThrows) {
    TriangleSurface a;
    SurfaceStack stack;
    struct Probe {
        const char* name;
        int index;
    };
    // With one surface in the stack, 0 is the sole valid index, so -1 and 1 are the nearest misses
    // on either side.
    const Probe probes[] = {{"minus one", -1}, {"size", 1}, {"far beyond", 1000}};
    stack.push_back(&a);
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        try {
            stack.at(probe.index);
            // This failure is not fatal, so the remaining probes still run.
            ADD_FAILURE() << "at did not throw";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "SurfaceStack index out of bounds");
        }
        try {
            stack[probe.index];
            ADD_FAILURE() << "operator[] did not throw";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "SurfaceStack index out of bounds");
        }
    }
    // The rejected lookups must not have changed the stack.
    EXPECT_EQ(stack.at(0), &a);
    EXPECT_EQ(stack.size(), 1);
}

TEST_F(SurfaceStackTest, CloneCopiesEverySurfaceInOrderSharingItsSource) {
    ofTexture texture = quadrantTexture();
    StandInSource first(&texture), second(&texture), third(&texture);
    TriangleSurface triangle;
    QuadSurface quad;
    HexagonSurface hexagon;
    triangle.setSource(&first);
    quad.setSource(&second);
    hexagon.setSource(&third);
    // Moves the triangle off its starting place, so that a newly built triangle could not pass for
    // a copy of this one.
    triangle.moveBy(Vec3(3, 4, 0));
    quad.setPerspectiveWarping(true);
    SurfaceStack stack;
    stack.push_back(&triangle);
    stack.push_back(&quad);
    stack.push_back(&hexagon);

    // Declared before the copied stack, so the stack goes (and unsubscribes)
    // before the surfaces it holds.
    std::vector<std::unique_ptr<BaseSurface>> copies;
    std::unique_ptr<SurfaceStack> copy(stack.clone());
    // The clones are owned by the test, not by the copied stack. They are collected before the
    // size check because a failed ASSERT returns at once and would leak them.
    for (BaseSurface* made : copy->getSurfaces()) copies.emplace_back(made);
    ASSERT_EQ(copy->size(), 3);
    const BaseSurface* originals[] = {&triangle, &quad, &hexagon};
    const BaseSource* sources[] = {&first, &second, &third};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(copy->at(i), originals[i]);
        EXPECT_EQ(copy->at(i)->getType(), originals[i]->getType());
        EXPECT_TRUE(sameVertices(copy->at(i)->getVertices(), originals[i]->getVertices()));
        EXPECT_EQ(copy->at(i)->getSource(), sources[i]);
        // One reference from the original surface and one from its copy: the source is shared, not
        // duplicated.
        EXPECT_EQ(sources[i]->referenceCount, 2);
    }
    EXPECT_TRUE(static_cast<QuadSurface*>(copy->at(1))->getPerspectiveWarping());

    // The copy forwards its own surfaces, and the original no longer hears them.
    StackListener copyHeard(*copy), originalHeard(stack);
    copy->at(0)->moveBy(Vec3(1, 1, 0));
    EXPECT_EQ(copyHeard.verticesEvents, 1);
    EXPECT_EQ(originalHeard.total(), 0);
}

TEST_F(SurfaceStackTest, DestroyedStackLeavesNoListenerOnTheSurfacesItHeld) {
    TriangleSurface surface;
    {
        SurfaceStack stack;
        stack.push_back(&surface);
        // The stack adds one listener to each of the two events, and its destructor has to take
        // both away.
        EXPECT_EQ(surface.verticesChangedEvent.size(), 1u);
        EXPECT_EQ(surface.vertexChangedEvent.size(), 1u);
    }
    EXPECT_EQ(surface.verticesChangedEvent.size(), 0u);
    EXPECT_EQ(surface.vertexChangedEvent.size(), 0u);
    // Would reach the destroyed stack if it had stayed subscribed.
    surface.moveBy(Vec3(1, 1, 0));
    surface.setVertex(0, Vec3(0, 0, 0));
}

TEST_F(SurfaceStackTest, EmptyStackDrawsNothingAndLeavesTheBlendStateAlone) {
    glDisable(GL_BLEND);
    // This pair differs from the OpenGL defaults (GL_ONE, GL_ZERO), so a reset to the defaults
    // would be noticed as well.
    glBlendFunc(GL_DST_COLOR, GL_ONE);
    SurfaceStack stack;
    stack.draw();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, GL_DST_COLOR);
    EXPECT_EQ(destination, GL_ONE);
    EXPECT_TRUE(pixelIs(100, 100, black));
}

TEST_F(SurfaceStackTest, LaterSurfacesLieOnTopAndSwapReversesTheOrder) {
    // A single texel gives the same colour wherever it is sampled, so the texture coordinates
    // cannot affect the result.
    ofTexture redTexture = makeTexture(1, 1, {red});
    ofTexture greenTexture = makeTexture(1, 1, {green});
    StandInSource redSource(&redTexture), greenSource(&greenTexture);
    // The probes below follow from these two triangles: (100, 100) lies in both, (20, 20) only in
    // the lower one, and (400, 60) only in the upper one, as 400 + 60 exceeds 400.
    std::unique_ptr<TriangleSurface> lower = triangleAt(0, 0, 400, &redSource);
    std::unique_ptr<TriangleSurface> upper = triangleAt(50, 50, 400, &greenSource);
    SurfaceStack stack;
    stack.push_back(lower.get());
    stack.push_back(upper.get());

    stack.draw();
    EXPECT_TRUE(pixelIs(100, 100, green)) << "where they overlap, index 1 is on top";
    EXPECT_TRUE(pixelIs(20, 20, red));
    EXPECT_TRUE(pixelIs(400, 60, green));

    stack.swap(0, 1);
    // Without this, pixels from the first draw could pass for the result of the second.
    glClear(GL_COLOR_BUFFER_BIT);
    stack.draw();
    EXPECT_TRUE(pixelIs(100, 100, red)) << "after the swap the red one is drawn last";
    EXPECT_TRUE(pixelIs(20, 20, red));
    EXPECT_TRUE(pixelIs(400, 60, green));
    stack.clear();
}

TEST_F(SurfaceStackTest, GeneratedSourceReplacesTheColourBelowWhileImagesBlendByAlpha) {
    const glm::u8vec4 halfGreen(0, 255, 0, 128);
    ofTexture redTexture = makeTexture(1, 1, {red});
    ofTexture halfGreenTexture = makeTexture(1, 1, {halfGreen});
    StandInSource redSource(&redTexture), halfGreenImage(&halfGreenTexture);
    FlatGeneratedSource halfGreenGenerated(halfGreen);
    // Fatal on purpose: without a frame buffer the generated row below would prove nothing.
    ASSERT_EQ(halfGreenGenerated.getWidth(), 8) << "no frame buffer for the generated source";

    struct Row {
        const char* name;
        BaseSource* top;
        glm::u8vec4 expected;
    };
    // The image row blends 128/255 of green over red: red keeps 255 - 128 = 127 and green gets
    // 128. The generated row must stay last, because the blend factors read after the loop are
    // those its draw leaves behind.
    const Row rows[] = {
        {"image: blended by its alpha", &halfGreenImage, glm::u8vec4(127, 128, 0, 255)},
        {"generated: its colour replaces the image below", &halfGreenGenerated, green},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        glClear(GL_COLOR_BUFFER_BIT);
        std::unique_ptr<TriangleSurface> below = triangleAt(0, 0, 400, &redSource);
        std::unique_ptr<TriangleSurface> above = triangleAt(50, 50, 400, row.top);
        SurfaceStack stack;
        stack.push_back(below.get());
        stack.push_back(above.get());
        stack.draw();
        EXPECT_TRUE(pixelIs(100, 100, row.expected));
        EXPECT_TRUE(pixelIs(20, 20, red));
        stack.clear();
    }

    // The generated source was drawn last: its blend factors stay in force.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint factors[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_BLEND_SRC_RGB, &factors[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &factors[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &factors[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &factors[3]);
    // Colour is source times one plus destination times zero, so green stays 255 despite its alpha
    // of 128.
    EXPECT_EQ(factors[0], GL_ONE);
    EXPECT_EQ(factors[1], GL_ZERO);
    EXPECT_EQ(factors[2], GL_ONE);
    // Alpha still accumulates: 128 + 255 * (1 - 128/255) = 255, so an opaque background stays
    // opaque under a half-transparent generated source.
    EXPECT_EQ(factors[3], GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace
