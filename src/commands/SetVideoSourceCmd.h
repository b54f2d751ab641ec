#pragma once

#include <string>

#include "BaseUndoCmd.h"
#include "SourceData.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SourcesEditorWidget;

/// Gives the selected surface a video with a loop setting; undo gives it back
/// the source it showed before.
///
/// Like `SetSourceCmd` for a video, through the sources editor; afterwards the
/// loop flag is applied when the surface's source is then a video (otherwise
/// it is dropped). Logs "exec" and "undo" under "SetVideoSourceCmd". Main
/// thread only.
class SetVideoSourceCmd : public BaseUndoCmd {
public:
    /// Stores the video's path, whether it loops, and the surface and editor
    /// (not owned).
    SetVideoSourceCmd(std::string videoPath, bool loop, BaseSurface* surface, SourcesEditorWidget* sourcesEditor);

    /// Remembers the surface's current source, shows the video and sets its loop flag.
    void exec() override;
    /// Applies the source remembered by `exec`.
    void undo() override;

private:
    std::string videoPath;
    bool loop;
    BaseSurface* surface;
    SourcesEditorWidget* sourcesEditor;
    SourceData previousSource;
};

} // namespace velmora
} // namespace ofx
