/*
 * Shows a video through the sources editor, then sets looping on the resulting source object.
 */
#include "SetVideoSourceCmd.h"

#include <utility>

#include "gui/SourcesEditorWidget.h"
#include "sources/VideoSource.h"
#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

SetVideoSourceCmd::SetVideoSourceCmd(std::string videoPath, bool loop, BaseSurface* surface,
                                     SourcesEditorWidget* sourcesEditor)
    : videoPath(std::move(videoPath)), loop(loop), surface(surface), sourcesEditor(sourcesEditor) {}

void SetVideoSourceCmd::exec() {
    logExec("SetVideoSourceCmd");
    previousSource = SourceData::of(surface->getSource());
    sourcesEditor->setVideoSource(videoPath);
    // The surface is asked for its source only after the editor call, so the flag reaches the new
    // video; the cast yields null for any other kind.
    if (VideoSource* video = dynamic_cast<VideoSource*>(surface->getSource())) video->setLoop(loop);
}

void SetVideoSourceCmd::undo() {
    logUndo("SetVideoSourceCmd");
    previousSource.applyThrough(sourcesEditor);
}

} // namespace velmora
} // namespace ofx
