#pragma once

#include <vector>

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// The videos a removal paused because no surface of any preset shows them
/// any more, so that its undo resumes them.
///
/// A video keeps decoding, and is heard, as long as it plays, whether or not
/// anything shows it; a removal that leaves it unseen pauses it. Counts stay as
/// they are: the removed surfaces still hold their sources (their command keeps
/// them for undo). The videos are reached through the removed surfaces, which
/// the removing command owns while they are out. Main thread only.
class UnshownVideos {
public:
    /// Nothing paused.
    UnshownVideos();

    /// For each of `removed` (surfaces just taken out of the active preset)
    /// that shows a video no surface of any preset shows: pauses it and
    /// remembers the surface.
    void pauseUnshown(SurfaceManager& manager, const std::vector<BaseSurface*>& removed);
    /// Resumes the videos paused by `pauseUnshown` (their surfaces are back)
    /// and forgets them.
    void resume();

private:
    /// Removed surfaces whose video was paused here (not owned).
    std::vector<BaseSurface*> pausedFor;
};

} // namespace velmora
} // namespace ofx
