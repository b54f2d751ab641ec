/*
 * Swaps a surface's source through the sources editor, holding old and new as plain SourceData
 * values.
 */
#include "SetSourceCmd.h"

#include <utility>

#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

SetSourceCmd::SetSourceCmd(int sourceType, std::string sourceId, BaseSurface* surface,
                           SourcesEditorWidget* sourcesEditor)
    : source(sourceType, std::move(sourceId)), surface(surface), sourcesEditor(sourcesEditor) {}

void SetSourceCmd::exec() {
    logExec("SetSourceCmd");
    // Read before the new source is applied; afterwards the surface would report the new one.
    previousSource = SourceData::of(surface->getSource());
    source.applyThrough(sourcesEditor);
}

void SetSourceCmd::undo() {
    logUndo("SetSourceCmd");
    previousSource.applyThrough(sourcesEditor);
}

} // namespace velmora
} // namespace ofx
