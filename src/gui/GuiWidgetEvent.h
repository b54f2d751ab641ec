#pragma once

#include "ofMouseEventArgs.h"

namespace ofx {
namespace velmora {

/// A mouse action a widget reports on itself through `GuiBaseWidget::widgetEvent`.
///
/// A plain record; `args.type` tells the action: pressed 0, released 2, dragged 3.
struct GuiWidgetEvent {
    /// Copy of the platform's mouse event (position in window pixels, type,
    /// button, scroll amounts, modifiers).
    ofMouseEventArgs args;
};

} // namespace velmora
} // namespace ofx
