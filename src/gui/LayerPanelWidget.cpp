/*
 * Draws the stacking order of the surfaces as a column of boxes, read afresh from the surface
 * manager on each draw. Nothing is cached, so a change in order or selection shows on the next
 * frame without any event.
 */
#include "LayerPanelWidget.h"

#include "ofAppRunner.h"
#include "ofGraphics.h"

#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

namespace {
constexpr int boxWidth = 45;
constexpr int boxHeight = 20;
constexpr int boxSpacing = 10;
constexpr int rightMargin = 20;
constexpr int topBoxY = 40;
constexpr int labelInset = 66;
constexpr int labelY = 30;
} // namespace

LayerPanelWidget::LayerPanelWidget() : surfaceManager(nullptr) {}

void LayerPanelWidget::setup() {}

void LayerPanelWidget::update() {}

void LayerPanelWidget::draw() {
    if (surfaceManager == nullptr) return;

    const int count = surfaceManager->size();
    const int windowWidth = ofGetWidth();
    const BaseSurface* selected = surfaceManager->getSelectedSurface();
    for (int i = 0; i < count; ++i) {
        ofPushStyle();
        ofSetColor(255, 255, 255);
        // Corner mode makes x and y below the box's top left corner, whatever mode the caller had
        // set; the pop restores the caller's style.
        ofSetRectMode(OF_RECTMODE_CORNER);
        if (surfaceManager->getSurface(i) == selected) {
            ofFill();
        } else {
            ofNoFill();
        }
        ofDrawBitmapString("Layers", windowWidth - labelInset, labelY);
        // The last surface lies on top, so it gets the top box.
        const int y = (boxHeight + boxSpacing) * (count - 1 - i) + topBoxY;
        // With three surfaces in a window 800 wide, x is 735, surface 0 gets y 100 and surface 2
        // gets y 40.
        ofDrawRectangle(windowWidth - rightMargin - boxWidth, y, boxWidth, boxHeight);
        ofPopStyle();
    }
}

void LayerPanelWidget::onMousePressed(ofMouseEventArgs&) {}

void LayerPanelWidget::onMouseReleased(ofMouseEventArgs&) {}

void LayerPanelWidget::onMouseDragged(ofMouseEventArgs&) {}

bool LayerPanelWidget::inside(float, float) { return false; }

void LayerPanelWidget::setSurfaceManager(SurfaceManager* manager) { surfaceManager = manager; }

} // namespace velmora
} // namespace ofx
