#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// Sets a surface's scale; undo sets the scale it had before.
///
/// Issued after a scale-handle drag, when the surface already has the new
/// scale (exec then changes nothing visible), and by the scale keys. Main
/// thread only.
class ScaleSurfaceFromToCmd : public BaseUndoCmd {
public:
    /// Stores the surface (not owned) and the scales before and after.
    ScaleSurfaceFromToCmd(BaseSurface* surface, float scaleBefore, float scaleAfter);

    /// Logs "exec", then `scaleTo` with the scale after.
    void exec() override;
    /// Logs "undo", then `scaleTo` with the scale before.
    void undo() override;

private:
    BaseSurface* surface;
    float scaleBefore;
    float scaleAfter;
};

} // namespace velmora
} // namespace ofx
