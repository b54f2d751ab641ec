// The scale handle: where it is placed for a bounding box, what it draws, the
// scale a drag computes and the reports it sends, and that a handle dragged
// onto the centre, or a surface without extent, gives nothing non-finite.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "GlTestWindow.h"
#include "MouseEvents.h"
#include "PixelProbe.h"
#include "WindowPixelsTest.h"
#include "ofAppRunner.h"
#include "ofEvent.h"
#include "ofGL.h"
#include "ofGraphics.h"
#include "ofMouseEventArgs.h"

#include "geometry/Vec3.h"
#include "gui/GuiWidgetEvent.h"
#include "gui/ScaleWidget.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"

namespace {

using ofx::velmora::BaseSurface;
using ofx::velmora::GuiWidgetEvent;
using ofx::velmora::QuadSurface;
using ofx::velmora::ScaleWidget;
using ofx::velmora::SurfaceManager;
using ofx::velmora::Vec3;
using velmora_test::litPixels;
using velmora_test::pixelNear;
using velmora_test::white;

/// Whether the handle square is exactly (x, y, 20, 20): strictly inside just
/// within its four corners, outside on its border.
::testing::AssertionResult handleAt(ScaleWidget& widget, float x, float y) {
    // Probing 0.01 in from each corner while the border itself must miss pins the square to a
    // hundredth of a pixel: a handle shifted by 1 would leave two of the corner points outside.
    const float in = 0.01f;
    const bool corners = widget.inside(x + in, y + in) && widget.inside(x + 20 - in, y + in) &&
                         widget.inside(x + in, y + 20 - in) && widget.inside(x + 20 - in, y + 20 - in);
    // Takes the middle of each side, so one inclusive comparison in inside() is enough to fail the
    // check.
    const bool border = widget.inside(x, y + 10) || widget.inside(x + 20, y + 10) || widget.inside(x + 10, y) ||
                        widget.inside(x + 10, y + 20);
    if (corners && !border) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the handle is not the square at (" << x << ", " << y << ")"
                                         << (corners ? " (its border counts as inside)" : "");
}

/// Stands in for projection mapping mode: scales the selected surface live on
/// every dragged report, as the mode does, and keeps the report types.
class ModeStandIn {
public:
    std::vector<int> types;

    ModeStandIn(ScaleWidget& widget, SurfaceManager& manager) : widget(widget), manager(manager) {
        ofAddListener(widget.widgetEvent, this, &ModeStandIn::onWidgetEvent, OF_EVENT_ORDER_AFTER_APP);
    }
    ~ModeStandIn() {
        ofRemoveListener(widget.widgetEvent, this, &ModeStandIn::onWidgetEvent, OF_EVENT_ORDER_AFTER_APP);
    }
    // The registration belongs to one address, so a copy would receive no reports and yet try to
    // remove a listener in its destructor.
    ModeStandIn(const ModeStandIn&) = delete;
    ModeStandIn& operator=(const ModeStandIn&) = delete;

private:
    void onWidgetEvent(GuiWidgetEvent& event) {
        // Recorded before the selection is looked at, so a report sent with nothing selected would
        // still show up in the list.
        types.push_back(event.args.type);
        BaseSurface* surface = manager.getSelectedSurface();
        // The scale is read back while the report is being delivered, so this works only because
        // the widget computes its new scale before it sends the dragged report.
        if (event.args.type == ofMouseEventArgs::Dragged && surface != nullptr) surface->scaleTo(widget.getScale());
    }

