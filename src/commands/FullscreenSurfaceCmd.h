#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// Makes a surface cover the window; undo puts every vertex back.
///
/// Only the quad and the circle cover the window; the other kinds keep their
/// vertices, and undo then rewrites the same ones. Undo restores vertex by
/// vertex (one vertex-changed event each). Main thread only.
class FullscreenSurfaceCmd : public BaseUndoCmd {
public:
    /// Stores the surface (not owned).
    explicit FullscreenSurfaceCmd(BaseSurface* surface);

    /// Logs "exec", remembers the vertices, then calls the surface's
    /// `fullScreen()`.
    void exec() override;
    /// Logs "undo" and sets each remembered vertex again, index by index.
    void undo() override;

private:
    BaseSurface* surface;
    std::vector<Vec3> vertices;
};

} // namespace velmora
} // namespace ofx
