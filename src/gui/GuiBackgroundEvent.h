#pragma once

#include "ofMouseEventArgs.h"

namespace ofx {
namespace velmora {

/// A mouse action on the background: neither a joint nor a surface was hit.
///
/// A plain record; `args.type` tells the action: pressed 0, released 2, dragged 3.
struct GuiBackgroundEvent {
    /// Copy of the platform's mouse event (position in window pixels, type,
    /// button, scroll amounts, modifiers).
    ofMouseEventArgs args;
};

} // namespace velmora
} // namespace ofx