    ScaleWidget& widget;
    SurfaceManager& manager;
};

class ScaleWidgetTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function, so the failure
        // has to be checked here before the window is used.
        if (HasFatalFailure()) return;
        velmora_test::useWindowPixelMatrices();
        // addQuad() puts its quads into the active preset, so one has to exist before a test body
        // runs.
        manager.createPreset();
    }

    /// A quad whose bounding box is (x, y, w, h), added to the active preset.
    QuadSurface* addQuad(float x, float y, float w, float h) {
        QuadSurface* quad = new QuadSurface();
        // Goes from the top-left corner down, right and up again, with y growing downwards. The
        // first and third vertices span the bounding box.
        quad->setVertices({Vec3(x, y, 0), Vec3(x, y + h, 0), Vec3(x + w, y + h, 0), Vec3(x + w, y, 0)});
        // The quad is handed to the manager as a raw pointer and the tests do not delete it; the
        // returned pointer is just for looking at it later.
        manager.addSurface(quad);
        return quad;
    }

    // The mouse helpers call the widget's handlers directly, so the tests do not depend on how the
    // window delivers events.
    void press(float x, float y) {
        ofMouseEventArgs args = velmora_test::pressAt(x, y);
        widget.onMousePressed(args);
    }
    void drag(float x, float y) {
        ofMouseEventArgs args = velmora_test::dragTo(x, y);
        widget.onMouseDragged(args);
    }
    void release(float x, float y) {
        ofMouseEventArgs args = velmora_test::releaseAt(x, y);
        widget.onMouseReleased(args);
    }

    // Declared before the widget, and so destroyed after it, because the widget is given a pointer
    // to this manager.
    SurfaceManager manager;
    ScaleWidget widget;
};

TEST_F(ScaleWidgetTest, StartsAtTheOriginWithScaleOne) {
    EXPECT_TRUE(handleAt(widget, 0, 0));
    EXPECT_EQ(widget.getScale(), 1.0f);
}

TEST_F(ScaleWidgetTest, TheHandleGoesOnTheTopRightCornerOfTheSelectedSurfacesBox) {
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    QuadSurface* other = addQuad(500, 300, 100, 200);

    {
        SCOPED_TRACE("a surface already selected when the manager is set");
        manager.selectSurface(quad);
        widget.setSurfaceManager(&manager);
        // The box's top-right corner is (300, 100), and the 20 pixel square is centred on it: 300
        // - 10 and 100 - 10.
        EXPECT_TRUE(handleAt(widget, 290, 90));
    }
    {
        SCOPED_TRACE("a newly selected surface, on the next update");
        manager.selectSurface(other);
        EXPECT_TRUE(handleAt(widget, 290, 90)) << "not before the update";
        widget.update();
        EXPECT_TRUE(handleAt(widget, 590, 290));
    }
    {
        SCOPED_TRACE("with nothing selected the handle keeps its place and still answers");
        manager.deselectSurface();
        widget.update();
        EXPECT_TRUE(handleAt(widget, 590, 290));
    }
    {
        SCOPED_TRACE("the press border: on it is outside, one pixel in is inside");
        manager.selectSurface(quad);
        widget.update();
        // The handle spans 290 to 310 across and 90 to 110 down, so x = 290 and y = 110 lie
        // exactly on its left and bottom sides.
        EXPECT_FALSE(widget.inside(290, 100));
        EXPECT_TRUE(widget.inside(291, 100));
        EXPECT_FALSE(widget.inside(300, 110));
        EXPECT_TRUE(widget.inside(300, 109));
    }
}

TEST_F(ScaleWidgetTest, DrawsTheLineTheCentreMarkAndTheHandleOutlineInWhite) {
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    manager.selectSurface(quad);
    widget.setSurfaceManager(&manager);
    // No update() is needed first: setting the manager has already placed the handle for the
    // selected quad.
    widget.draw();

    EXPECT_TRUE(pixelNear(250, 125, white)) << "the line from (200, 150) to (300, 100)";
    // The mark covers 195 to 205 by 145 to 155. Counting one pixel inside its edges keeps edge
    // rasterisation out of the result.
    EXPECT_EQ(litPixels(196, 146, 204, 154), 8 * 8) << "the filled 10 x 10 square on the centre";
    EXPECT_EQ(litPixels(207, 152, 214, 158), 0) << "and nothing beside it";
    EXPECT_TRUE(pixelNear(290, 104, white)) << "handle outline, left side";
    EXPECT_TRUE(pixelNear(310, 104, white)) << "handle outline, right side";
    EXPECT_TRUE(pixelNear(304, 90, white)) << "handle outline, top";
    // This strip lies below the line's end at (300, 100), so the line cannot light it and a filled
    // handle would.
    EXPECT_EQ(litPixels(294, 104, 306, 107), 0) << "the handle is not filled";
    EXPECT_EQ(litPixels(0, 300, ofGetWidth(), ofGetHeight()), 0) << "nothing else";
}

