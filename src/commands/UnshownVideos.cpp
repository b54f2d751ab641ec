#include "UnshownVideos.h"

#include "sources/BaseSource.h"
#include "sources/SourceType.h"
#include "sources/VideoSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceStack.h"

namespace ofx {
namespace velmora {

namespace {

VideoSource* videoOf(BaseSurface* surface) {
    BaseSource* source = surface->getSource();
    if (source == nullptr || source->getType() != SourceType::Video) return nullptr;
    return dynamic_cast<VideoSource*>(source);
}

/// Whether a surface of any preset shows `source`: a preset switch shows the
/// others again, and a paused player would show a still frame there.
bool shownInAnyPreset(SurfaceManager& manager, const BaseSource* source) {
    for (unsigned int p = 0; p < manager.getNumPresets(); ++p) {
        const SurfaceStack* preset = manager.getPresetAt(p);
        for (int i = 0; i < preset->size(); ++i) {
            if (preset->at(i)->getSource() == source) return true;
        }
    }
    return false;
}

} // namespace

UnshownVideos::UnshownVideos() = default;

void UnshownVideos::pauseUnshown(SurfaceManager& manager, const std::vector<BaseSurface*>& removed) {
    for (BaseSurface* surface : removed) {
        VideoSource* video = videoOf(surface);
        if (video == nullptr || shownInAnyPreset(manager, video)) continue;
        video->pause();
        pausedFor.push_back(surface);
    }
}

void UnshownVideos::resume() {
    for (BaseSurface* surface : pausedFor) {
        if (VideoSource* video = videoOf(surface)) video->resume();
    }
    pausedFor.clear();
}

} // namespace velmora
} // namespace ofx
