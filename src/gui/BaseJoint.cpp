/*
 * Holds the position, colours and flags of a draggable handle and turns pointer events into
 * movement. A press only records the grab offset; the joint moves once other code has called
 * startDrag, and until stopDrag or a release. Hit testing goes through a virtual method, so a
 * derived shape decides what counts as a grab.
 */
#include "BaseJoint.h"

#include "ofMouseEventArgs.h"

namespace ofx {
namespace velmora {

BaseJoint::BaseJoint() {
    setDefaultColors();
    setDefaultProperties();
}

void BaseJoint::update() {}

void BaseJoint::draw() {}

bool BaseJoint::hitTest(const Vec2&) const { return false; }

void BaseJoint::setDefaultColors() {
    fillColor = ofColor(0, 255, 255, 0);
    strokeColor = ofColor(255, 255, 255, 255);
    fillColorSelected = ofColor(255, 255, 0, 0);
    strokeColorSelected = ofColor(255, 0, 0, 255);
}

void BaseJoint::setDefaultProperties() {
    enabled = true;
    visible = true;
    position = Vec2(20.0f, 20.0f);
    clickDistance = Vec2(0.0f, 0.0f);
    dragging = false;
    selected = false;
    strokeWidth = 1.5f;
}

void BaseJoint::mousePressed(ofMouseEventArgs& args) {
    const Vec2 pointer(args.x, args.y);
    // With the joint at (100, 50), a press at (97, 52) stores (3, -2).
    if (hitTest(pointer)) clickDistance = position - pointer;
}

void BaseJoint::mouseDragged(ofMouseEventArgs& args) {
    if (!dragging) return;
    // Adding the offset keeps the grabbed spot under the pointer instead of centring the joint on
    // it.
    position = Vec2(args.x, args.y) + clickDistance;
}

void BaseJoint::mouseReleased(int, int, int) { stopDrag(); }

void BaseJoint::startDrag() { dragging = true; }

void BaseJoint::stopDrag() { dragging = false; }

bool BaseJoint::isDragged() const { return dragging; }

void BaseJoint::select() { selected = true; }

void BaseJoint::unselect() { selected = false; }

bool BaseJoint::isSelected() const { return selected; }

void BaseJoint::setClickDistance(Vec2 newClickDistance) { clickDistance = newClickDistance; }

} // namespace velmora
} // namespace ofx
