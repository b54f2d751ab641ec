#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class QuadSurface;

/// Switches a quad's perspective warping; undo sets the previous state.
/// Main thread only.
class TogglePerspectiveCmd : public BaseUndoCmd {
public:
    /// Stores the quad (not owned).
    explicit TogglePerspectiveCmd(QuadSurface* surface);

    /// Logs "exec", remembers the warping flag and sets its opposite.
    void exec() override;
    /// Logs "undo" and sets the remembered flag.
    void undo() override;

private:
    QuadSurface* surface;
    bool warpingBefore;
};

} // namespace velmora
} // namespace ofx
