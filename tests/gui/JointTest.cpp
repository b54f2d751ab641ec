// Joints: defaults, hit area, the click offset kept while dragging, and how a
// circle joint looks when drawn (pixels read back).

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "GlTestWindow.h"
#include "MouseEvents.h"
#include "PixelProbe.h"
#include "PointMatchers.h"
#include "WindowPixelsTest.h"
#include "ofAppRunner.h"
#include "ofGL.h"
#include "ofGraphics.h"
#include "ofMouseEventArgs.h"

#include "geometry/Vec2.h"
#include "gui/BaseJoint.h"
#include "gui/CircleJoint.h"

namespace {

using ofx::velmora::BaseJoint;
using ofx::velmora::CircleJoint;
using ofx::velmora::Vec2;

using velmora_test::describeColour;
using velmora_test::dragTo;
using velmora_test::isAt;
using velmora_test::PixelBlock;
using velmora_test::pressAt;
using velmora_test::sameColour;

TEST(CircleJoint, StartsUnselectedIdleAtTwentyTwentyWithRadiusTen) {
    // Being const, it also requires isSelected() and isDragged() to be callable on a const joint.
    const CircleJoint joint;
    EXPECT_TRUE(isAt(joint.position, 20.0f, 20.0f));
    EXPECT_EQ(joint.radius, 10.0f);
    EXPECT_TRUE(joint.enabled);
    EXPECT_TRUE(joint.visible);
    EXPECT_FALSE(joint.isSelected());
    EXPECT_FALSE(joint.isDragged());
    EXPECT_TRUE(isAt(joint.clickDistance, 0.0f, 0.0f));
    EXPECT_EQ(joint.strokeWidth, 1.5f);
    // Both fill colours have alpha 0, so they are invisible only while blending is on; without it
    // they would be painted in full colour.
    EXPECT_EQ(joint.fillColor, ofColor(0, 255, 255, 0));
    EXPECT_EQ(joint.strokeColor, ofColor(255, 255, 255, 255));
    EXPECT_EQ(joint.fillColorSelected, ofColor(255, 255, 0, 0));
    EXPECT_EQ(joint.strokeColorSelected, ofColor(255, 0, 0, 255));
}

TEST(CircleJoint, IsHitOnlyStrictlyInsideItsRadius) {
    struct Row {
        std::string name;
        Vec2 point;
        bool hit;
    };
    // The distance must be below 10. The point (106, 208) is 6 across and 8 down, sqrt(36 + 64) =
    // 10, a miss; with 7.99 down the distance is about 9.992, a hit.
    const std::vector<Row> rows = {
        {"centre", Vec2(100.0f, 200.0f), true},
        {"9.99 to the right", Vec2(109.99f, 200.0f), true},
        {"9.99 above", Vec2(100.0f, 190.01f), true},
        {"exactly 10 to the left", Vec2(90.0f, 200.0f), false},
        {"exactly 10 below", Vec2(100.0f, 210.0f), false},
        {"exactly 10 on a diagonal (6, 8)", Vec2(106.0f, 208.0f), false},
        {"just inside a diagonal (6, 7.99)", Vec2(106.0f, 207.99f), true},
        {"10.01 to the right", Vec2(110.01f, 200.0f), false},
        {"far away", Vec2(500.0f, 500.0f), false},
    };
    CircleJoint joint;
    joint.position = Vec2(100.0f, 200.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(joint.hitTest(row.point), row.hit);
    }
}

TEST(CircleJoint, IsHitWhetherOrNotItIsShown) {
    CircleJoint joint;
    joint.visible = false;
    // The default centre is (20, 20), so this point is 5 away. hitTest() looks at neither flag,
    // although draw() obeys both, so a caller who wants a hidden joint to ignore the mouse has to
    // check for that itself.
    EXPECT_TRUE(joint.hitTest(Vec2(25.0f, 20.0f))) << "a hidden joint";
    joint.visible = true;
    joint.enabled = false;
    EXPECT_TRUE(joint.hitTest(Vec2(25.0f, 20.0f))) << "a disabled joint";
}

TEST(BaseJoint, IsNeverHitSoAPressLeavesTheClickOffsetAlone) {
    BaseJoint joint;
    // The base has no area of its own, so even its position is a miss. CircleJoint supplies the
    // test against a radius, and mousePressed() records an offset only after a hit.
    EXPECT_FALSE(joint.hitTest(joint.position));
    ofMouseEventArgs press = pressAt(20.0f, 20.0f);
    joint.mousePressed(press);
    EXPECT_TRUE(isAt(joint.clickDistance, 0.0f, 0.0f));
}

TEST(CircleJoint, APressOnTheJointKeepsItsOffsetFromThePointerWhileDragging) {
    CircleJoint joint;
    joint.position = Vec2(100.0f, 100.0f);
    ofMouseEventArgs press = pressAt(103.0f, 96.0f);
    // The press is 5 pixels from the centre, so it hits. The offset is position minus pointer:
    // (100 - 103, 100 - 96) = (-3, 4).
    joint.mousePressed(press);
    EXPECT_TRUE(isAt(joint.clickDistance, -3.0f, 4.0f));
    EXPECT_FALSE(joint.isDragged()) << "a press alone starts no drag";
    EXPECT_FALSE(joint.isSelected()) << "a press alone selects nothing";

    // Pressing and dragging are separate steps: mousePressed() only records the offset, and
    // whoever manages the joint has to start the drag.
    joint.startDrag();
    ofMouseEventArgs drag = dragTo(200.0f, 300.0f);
    // The new position is pointer plus offset: (200 - 3, 300 + 4) = (197, 304). The grabbed spot
    // stays under the pointer instead of the centre jumping to it.
    joint.mouseDragged(drag);
    EXPECT_TRUE(isAt(joint.position, 197.0f, 304.0f));
    drag = dragTo(210.0f, 290.0f);
    // Worked out afresh from the pointer, (210 - 3, 290 + 4), not added to the last move, so
    // errors cannot pile up over a long drag.
    joint.mouseDragged(drag);
    EXPECT_TRUE(isAt(joint.position, 207.0f, 294.0f));

    joint.mouseReleased(210, 290, OF_MOUSE_BUTTON_LEFT);
    EXPECT_FALSE(joint.isDragged());
    drag = dragTo(400.0f, 400.0f);
    // The joint ignores drags once released, so it is harmless to keep passing it mouse events.
    joint.mouseDragged(drag);
    EXPECT_TRUE(isAt(joint.position, 207.0f, 294.0f)) << "a released joint followed the pointer";
}

TEST(CircleJoint, APressBesideTheJointRecordsNoOffset) {
    CircleJoint joint;
    joint.position = Vec2(100.0f, 100.0f);
    // A non-zero start value tells "left alone" from "reset to zero". Had the press counted as a
    // hit, the offset would be (100 - 110, 0) = (-10, 0).
    joint.setClickDistance(Vec2(1.0f, 2.0f));
    ofMouseEventArgs press = pressAt(110.0f, 100.0f); // exactly on the radius: a miss
    joint.mousePressed(press);
    EXPECT_TRUE(isAt(joint.clickDistance, 1.0f, 2.0f));
}

TEST(CircleJoint, WithoutAPressTheFirstDragPutsTheCentreOnThePointer) {
    CircleJoint joint;
    joint.position = Vec2(100.0f, 100.0f);
    ofMouseEventArgs drag = dragTo(105.0f, 107.0f);
    // No drag has been started, so the same event that moves the joint further down has no effect
    // here.
    joint.mouseDragged(drag);
    EXPECT_TRUE(isAt(joint.position, 100.0f, 100.0f)) << "a joint that is not dragging moved";
    joint.startDrag();
    // The offset is still its default (0, 0), so the centre lands on the pointer, a jump of (5,
    // 7). A caller who wants the joint to keep its distance has to press first.
    joint.mouseDragged(drag);
    EXPECT_TRUE(isAt(joint.position, 105.0f, 107.0f));
}

// Neither state clears the other: stopDrag() keeps the selection and unselect() keeps the drag, so
// ending both takes two calls.
TEST(CircleJoint, SelectionAndDragAreIndependentStates) {
    CircleJoint joint;
    joint.select();
    joint.startDrag();
    EXPECT_TRUE(joint.isSelected());
    EXPECT_TRUE(joint.isDragged());
    joint.stopDrag();
    EXPECT_TRUE(joint.isSelected());
    EXPECT_FALSE(joint.isDragged());
    joint.startDrag();
    joint.unselect();
    EXPECT_FALSE(joint.isSelected());
    EXPECT_TRUE(joint.isDragged());
}

// --- Drawing ---------------------------------------------------------------

const glm::u8vec4 background(64, 64, 64, 255);

/// Pixels of the square of half-size `reach` around (x, y) that differ from
/// the background, and whether all of them have colour `expected`.
::testing::AssertionResult ringNear(int x, int y, int reach, const glm::u8vec4& expected) {
    // The extra 1 keeps (x, y) in the exact middle: reach 2 reads a 5 x 5 block, two pixels to
    // each side.
    const int size = 2 * reach + 1;
    int found = 0;
    const PixelBlock block(x - reach, y - reach, size, size);
    for (const glm::u8vec4& pixel : block.all()) {
        if (sameColour(pixel, background)) continue;
        // Compared with the full stroke colour, so a half-blended edge pixel counts as a mismatch.
        if (!sameColour(pixel, expected)) {
            return ::testing::AssertionFailure() << "a pixel near (" << x << ", " << y << ") is "
                                                 << describeColour(pixel) << ", expected " << describeColour(expected);
        }
        ++found;
    }
    // Without this a joint that drew nothing would pass, because background pixels are skipped
    // above.
    if (found == 0) return ::testing::AssertionFailure() << "no ring pixel near (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult untouched(int x, int y) {
    const glm::u8vec4 pixel = velmora_test::readPixel(x, y);
    if (sameColour(pixel, background)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describeColour(pixel)
                                         << ", the background is " << describeColour(background);
}

/// Every test starts on a grey back buffer in window pixels with the default
/// style, but with blending off: a joint must switch it on itself.
class JointDrawTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        velmora_test::useDefaultScreen();
        ofDisableAlphaBlending();
        clearToBackground();
    }
    // Also called between rows in the tests below, so pixels of one row are not counted in the
    // next.
    static void clearToBackground() { ofClear(background.r, background.g, background.b, 255.0f); }
};

