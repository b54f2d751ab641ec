/*
 * Steps a surface to the source after its current one in a combined list: images, then videos,
 * then FBO sources, built anew from the media server at each exec. Undo applies the remembered
 * source through the same sources editor. Both directions finish by rebuilding the texture
 * editor's joints if it edits this surface.
 */
#include "SetNextSourceCmd.h"

#include <string>

#include "gui/Gui.h"
#include "gui/SourcesEditorWidget.h"
#include "gui/TextureEditorWidget.h"
#include "media/MediaServer.h"
#include "sources/SourceType.h"
#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

SetNextSourceCmd::SetNextSourceCmd(BaseSurface* surface, SourcesEditorWidget* sourcesEditor)
    : SetNextSourceCmd(surface, sourcesEditor, Gui::instance()->getTextureEditorWidget()) {}

SetNextSourceCmd::SetNextSourceCmd(BaseSurface* surface, SourcesEditorWidget* sourcesEditor,
                                   TextureEditorWidget* textureEditor)
    : surface(surface), sourcesEditor(sourcesEditor), textureEditor(textureEditor), previousIndex(-1),
      appliedIndex(-1) {}

void SetNextSourceCmd::exec() {
    logExec("SetNextSourceCmd");
    previousSource = SourceData::of(surface->getSource());

    const MediaServer* mediaServer = sourcesEditor->getMediaServer();
    sources.clear();
    for (const std::string& path : mediaServer->getImagePaths()) sources.emplace_back(SourceType::Image, path);
    for (const std::string& path : mediaServer->getVideoPaths()) sources.emplace_back(SourceType::Video, path);
    for (const std::string& name : mediaServer->getFboSourceNames()) sources.emplace_back(SourceType::Fbo, name);
    if (sources.empty()) return;

    previousIndex = -1;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i] == previousSource) {
            previousIndex = static_cast<int>(i);
            break;
        }
    }
    // With three sources, index 0 moves to 1, and 2 becomes 3 and wraps to 0. A current source
    // missing from the list left -1 here, so the first entry is chosen.
    appliedIndex = previousIndex + 1;
    if (appliedIndex >= static_cast<int>(sources.size())) appliedIndex = 0;

    sources[appliedIndex].applyThrough(sourcesEditor);
    rebuildTextureJoints();
}

void SetNextSourceCmd::undo() {
    logUndo("SetNextSourceCmd");
    // Still -1 when exec found no sources and changed nothing.
    if (appliedIndex < 0) return;
    previousSource.applyThrough(sourcesEditor);
    rebuildTextureJoints();
}

// Called after applyThrough in both directions, so the joints are created once the source has been
// switched.
void SetNextSourceCmd::rebuildTextureJoints() {
    // The new texture may have another size; joints of any other surface (or
    // of none) are not this command's business.
    if (textureEditor->getSurface() == surface) textureEditor->createJoints();
}

} // namespace velmora
} // namespace ofx
