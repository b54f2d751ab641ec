#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class TextureMappingMode;

/// Changes texture mapping mode's draw mode (0 surfaces at alpha 150, 1
/// opaque, 2 none); undo brings back the one it replaced.
///
/// Exec remembers the mode's draw mode, then sets the new one; undo sets the
/// remembered one. Logs "exec" and "undo". The mode is not owned. Main thread only.
class SetTexMapDrawModeCmd : public BaseUndoCmd {
public:
    /// Stores the mode (not owned) and the draw mode to set.
    SetTexMapDrawModeCmd(TextureMappingMode* mode, int drawMode);

    /// Logs "exec", remembers the draw mode, sets the new one.
    void exec() override;
    /// Logs "undo", sets the remembered draw mode.
    void undo() override;

private:
    TextureMappingMode* mode;
    int drawMode;
    int previousDrawMode;
};

} // namespace velmora
} // namespace ofx
