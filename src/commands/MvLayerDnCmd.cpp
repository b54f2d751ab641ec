/*
 * Lowers a surface by one place in the preset's list; undo swaps the same pair of indices again.
 */
#include "MvLayerDnCmd.h"

#include <stdexcept>

#include "surfaces/SurfaceStack.h"

namespace ofx {
namespace velmora {

MvLayerDnCmd::MvLayerDnCmd(SurfaceStack* preset, BaseSurface* surface)
    : preset(preset), surface(surface), position(-1) {}

void MvLayerDnCmd::exec() {
    logExec("MvLayerDnCmd");
    for (int i = 0; i < preset->size(); ++i) {
        if (preset->at(i) == surface) {
            position = i;
            break;
        }
    }
    if (position == -1) throw std::runtime_error("MvLayerDnCmd used with no surface selected");
    if (position == 0) {
        throw std::runtime_error("Check if selected surface is not bottom before using MvLayerDnCmd");
    }
    // With position 2 the surface goes to 1, yet position stays 2, so undo swaps 2 and 1 again.
    preset->swap(position, position - 1);
}

void MvLayerDnCmd::undo() {
    logUndo("MvLayerDnCmd");
    preset->swap(position, position - 1);
}

} // namespace velmora
} // namespace ofx
