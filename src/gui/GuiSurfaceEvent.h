#pragma once

#include "ofMouseEventArgs.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// A mouse action on a surface.
///
/// A plain record: whoever builds one fills both members before notifying.
/// `args.type` tells the action: pressed 0, released 2, dragged 3.
struct GuiSurfaceEvent {
    /// Copy of the platform's mouse event (position in window pixels, type,
    /// button, scroll amounts, modifiers).
    ofMouseEventArgs args;
    /// The surface under the pointer; not owned.
    BaseSurface* surface = nullptr;
};

} // namespace velmora
} // namespace ofx
