#pragma once

#include "ofMouseEventArgs.h"

namespace ofx {
namespace velmora {

class GuiBaseWidget;

/// A widget's mouse action as the Gui hub passes it on to the application.
///
/// A plain record: whoever builds one fills both members before notifying.
/// `args.type` tells the action: pressed 0, released 2, dragged 3.
struct GuiEvent {
    /// Copy of the mouse event the widget reported.
    ofMouseEventArgs args;
    /// The widget that reported; not owned.
    GuiBaseWidget* widget = nullptr;
};

} // namespace velmora
} // namespace ofx