TEST_F(JointDrawTest, UnselectedIsAWhiteRingSelectedARedRingWithInvisibleFills) {
    CircleJoint unselected;
    unselected.position = Vec2(100.0f, 100.0f);
    CircleJoint selected;
    selected.position = Vec2(200.0f, 100.0f);
    selected.select();
    unselected.draw();
    selected.draw();

    const glm::u8vec4 white(255, 255, 255, 255);
    const glm::u8vec4 red(255, 0, 0, 255);
    struct Row {
        std::string name;
        int x;
        // A reference, so the colours must outlive the table; both are locals declared before it.
        const glm::u8vec4& colour;
    };
    const std::vector<Row> rows = {{"unselected", 100, white}, {"selected", 200, red}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // With radius 10 the ring crosses the row's centre line at x + 10 and x - 10, and a reach
        // of 2 takes in its 1.5 pixel stroke.
        EXPECT_TRUE(ringNear(row.x + 10, 100, 2, row.colour)) << "right";
        EXPECT_TRUE(ringNear(row.x - 10, 100, 2, row.colour)) << "left";
        EXPECT_TRUE(ringNear(row.x, 90, 2, row.colour)) << "top";
        EXPECT_TRUE(ringNear(row.x, 110, 2, row.colour)) << "bottom";
        // Blending was switched off in SetUp(). Had draw() left it off, a fill with alpha 0 would
        // have replaced the grey with its own colour.
        EXPECT_TRUE(untouched(row.x, 100)) << "the fill showed at the centre";
        // 5 across and 5 up is about 7.1 from the centre, well inside the ring; the 14 pixel
        // probes below lie 4 outside it.
        EXPECT_TRUE(untouched(row.x + 5, 100 - 5)) << "the fill showed inside the ring";
        EXPECT_TRUE(untouched(row.x + 14, 100)) << "something outside the ring";
        EXPECT_TRUE(untouched(row.x, 100 + 14)) << "something outside the ring";
    }
}

