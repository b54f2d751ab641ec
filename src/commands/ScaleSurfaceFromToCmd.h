#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// Sets a surface's scale; undo gives back the scale and the vertices it had
/// before, to the bit.
///
/// Issued after a scale-handle drag, when the surface already has the new
/// scale (exec then changes nothing visible; the caller hands over the
/// vertices the press found), and by the scale keys (exec records the
/// vertices itself before scaling). Rebuilding the vertices from the box and
/// the scale would land a rounding step off at a small scale, so undo puts
/// back the stored vertices themselves. Main thread only.
class ScaleSurfaceFromToCmd : public BaseUndoCmd {
public:
    /// Stores the surface (not owned) and the scales before and after; exec
    /// records the vertices before it scales.
    ScaleSurfaceFromToCmd(BaseSurface* surface, float scaleBefore, float scaleAfter);
    /// The same for a surface already scaled: `verticesBefore` are its
    /// vertices at scale `scaleBefore`.
    ScaleSurfaceFromToCmd(BaseSurface* surface, float scaleBefore, std::vector<Vec3> verticesBefore,
                          float scaleAfter);
    /// Logs "exec", records the vertices when none were given, then `scaleTo`
    /// with the scale after.
    void exec() override;
    /// Logs "undo", then `scaleTo` with the scale before and the recorded
    /// vertices (nothing when the surface was deleted since).
    void undo() override;
    /// Drops the surface when it is `surface`; undo then does nothing.
    void letGoOf(const BaseSurface* surface) override;

private:
    BaseSurface* surface;
    float scaleBefore;
    float scaleAfter;
    std::vector<Vec3> verticesBefore;
};

} // namespace velmora
} // namespace ofx
