#include "CircleJoint.h"

#include "ofGraphics.h"

namespace ofx {
namespace velmora {

CircleJoint::CircleJoint() { setDefaultProperties(); }

void CircleJoint::setDefaultProperties() { radius = 10.0f; }

void CircleJoint::update() {}

void CircleJoint::draw() {
    if (!visible || !enabled) return;

    // Switched on before the style is pushed, so it stays on after the pop:
    // the transparent fills vanish only with blending.
    ofEnableAlphaBlending();

    ofPushStyle();
    ofFill();
    ofSetColor(selected ? fillColorSelected : fillColor);
    ofDrawCircle(position.x, position.y, radius);

    ofNoFill();
    ofSetColor(selected ? strokeColorSelected : strokeColor);
    ofSetLineWidth(strokeWidth);
    ofDrawCircle(position.x, position.y, radius);
    ofPopStyle();
}

bool CircleJoint::hitTest(const Vec2& point) const { return position.distance(point) < radius; }

} // namespace velmora
} // namespace ofx