TEST_F(JointDrawTest, LooksLikeAnOutlineCircleOfItsRadiusInItsStrokeWidth) {
    struct Row {
        std::string name;
        bool selected;
        float radius;
        float strokeWidth;
        ofColor outline;
    };
    const std::vector<Row> rows = {
        {"default unselected", false, 10.0f, 1.5f, ofColor(255, 255, 255, 255)},
        {"default selected", true, 10.0f, 1.5f, ofColor(255, 0, 0, 255)},
        {"larger and thicker", false, 25.0f, 4.0f, ofColor(255, 255, 255, 255)},
    };
    // The block is 80 wide around the centre (300, 300). The largest joint reaches 25 plus half
    // its stroke of 4, which is 27, so it fits within the 40 on each side.
    const int left = 260;
    const int top = 260;
    const int size = 80;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearToBackground();
        CircleJoint joint;
        joint.position = Vec2(300.0f, 300.0f);
        joint.radius = row.radius;
        joint.strokeWidth = row.strokeWidth;
        if (row.selected) joint.select();
        joint.draw();
        // Copied before the window is cleared for the reference circle.
        const std::vector<glm::u8vec4> drawn = PixelBlock(left, top, size, size).all();

        clearToBackground();
        ofPushStyle();
        ofNoFill();
        ofSetColor(row.outline);
        ofSetLineWidth(row.strokeWidth);
        // Drawn at the joint's own position, so both circles are rasterised alike and the
        // comparison can demand identical pixels without a tolerance.
        ofDrawCircle(300.0f, 300.0f, row.radius);
        ofPopStyle();
        const std::vector<glm::u8vec4> expected = PixelBlock(left, top, size, size).all();

        int differing = 0;
        // Counts the reference's own pixels: two blank images would also have no differences.
        int ring = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (!sameColour(drawn[i], expected[i])) ++differing;
            if (!sameColour(expected[i], background)) ++ring;
        }
        EXPECT_EQ(differing, 0) << "pixels differ from an outline circle of radius " << row.radius << ", width "
                                << row.strokeWidth;
        EXPECT_GT(ring, 0) << "the reference drew nothing";
    }
}

