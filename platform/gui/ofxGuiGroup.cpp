// The group control: a header and a column of controls.
#include "ofxGuiGroup.h"

#include <algorithm>

#include "ofGraphics.h"

ofxGuiGroup* ofxGuiGroup::setup(const std::string& groupName, float groupX, float groupY) {
    setName(groupName);
    setPosition(groupX, groupY);
    return this;
}

void ofxGuiGroup::add(ofxBaseGui* control) {
    control->unregisterMouseEvents();
    controls.push_back(control);
    layout();
}

void ofxGuiGroup::clear() {
    controls.clear();
    layout();
}

ofxBaseGui* ofxGuiGroup::getControl(size_t index) const {
    return index < controls.size() ? controls[index] : nullptr;
}

void ofxGuiGroup::setSize(float newWidth, float newHeight) {
    headerWidth = newWidth;
    headerHeight = newHeight;
    layout();
}

void ofxGuiGroup::shapeChanged() { layout(); }

void ofxGuiGroup::layout() {
    float nextY = y + headerHeight + spacing;
    float widest = headerWidth;
    for (ofxBaseGui* control : controls) {
        control->setPosition(x, nextY);
        nextY += control->getHeight() + spacing;
        widest = std::max(widest, control->getWidth());
    }
    // Set the box directly: setSize would come back here.
    width = widest;
    height = controls.empty() ? headerHeight : nextY - spacing - y;
}

// A control's listener may change or destroy this group (a choice that
// rebuilds a list): after a control took an event, return at once.
bool ofxGuiGroup::mousePressed(ofMouseEventArgs& args) {
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i]->mousePressed(args)) return true;
    }
    if (!isGuiDrawing() || !contains(args.x, args.y)) return false;
    holdingPress = true;
    return true;
}

bool ofxGuiGroup::mouseDragged(ofMouseEventArgs& args) {
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i]->mouseDragged(args)) return true;
    }
    return holdingPress;
}

bool ofxGuiGroup::mouseReleased(ofMouseEventArgs& args) {
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i]->mouseReleased(args)) return true;
    }
    const bool wasHolding = holdingPress;
    holdingPress = false;
    return wasHolding;
}

void ofxGuiGroup::render() {
    ofFill();
    ofSetColor(70, 70, 70);
    ofDrawRectangle(x, y, width, headerHeight);
    ofSetColor(255, 255, 255);
    drawLabel(name, x + 4.0f, headerHeight);
    for (ofxBaseGui* control : controls) control->draw();
}
