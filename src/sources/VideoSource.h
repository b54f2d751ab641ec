#pragma once

#include <memory>
#include <string>

#include "BaseSource.h"

class ofEventArgs;
class ofVideoPlayer;

namespace ofx {
namespace velmora {

/// A source that plays a video file into its texture, looping by itself.
///
/// The media server creates one per path, calls `loadVideo` once, shares it
/// between surfaces by reference count and calls `clear` before destroying
/// it. While loaded the source listens to the platform's update event
/// (priority 200, after the application's own update) and brings the newest
/// decoded frame into the texture there; the player and its texture belong to
/// the source. The playback controls do nothing while no video is loaded.
/// Loading and the per-frame update need a current GL context for the
/// texture. Main thread only.
class VideoSource : public BaseSource {
public:
    /// Volume of every video loaded afterwards: 1.0 when true, 0.0 when false.
    /// True by default; a host may change it before loading videos.
    static bool enableAudio;

    /// A source without player: loadable, not loaded, looping, type
    /// `SourceType::Video`, empty name and path.
    VideoSource();
    /// Stops listening to the update event and closes a player that is still
    /// held, so destroying a loaded source is safe.
    ~VideoSource() override;

    /// Opens the video at `path` (relative paths lie in the data folder) in a
    /// new player, replacing an earlier one: the path is kept, the name becomes
    /// its file name, the player loops and plays at the volume `enableAudio`
    /// gives, the texture becomes the player's and the source starts listening
    /// to the update event. The player loops whatever `getLoop` says. A file
    /// that cannot be opened is not reported here (the platform logs it): the
    /// source still counts as loaded and its texture stays unallocated.
    void loadVideo(const std::string& path);

    /// The update-event listener: applies the volume once the player reports
    /// itself initialised, then lets the player upload its newest frame.
    /// Nothing without a player.
    void update(ofEventArgs& args);

    /// Stores the loop flag and, with a player, makes it loop (true) or stop at
    /// the end of the clip (false).
    void setLoop(bool loop);
    /// The loop flag: true unless `setLoop(false)` was called.
    bool getLoop() const;

    /// Pauses a playing video or resumes a paused one.
    void togglePause() override;
    /// Pauses the video.
    void pause();
    /// Resumes a paused video where it halted.
    void resume();
    /// Halts the video where it is (the same as `pause`; the position is kept).
    void stop();
    /// Plays the video again from its start.
    void restart();

    /// Forgets the texture, stops, closes and destroys the player, stops
    /// listening to the update event and marks the source as not loaded. Safe
    /// to call when nothing is loaded.
    void clear() override;

protected:
    /// The player, held from `loadVideo` until `clear`.
    std::unique_ptr<ofVideoPlayer> videoPlayer;
    /// Whether the volume has been applied to an initialised player.
    bool initialVolumeSet;
    /// The flag `getLoop` reports.
    bool loop;

private:
    /// The volume `enableAudio` asks for.
    static float configuredVolume();
};

} // namespace velmora
} // namespace ofx
