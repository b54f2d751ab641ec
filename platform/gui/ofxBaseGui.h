#pragma once
// The base of the GUI controls: a box on screen that listens to the mouse.

#include <cstdint>
#include <string>

#include "ofMouseEventArgs.h"
#include "ofRectangle.h"
#include "ofVec3f.h"

/// A GUI control: a named box in window pixels that draws itself and reacts
/// to the mouse.
///
/// A control listens to the platform's mouse press, drag and release events
/// (ofEvents()) at OF_EVENT_ORDER_BEFORE_APP from its construction until its
/// destruction or `unregisterMouseEvents`, so it sees them before the
/// application and consumes the ones it acts on. It acts on the mouse only
/// while it is on screen: when it was drawn in the current frame or the one
/// before (by ofGetFrameNum()), never before its first draw. A control that
/// is not drawn therefore ignores clicks even while it listens.
///
/// A group (ofxGuiGroup) takes over the mouse events of the controls added to
/// it and hands them on; a control may still listen itself again with
/// `registerMouseEvents`, and then acts on each click once.
///
/// Controls are neither copyable nor movable: the event registrations are
/// bound to the object's address. Main thread only.
class ofxBaseGui {
public:
    /// Width of a control set up without a width, in pixels.
    static float defaultWidth;
    /// Height of a control row (a toggle, a group's header), in pixels.
    static float defaultHeight;

    /// A control of the default size at (0, 0), listening to the mouse.
    ofxBaseGui();
    /// Stops listening to the mouse.
    virtual ~ofxBaseGui();

    ofxBaseGui(const ofxBaseGui&) = delete;
    ofxBaseGui& operator=(const ofxBaseGui&) = delete;

    /// Draws the control (needs the GL context) and records the frame, which
    /// makes it react to clicks in this frame and the next.
    void draw();

    /// Moves the top-left corner to (x, y), in window pixels.
    void setPosition(float x, float y);
    /// Moves the top-left corner to (position.x, position.y); z is ignored.
    void setPosition(const ofVec3f& position);
    /// The top-left corner (z is 0).
    ofVec3f getPosition() const;
    /// Changes the size of the control's box, in pixels.
    virtual void setSize(float width, float height);
    /// Width of the control's box, in pixels.
    float getWidth() const { return width; }
    /// Height of the control's box, in pixels.
    float getHeight() const { return height; }
    /// The control's box, in window pixels.
    ofRectangle getShape() const;

    /// Renames the control (the text it shows).
    virtual void setName(const std::string& name);
    /// The control's name.
    virtual std::string getName() const;

    /// Starts listening to the mouse events; a no-op when already listening.
    void registerMouseEvents();
    /// Stops listening to the mouse events; a no-op when not listening.
    void unregisterMouseEvents();
    /// Whether the control listens to the mouse events itself.
    bool isMouseEventsRegistered() const { return mouseEventsRegistered; }

    /// A mouse press; returns true when the control took it (the event then
    /// goes no further). Called by the events, or by the group holding the control.
    virtual bool mousePressed(ofMouseEventArgs& args);
    /// A drag; returns true when the control took it.
    virtual bool mouseDragged(ofMouseEventArgs& args);
    /// A release; returns true when the control took it.
    virtual bool mouseReleased(ofMouseEventArgs& args);

protected:
    /// Draws the control at its box; called by `draw` inside a pushed style.
    virtual void render() = 0;
    /// Called after the box moved or changed size (a group lays out its children).
    virtual void shapeChanged() {}
    /// Whether the control is on screen: drawn in this frame or the one before.
    bool isGuiDrawing() const;
    /// Writes `text` in the current colour on the control's row, starting at
    /// `left` and cut off (at a character) before it would run past the box's
    /// right edge less a margin; vertically centred in `rowHeight` from the top.
    void drawLabel(const std::string& text, float left, float rowHeight);
    /// Whether (x, y) lies in the control's box: left and top edges included,
    /// right and bottom excluded, so that boxes placed edge to edge never share a pixel.
    bool contains(float x, float y) const;

    float x = 0.0f;
    float y = 0.0f;
    float width;
    float height;
    /// The name of a control that keeps no parameter.
    std::string name;

private:
    /// The last label drawn: what it was cut from and for which room, so that
    /// a label is cut (and allocated) only when the text or the room changes.
    std::string labelText;
    std::string labelSource;
    float labelRoom = -1.0f;
    bool mouseEventsRegistered = false;
    bool drawn = false;
    uint64_t lastDrawnFrame = 0;
};
