#pragma once

#include "ofEvent.h"

#include "GuiWidgetEvent.h"

namespace ofx {
namespace velmora {

/// The interface of the editor's on-screen widgets driven by the modes.
///
/// The scale handle, the layer panel, the two outline widgets and the texture
/// editor implement it. The modes call `update` and `draw` once per frame and
/// pass the mouse events on; a widget may report actions on itself through
/// `widgetEvent` (only the scale handle does). Widgets are held by value (in
/// the Gui hub) and never deleted through this interface, so the destructor is
/// protected and not virtual. Main thread only.
class GuiBaseWidget {
public:
    /// Mouse actions on the widget itself, notified synchronously; listeners
    /// of the system's own register with priority 200.
    ofEvent<GuiWidgetEvent> widgetEvent;

    /// One-time preparation.
    virtual void setup() = 0;
    /// Per-frame update, before drawing.
    virtual void update() = 0;
    /// Draws the widget over the output picture. Needs the window's GL context.
    virtual void draw() = 0;
    /// A mouse press anywhere in the window (window pixels).
    virtual void onMousePressed(ofMouseEventArgs& args) = 0;
    /// A mouse release anywhere in the window.
    virtual void onMouseReleased(ofMouseEventArgs& args) = 0;
    /// A mouse drag anywhere in the window.
    virtual void onMouseDragged(ofMouseEventArgs& args) = 0;
    /// Whether the point (window pixels) is on the widget.
    virtual bool inside(float x, float y) = 0;
    /// The scale the widget stands for; 0 for every widget but the scale handle.
    virtual float getScale() { return 0.0f; }

protected:
    GuiBaseWidget() = default;
    ~GuiBaseWidget() = default;
    GuiBaseWidget(const GuiBaseWidget&) = default;
    GuiBaseWidget& operator=(const GuiBaseWidget&) = default;
};

} // namespace velmora
} // namespace ofx
