/*
 * Raises a surface by one place in the preset's list after finding its index; undo relies on that
 * stored index.
 */
#include "MvLayerUpCmd.h"

#include <stdexcept>

#include "surfaces/SurfaceStack.h"

namespace ofx {
namespace velmora {

MvLayerUpCmd::MvLayerUpCmd(SurfaceStack* preset, BaseSurface* surface)
    : preset(preset), surface(surface), position(-1) {}

void MvLayerUpCmd::exec() {
    logExec("MvLayerUpCmd");
    for (int i = 0; i < preset->size(); ++i) {
        if (preset->at(i) == surface) {
            position = i;
            break;
        }
    }
    // Tested before the top check: in an empty preset size() - 1 is also -1, so the other order
    // would report the wrong reason.
    if (position == -1) throw std::runtime_error("MvLayerUpCmd used with no surface selected");
    if (position == preset->size() - 1) {
        throw std::runtime_error("Check if selected surface is not top before using MvLayerUpCmd");
    }
    preset->swap(position, position + 1);
}

void MvLayerUpCmd::undo() {
    logUndo("MvLayerUpCmd");
    preset->swap(position, position + 1);
}

} // namespace velmora
} // namespace ofx
