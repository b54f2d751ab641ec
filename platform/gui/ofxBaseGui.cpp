// The base GUI control: geometry, mouse registration and the on-screen test.
#include "ofxBaseGui.h"

#include "ofBitmapFont.h"

#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGraphics.h"

// Each new control copies these two values in its constructor, so changing them later leaves
// existing boxes as they are.
float ofxBaseGui::defaultWidth = 200.0f;
float ofxBaseGui::defaultHeight = 18.0f;

ofxBaseGui::ofxBaseGui() : width(defaultWidth), height(defaultHeight) { registerMouseEvents(); }

// The event registrations hold this object's address, so they must go before its memory does. Does
// nothing when a group has already taken the events over.
ofxBaseGui::~ofxBaseGui() { unregisterMouseEvents(); }

void ofxBaseGui::draw() {
    lastDrawnFrame = ofGetFrameNum();
    drawn = true;
    // Colour and fill changes made by render() stay inside this push and pop, so they don't leak
    // into whatever is drawn next.
    ofPushStyle();
    render();
    ofPopStyle();
}

void ofxBaseGui::setPosition(float newX, float newY) {
    x = newX;
    y = newY;
    shapeChanged();
}

void ofxBaseGui::setPosition(const ofVec3f& position) { setPosition(position.x, position.y); }

ofVec3f ofxBaseGui::getPosition() const { return ofVec3f(x, y, 0.0f); }

void ofxBaseGui::setSize(float newWidth, float newHeight) {
    width = newWidth;
    height = newHeight;
    shapeChanged();
}

ofRectangle ofxBaseGui::getShape() const { return ofRectangle(x, y, width, height); }

void ofxBaseGui::setName(const std::string& newName) { name = newName; }

std::string ofxBaseGui::getName() const { return name; }

void ofxBaseGui::registerMouseEvents() {
    if (mouseEventsRegistered) return;
    ofCoreEvents& events = ofEvents();
    // The pointers name the base methods, but these are virtual, so an event reaches the derived
    // control's override. unregisterMouseEvents must pass the same object, method and priority for
    // the removal to match.
    ofAddListener(events.mousePressed, this, &ofxBaseGui::mousePressed, OF_EVENT_ORDER_BEFORE_APP);
    ofAddListener(events.mouseDragged, this, &ofxBaseGui::mouseDragged, OF_EVENT_ORDER_BEFORE_APP);
    ofAddListener(events.mouseReleased, this, &ofxBaseGui::mouseReleased, OF_EVENT_ORDER_BEFORE_APP);
    mouseEventsRegistered = true;
}

void ofxBaseGui::unregisterMouseEvents() {
    if (!mouseEventsRegistered) return;
    ofCoreEvents& events = ofEvents();
    ofRemoveListener(events.mousePressed, this, &ofxBaseGui::mousePressed, OF_EVENT_ORDER_BEFORE_APP);
    ofRemoveListener(events.mouseDragged, this, &ofxBaseGui::mouseDragged, OF_EVENT_ORDER_BEFORE_APP);
    ofRemoveListener(events.mouseReleased, this, &ofxBaseGui::mouseReleased, OF_EVENT_ORDER_BEFORE_APP);
    mouseEventsRegistered = false;
}

bool ofxBaseGui::mousePressed(ofMouseEventArgs&) { return false; }

bool ofxBaseGui::mouseDragged(ofMouseEventArgs&) { return false; }

bool ofxBaseGui::mouseReleased(ofMouseEventArgs&) { return false; }

// Cuts the text to the free room and keeps the result until the text or the room changes. For a
// control at x = 10, 200 wide, with left = 30, the room is 10 + 200 - 4 - 30 = 176 pixels. Moving
// the control shifts x and left together, so the cached cut normally survives.
void ofxBaseGui::drawLabel(const std::string& text, float left, float rowHeight) {
    constexpr float rightMargin = 4.0f;
    const float room = x + width - rightMargin - left;
    if (text != labelSource || room != labelRoom) {
        labelSource = text;
        labelRoom = room;
        // Every UTF-8 character takes one cell; continuation bytes take none.
        const int cells = room > 0.0f ? static_cast<int>(room) / ofBitmapFont::cellWidth : 0;
        size_t end = 0;
        int used = 0;
        while (end < text.size()) {
            size_t next = end + 1;
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
            // Tested before the character is taken, so zero cells give an empty label and a
            // multi-byte character is kept whole or dropped whole. With one cell, "né" (three
            // bytes) stops at end = 1.
            if (used == cells) break;
            ++used;
            end = next;
        }
        labelText.assign(text, 0, end);
    }
    // Centres the text line in the row, then adds the ascent because the string is placed by its
    // baseline.
    const float baseline = y + (rowHeight - static_cast<float>(ofBitmapFont::lineHeight)) * 0.5f +
                           static_cast<float>(ofBitmapFont::ascent);
    ofDrawBitmapString(labelText, left, baseline);
}

// A control drawn in frame 10 reacts in frames 10 and 11, not 12. The drawn flag is needed because
// lastDrawnFrame starts at 0, which would otherwise pass in frames 0 and 1.
bool ofxBaseGui::isGuiDrawing() const { return drawn && ofGetFrameNum() <= lastDrawnFrame + 1; }

bool ofxBaseGui::contains(float px, float py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
}
