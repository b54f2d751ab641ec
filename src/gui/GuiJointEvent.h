#pragma once

#include "ofMouseEventArgs.h"

namespace ofx {
namespace velmora {

/// A mouse action on a joint of the vertex editor.
///
/// A plain record: whoever builds one fills both members before notifying.
/// `args.type` tells the action: pressed 0, released 2, dragged 3.
struct GuiJointEvent {
    /// Copy of the platform's mouse event (position in window pixels, type,
    /// button, scroll amounts, modifiers).
    ofMouseEventArgs args;
    /// Index of the joint in the vertex editor's list, which is the vertex index.
    int jointIndex = -1;
};

} // namespace velmora
} // namespace ofx
