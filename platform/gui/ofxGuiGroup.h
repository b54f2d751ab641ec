#pragma once
// A titled column of GUI controls.

#include <cstddef>
#include <string>
#include <vector>

#include "ofxBaseGui.h"

/// A group of controls: a header row with the group's name and, under it, its
/// controls in the order they were added, one below the other, left-aligned
/// with the header.
///
/// The group does not own its controls: whoever creates them deletes them,
/// after removing them from the group (or just before `clear`, without
/// drawing the group or delivering events in between). Adding a control takes
/// over its mouse events: the control stops listening itself, and the group,
/// which listens from its construction, hands each press, drag and release to
/// its controls in order until one takes it. A control that registers its
/// mouse events again after being added still acts on each click once: the
/// first of the two paths to reach it consumes the event. A press on the
/// group's own box (the header, the gaps) while it is on screen is consumed
/// too.
///
/// Main thread only; `draw` needs the GL context.
class ofxGuiGroup : public ofxBaseGui {
public:
    /// Vertical gap between the header and the first control, and between controls, in pixels.
    static constexpr float spacing = 1.0f;

    /// An unnamed, empty group at (0, 0), listening to the mouse.
    ofxGuiGroup() = default;

    /// Names the group and moves it to (x, y). Returns this group.
    ofxGuiGroup* setup(const std::string& name = "", float x = 10.0f, float y = 10.0f);

    /// Appends `control` (not owned, not null, in no other group) under the
    /// others and stops it from listening to the mouse itself; the group hands
    /// it the events. The control's size is read now and whenever the group
    /// moves: size controls before adding them.
    void add(ofxBaseGui* control);
    /// Removes every control, without deleting any.
    void clear();
    /// The number of controls.
    size_t getNumControls() const { return controls.size(); }
    /// Control `index` (not owned), or null when `index` is out of range.
    ofxBaseGui* getControl(size_t index) const;

    /// Sets the header's size; the controls keep their own sizes.
    void setSize(float width, float height) override;

    bool mousePressed(ofMouseEventArgs& args) override;
    bool mouseDragged(ofMouseEventArgs& args) override;
    bool mouseReleased(ofMouseEventArgs& args) override;

protected:
    /// Draws the header, then each control (which makes them clickable too).
    void render() override;
    void shapeChanged() override;

private:
    /// Places the controls under the header and fits the group's box around them.
    void layout();

    std::vector<ofxBaseGui*> controls;
    /// The header's height; the box grows below it with the controls.
    float headerHeight = defaultHeight;
    /// The header's width; the box widens to the widest control.
    float headerWidth = defaultWidth;
    /// A press taken by the group's own box whose release has not come yet.
    bool holdingPress = false;
};