TEST_F(JointDrawTest, HiddenOrDisabledJointsDrawNothing) {
    struct Row {
        std::string name;
        bool visible;
        bool enabled;
    };
    const std::vector<Row> rows = {
        {"hidden", false, true}, {"disabled", true, false}, {"hidden and disabled", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearToBackground();
        CircleJoint joint;
        // With radius 10 the joint would cover 90 to 110, inside the 40 x 40 block read from (80,
        // 80).
        joint.position = Vec2(100.0f, 100.0f);
        joint.visible = row.visible;
        joint.enabled = row.enabled;
        // Selecting it makes sure that the selected state does not override the flags.
        joint.select();
        joint.draw();
        int drawn = 0;
        for (const glm::u8vec4& pixel : PixelBlock(80, 80, 40, 40).all()) {
            drawn += sameColour(pixel, background) ? 0 : 1;
        }
        EXPECT_EQ(drawn, 0);
    }
}

TEST_F(JointDrawTest, LeavesAlphaBlendingOnAndTheRestOfTheStyleAsFound) {
    // The style is set to unusual values, so a draw() that put back defaults instead of the
    // caller's style would be noticed.
    ofSetColor(10, 20, 30, 40);
    ofSetLineWidth(3.0f);
    ofNoFill();
    ofSetCircleResolution(7);
    CircleJoint joint;
    joint.select();
    joint.draw();

    const ofStyle after = ofGetStyle();
    // Blending is the one setting expected to change: SetUp() switched it off and draw() leaves it
    // on. It is checked in openFrameworks' style and in GL itself.
    EXPECT_EQ(after.blendMode, OF_BLENDMODE_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(after.color, ofColor(10, 20, 30, 40));
    EXPECT_EQ(after.lineWidth, 3.0f);
    EXPECT_EQ(after.fill, OF_OUTLINE);
    EXPECT_EQ(after.circleResolution, 7);
    GLfloat lineWidth = 0.0f;
    // ofGetStyle() reports only what openFrameworks has recorded. GL is asked separately, because
    // it could still hold the joint's 1.5 while the recorded width says 3.
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    EXPECT_EQ(lineWidth, 3.0f) << "the GL line width was not restored";
}

} // namespace
