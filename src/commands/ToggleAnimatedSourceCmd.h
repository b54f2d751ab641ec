#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// Pauses or resumes the video a surface shows; undo toggles it back.
///
/// Other sources ignore the toggle, so on them exec and undo change nothing.
/// Logs "exec" and "undo" under "ToggleAnimatedSourceCmd". Main thread only.
class ToggleAnimatedSourceCmd : public BaseUndoCmd {
public:
    /// Stores the surface (not owned).
    explicit ToggleAnimatedSourceCmd(BaseSurface* surface);

    /// `togglePause()` on the surface's current source.
    void exec() override;
    /// `togglePause()` on the surface's current source again.
    void undo() override;

private:
    BaseSurface* surface;
};

} // namespace velmora
} // namespace ofx
