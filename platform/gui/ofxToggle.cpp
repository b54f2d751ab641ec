// The check box control.
#include "ofxToggle.h"

#include "ofGraphics.h"

namespace {

/// Space between the box's edge and the check box, and around the check mark.
constexpr float margin = 2.0f;

} // namespace

ofxToggle::ofxToggle(const ofParameter<bool>& boundValue, float toggleWidth, float toggleHeight) {
    setup(boundValue, toggleWidth, toggleHeight);
}

ofxToggle* ofxToggle::setup(const ofParameter<bool>& boundValue, float toggleWidth, float toggleHeight) {
    // The toggle now shares the caller's stored value, so a change made through either handle
    // shows at the next draw. Listeners on the toggle's former value do not follow.
    value.makeReferenceTo(boundValue);
    setSize(toggleWidth, toggleHeight);
    return this;
}

ofxToggle* ofxToggle::setup(const std::string& toggleName, bool initialValue, float toggleWidth, float toggleHeight) {
    value.setName(toggleName);
    value.setWithoutEventNotifications(initialValue);
    setSize(toggleWidth, toggleHeight);
    return this;
}

bool ofxToggle::operator=(bool newValue) {
    // Goes through ofParameter's assignment, so listeners run even when the value stays the same.
    value = newValue;
    return newValue;
}

// The name lives in the shared parameter, so renaming here renames it for every handle; the base
// class's name field is not used.
void ofxToggle::setName(const std::string& newName) { value.setName(newName); }

std::string ofxToggle::getName() const { return value.getName(); }

bool ofxToggle::mousePressed(ofMouseEventArgs& args) {
    if (!isGuiDrawing() || !contains(args.x, args.y)) return false;
    // Must come before value.set, which may end this object's life.
    holdingPress = true;
    // The listeners may delete this toggle: nothing of it is touched after set.
    value.set(!value.get());
    return true;
}

// Once a press was taken, drags are consumed even outside the box, until the release.
bool ofxToggle::mouseDragged(ofMouseEventArgs&) { return holdingPress; }

bool ofxToggle::mouseReleased(ofMouseEventArgs&) {
    // The value already flipped on the press; the release only ends the hold, and is consumed only
    // if this toggle had one.
    const bool wasHolding = holdingPress;
    holdingPress = false;
    return wasHolding;
}

ofRectangle ofxToggle::getCheckboxShape() const {
    const float side = height - 2.0f * margin;
    return ofRectangle(x + margin, y + margin, side, side);
}

void ofxToggle::render() {
    ofFill();
    ofSetColor(40, 40, 40);
    ofDrawRectangle(x, y, width, height);

    // Same geometry as getCheckboxShape; keep the two in step. A height of 18 gives a side of 18 -
    // 4 = 14.
    const float side = height - 2.0f * margin;
    const float boxX = x + margin;
    const float boxY = y + margin;
    if (value.get()) {
        ofSetColor(230, 230, 230);
        ofDrawRectangle(boxX, boxY, side, side);
    } else {
        ofNoFill();
        ofSetColor(140, 140, 140);
        ofDrawRectangle(boxX, boxY, side, side);
        ofFill();
    }

    ofSetColor(255, 255, 255);
    drawLabel(value.getNameReference(), boxX + side + 2.0f * margin, height);
}
