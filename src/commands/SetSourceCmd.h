#pragma once

#include <string>

#include "BaseUndoCmd.h"
#include "SourceData.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SourcesEditorWidget;

/// Gives the selected surface a named image, video or generated source, or its
/// default source; undo gives it back the source it showed before.
///
/// The change goes through the sources editor, which unloads the old source
/// from the media server and loads the new one, so reference counts stay
/// right both ways. The surface is only read, at exec, to remember its source.
/// Logs "exec" and "undo" under "SetSourceCmd". Main thread only.
class SetSourceCmd : public BaseUndoCmd {
public:
    /// Stores the arguments: a `SourceType` value, the path (image, video) or
    /// name (generated source) to show, and the surface and editor, not owned.
    SetSourceCmd(int sourceType, std::string sourceId, BaseSurface* surface, SourcesEditorWidget* sourcesEditor);

    /// Remembers the surface's current source, then applies the given one
    /// (`SourceType::None` restores the default source; another unknown type
    /// changes nothing).
    void exec() override;
    /// Applies the source remembered by `exec`.
    void undo() override;

private:
    SourceData source;
    BaseSurface* surface;
    SourcesEditorWidget* sourcesEditor;
    SourceData previousSource;
};

} // namespace velmora
} // namespace ofx