TEST_F(ScaleWidgetTest, DrawsNothingAndIgnoresDragsWithoutAManager) {
    widget.draw();
    EXPECT_EQ(litPixels(0, 0, 200, 200), 0);

    ModeStandIn mode(widget, manager);
    // (10, 10) is the middle of the handle at its starting place, so the press is refused for want
    // of a manager and not because it misses.
    press(10, 10);
    drag(50, 50);
    release(50, 50);
    EXPECT_TRUE(mode.types.empty());
    EXPECT_EQ(widget.getScale(), 1.0f);
}

TEST_F(ScaleWidgetTest, DraggingTheHandleComputesTheScaleFromTheDistanceToTheCentre) {
    // Box (100, 100, 160, 120): centre (180, 160), top-right corner (260, 100),
    // 100 pixels apart along (0.8, -0.6).
    QuadSurface* quad = addQuad(100, 100, 160, 120);
    manager.selectSurface(quad);
    widget.setSurfaceManager(&manager);
    ModeStandIn mode(widget, manager);

    press(260, 100);
    // The pointer is written as centre plus direction times distance, here (300, 70). The result
    // is the surface's scale times the new distance over the old one: 1 * 150 / 100.
    drag(180 + 0.8f * 150, 160 - 0.6f * 150);
    EXPECT_FLOAT_EQ(widget.getScale(), 1.5f) << "100 to 150 pixels from the centre";
    EXPECT_FLOAT_EQ(quad->getScale(), 1.5f);

    drag(180 + 0.8f * 300, 160 - 0.6f * 300);
    EXPECT_FLOAT_EQ(widget.getScale(), 3.0f) << "a second step before a frame chains on the first";

    widget.draw(); // re-anchors on the scaled box: the handle keeps the pointer's direction
    EXPECT_TRUE(widget.inside(180 + 0.8f * 300, 160 - 0.6f * 300));

    // Directly opposite the corner at distance 150: 3 / 300 * 150 = 1.5, with no negative scale
    // for crossing the centre.
    drag(180 - 0.8f * 150, 160 + 0.6f * 150);
    EXPECT_FLOAT_EQ(widget.getScale(), 1.5f) << "distance counts, not the side of the centre";

    release(0, 0);
    release(0, 0);
    // The numbers are the mouse event types: 0 pressed, 3 dragged, 2 released.
    EXPECT_EQ(mode.types, (std::vector<int>{0, 3, 3, 3, 2})) << "a release without a drag sends nothing";
}

TEST_F(ScaleWidgetTest, StepsBetweenFramesChainOnThePreviousStepsLine) {
    QuadSurface* quad = addQuad(100, 100, 160, 120); // centre (180, 160), corner distance 100
    manager.selectSurface(quad);
    widget.setSurfaceManager(&manager);

    // Nobody scales the surface here, so its scale stays 1 and each step is
    // measured against the pointer distance of the step before.
    press(260, 100);
    drag(180 + 0.8f * 150, 160 - 0.6f * 150);
    EXPECT_FLOAT_EQ(widget.getScale(), 1.5f);
    drag(180 + 0.8f * 300, 160 - 0.6f * 300);
    EXPECT_FLOAT_EQ(widget.getScale(), 2.0f) << "1 / 150 * 300";
    // Without this draw the next step would be measured against the last pointer distance and give
    // 1 / 300 * 50, about 0.17.
    widget.draw(); // the line gets the box's corner distance again
    drag(180 + 0.8f * 50, 160 - 0.6f * 50);
    EXPECT_FLOAT_EQ(widget.getScale(), 0.5f) << "1 / 100 * 50";
    release(0, 0);
}

TEST_F(ScaleWidgetTest, AfterADragTheHandleStaysInThePointersDirectionAtTheCornerDistance) {
    QuadSurface* quad = addQuad(100, 100, 160, 120); // centre (180, 160), corner distance 100
    manager.selectSurface(quad);
    widget.setSurfaceManager(&manager);
    ModeStandIn mode(widget, manager);

    press(260, 100);
    drag(180 + 150, 160); // straight to the right of the centre, 150 away
    release(330, 160);
    widget.draw();
    // The box grew by 1.5 about its centre: corner distance 150, to the right.
    EXPECT_TRUE(handleAt(widget, 180 + 150 - 10, 160 - 10));
}

