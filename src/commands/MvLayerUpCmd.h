#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceStack;

/// Moves a surface one layer up in its preset; undo moves it back.
///
/// Layer order is the preset's list order (index 0 is drawn first, at the
/// bottom), so the move swaps the surface with its successor. The position is
/// found at exec and kept, and undo repeats the same swap (a swap is its own
/// inverse). Main thread only.
class MvLayerUpCmd : public BaseUndoCmd {
public:
    /// Stores the preset (the active one) and the surface (the selected one),
    /// neither owned.
    MvLayerUpCmd(SurfaceStack* preset, BaseSurface* surface);

    /// Logs "exec", then swaps the surface with the one above it. Throws
    /// std::runtime_error "MvLayerUpCmd used with no surface selected" when the
    /// preset does not hold the surface, and "Check if selected surface is not
    /// top before using MvLayerUpCmd" when it is the top layer; nothing
    /// changes then.
    void exec() override;
    /// Logs "undo" and swaps the same two places again.
    void undo() override;

private:
    SurfaceStack* preset;
    BaseSurface* surface;
    /// Index of the surface in the preset at exec; -1 until found.
    int position;
};

} // namespace velmora
} // namespace ofx
