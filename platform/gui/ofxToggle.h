#pragma once
// A check box bound to a boolean parameter.

#include <string>

#include "ofParameter.h"
#include "ofxBaseGui.h"

/// A check box with its name beside it, bound to an `ofParameter<bool>`.
///
/// A press inside the toggle's box, while the toggle is on screen (see
/// ofxBaseGui), flips the value and notifies the value's listeners with a
/// reference to the one stored bool; the press is consumed, and so are the
/// drags and the release that follow it, so the application sees none of
/// them. Any mouse button clicks. A listener may delete the toggle while it
/// is being notified of a click.
///
///     ofParameter<bool> shown("Shown", false);
///     ofxToggle toggle;
///     toggle.setup(shown, ofxBaseGui::defaultWidth, ofxBaseGui::defaultHeight);
///     toggle.addListener(this, &Panel::onShownChanged);   // void onShownChanged(bool&)
///
/// Main thread only; `draw` needs the GL context.
class ofxToggle : public ofxBaseGui {
public:
    /// An unnamed toggle, off, of the default size.
    ofxToggle() = default;
    /// A toggle bound to `value` (see the matching `setup`).
    explicit ofxToggle(const ofParameter<bool>& value, float width = defaultWidth, float height = defaultHeight);

    /// Binds the toggle to `value` (a handle to the same stored bool; the
    /// listeners of the toggle's former value stay with that value) and sizes
    /// it. Returns this toggle.
    ofxToggle* setup(const ofParameter<bool>& value, float width = defaultWidth, float height = defaultHeight);
    /// Names the toggle's value `name` and sets it to `value` without notifying,
    /// keeping its listeners, and sizes the toggle. Returns this toggle.
    ofxToggle* setup(const std::string& name, bool value, float width = defaultWidth, float height = defaultHeight);

    /// Sets the value, notifying its listeners; returns `value`.
    bool operator=(bool value);
    /// The value.
    operator const bool&() const { return value.get(); }

    /// The parameter the toggle is bound to (a handle that shares its value).
    ofParameter<bool>& getParameter() { return value; }

    /// The value's name.
    void setName(const std::string& name) override;
    /// The value's name.
    std::string getName() const override;

    /// Registers `object->method` as listener of the value, as ofParameter::addListener.
    template <typename Object, typename Method>
    void addListener(Object* object, Method method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        value.addListener(object, method, priority);
    }
    /// Removes a listener of the value, as ofParameter::removeListener.
    template <typename Object, typename Method>
    void removeListener(Object* object, Method method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        value.removeListener(object, method, priority);
    }

    bool mousePressed(ofMouseEventArgs& args) override;
    bool mouseDragged(ofMouseEventArgs& args) override;
    bool mouseReleased(ofMouseEventArgs& args) override;

    /// The check box inside the toggle's box, in window pixels: a square at the
    /// left end, lit while the value is on.
    ofRectangle getCheckboxShape() const;

protected:
    void render() override;

private:
    ofParameter<bool> value;
    /// A press taken by this toggle whose release has not come yet.
    bool holdingPress = false;
};