TEST_F(ScaleWidgetTest, APressOutsideTheHandleOrWithoutASelectionStartsNoDrag) {
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    manager.selectSurface(quad);
    widget.setSurfaceManager(&manager);
    ModeStandIn mode(widget, manager);

    // Ten pixels left of the handle's left side at x = 290, though level with its middle.
    press(280, 100);
    drag(400, 100);
    release(400, 100);
    EXPECT_TRUE(mode.types.empty()) << "press beside the handle";

    manager.deselectSurface();
    // The handle still sits at (290, 90) after the deselection, so this press does hit it and the
    // missing selection alone must stop the drag.
    press(300, 100);
    drag(400, 100);
    release(400, 100);
    EXPECT_TRUE(mode.types.empty()) << "press on the handle with nothing selected";
    EXPECT_EQ(quad->getScale(), 1.0f);
}

TEST_F(ScaleWidgetTest, ASelectionChangeDuringADragLeavesTheHandleAlone) {
    QuadSurface* quad = addQuad(100, 100, 200, 100);
    QuadSurface* other = addQuad(500, 300, 100, 200);
    manager.selectSurface(quad);
    widget.setSurfaceManager(&manager);

    // The press alone starts the drag, and from then on an update must not pull the handle to
    // another box.
    press(300, 100);
    manager.selectSurface(other);
    widget.update();
    EXPECT_TRUE(handleAt(widget, 290, 90));
    release(300, 100);
    // The box is passed in directly instead of through update(); its corner (600, 100 + 200) is
    // reached only once the release has ended the drag.
    widget.setRect(other->getBoundingBox());
    EXPECT_TRUE(handleAt(widget, 590, 290)) << "after the release it follows again";
}

TEST_F(ScaleWidgetTest, DraggingOntoTheCentreIsHarmless) {
    QuadSurface* quad = addQuad(100, 100, 160, 120); // centre (180, 160), corner (260, 100)
    manager.selectSurface(quad);
    widget.setSurfaceManager(&manager);
    ModeStandIn mode(widget, manager);
    const std::vector<Vec3> before = quad->getVertices();

    press(260, 100);
    // Distance 0 makes the computed factor 0, which would flatten the quad into a point it could
    // not be scaled back from.
    drag(180, 160);
    EXPECT_TRUE(std::isfinite(widget.getScale()));
    EXPECT_EQ(quad->getScale(), 1.0f) << "the surface refuses to collapse";
    EXPECT_EQ(quad->getVertices(), before);

    // The previous pointer distance is 0 and cannot be divided by, so the step falls back on the
    // corner distance: 1 / 100 * 50.
    drag(180 + 0.8f * 50, 160 - 0.6f * 50);
    EXPECT_FLOAT_EQ(widget.getScale(), 0.5f) << "from the centre, measured against the corner distance";
    EXPECT_FLOAT_EQ(quad->getScale(), 0.5f);

    drag(180, 160);
    widget.draw();
    // Halved about (180, 160) the box measures 80 x 60, with its corner at (220, 130).
    EXPECT_TRUE(handleAt(widget, 180 + 40 - 10, 160 - 30 - 10)) << "back on the (halved) box's corner";
    // The draw set the line to the halved box's corner distance of 50, so 0.5 / 50 * 100 brings
    // the scale back to 1.
    drag(180 + 0.8f * 100, 160 - 0.6f * 100);
    EXPECT_FLOAT_EQ(quad->getScale(), 1.0f);
    release(0, 0);
}

TEST_F(ScaleWidgetTest, ASurfaceWithoutExtentGivesOnlyFiniteValues) {
    QuadSurface* point = new QuadSurface();
    // With four equal vertices the centre and the corner coincide, so the corner distance is 0
    // before any drag has begun.
    point->setVertices({Vec3(400, 300, 0), Vec3(400, 300, 0), Vec3(400, 300, 0), Vec3(400, 300, 0)});
    manager.addSurface(point);
    manager.selectSurface(point);
    widget.setSurfaceManager(&manager);
    ModeStandIn mode(widget, manager);

    widget.draw();
    EXPECT_TRUE(handleAt(widget, 390, 290)) << "the handle sits on the point";
    press(400, 300);
    drag(450, 300);
    EXPECT_TRUE(std::isfinite(widget.getScale()));
    widget.draw();
    EXPECT_TRUE(handleAt(widget, 390, 290));
    for (const Vec3& v : point->getVertices()) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
    release(450, 300);
}

} // namespace
