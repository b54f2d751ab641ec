#pragma once
// Video playback into a texture. Decoding and colour conversion run on the
// media framework's own threads; the main thread only uploads frames.

#include <memory>

#include "ofFilePath.h"
#include "ofLoopType.h"
#include "ofTexture.h"

/// Plays one video file (with its sound, if it has any) into a texture.
///
/// `load` opens the file and waits, at most 5 seconds, until the first frame
/// is decoded, so that the size is known and a bad file fails there and then.
/// After `play`, frames are decoded on background threads at the clip's own
/// rate; `update`, called once per frame on the main thread (video sources do
/// it from the update event), uploads the newest decoded frame, if there is
/// one, and never waits for the decoder. Frames the main thread had no time
/// for are dropped, never queued. When the clip ends it starts again or stops
/// on its last frame, as the loop state says.
///
/// Without a sound device, or with audio turned off, the video plays silently
/// at the same rate. A file that cannot be played makes `load` return false
/// with one error line under "ofVideoPlayer::load", and every other call is
/// then a harmless no-op; an error while playing is logged once under
/// "ofVideoPlayer" and unloads the video, leaving its last frame in the
/// texture. All calls are for the main thread; `load`,
/// `update` and `close` need a current GL context for the texture (without one
/// the texture stays unallocated, everything else works).
class ofVideoPlayer {
public:
    /// A player with nothing loaded: loop state OF_LOOP_NORMAL, volume 1, audio on.
    ofVideoPlayer();
    /// Closes the video: decoding threads are stopped before it returns.
    ~ofVideoPlayer();

    // The texture's address is handed to the code that draws it; a copy or
    // a move would hand out a second, unrelated texture.
    ofVideoPlayer(const ofVideoPlayer&) = delete;
    ofVideoPlayer& operator=(const ofVideoPlayer&) = delete;

    /// Opens the file at `path` (relative paths lie in the data folder,
    /// ofToDataPath), closing any video loaded before. Waits for the first
    /// frame (at most 5 seconds), allocates the texture at the video's size and
    /// shows that frame; the video then waits at its start until `play`.
    /// Returns false, with the reason logged, for a missing, special or
    /// undecodable file, a file without a video stream, or a time-out. Frames
    /// larger than can be shown (see ofWhyPictureTooLarge) are refused at the
    /// first frame, before any is uploaded: false, with one warning line under
    /// "ofVideoPlayer::load" naming the file and the frame size. The limit
    /// holds at every later change of the frame size too: a frame too large
    /// is never uploaded; one warning line under "ofVideoPlayer" names the
    /// file and the new size, and the video is unloaded as after an error.
    bool load(const of::filesystem::path& path);
    /// Stops decoding and releases the pipeline and the texture's storage (the
    /// texture object stays). Returns once every decoding thread has stopped.
    void close();

    /// Hands the newest decoded frame to the texture, if one has arrived since
    /// the last call, and reacts to the end of the clip and to decoding errors.
    /// Never blocks. Call once per frame.
    void update();
    /// Whether the last `update` put a new frame into the texture.
    bool isFrameNew() const { return frameNew; }

    /// Starts or resumes playing (from the start again after the clip ended).
    void play();
    /// Stops playing and rewinds to the start; `play` starts from there.
    void stop();
    /// Pauses (true) or resumes (false) a video that is playing; paused, no new
    /// frames arrive. Resuming a video that `play` has not started does not
    /// start it.
    void setPaused(bool paused);
    /// Whether the video is paused.
    bool isPaused() const;
    /// Whether `play` was called and neither `stop` nor the end of a clip that
    /// does not loop came since. A paused video still counts as playing.
    bool isPlaying() const;
    /// Whether a clip that does not loop has reached its end.
    bool getIsMovieDone() const;

    /// Whether a video is loaded (the last `load` succeeded and no error came since).
    bool isLoaded() const;
    /// The same as isLoaded: the size and first frame are known once loaded.
    bool isInitialized() const;

    /// What to do at the end of the clip. OF_LOOP_PALINDROME loops like
    /// OF_LOOP_NORMAL. Switching to looping after a clip stopped at its end
    /// plays it again from the start.
    void setLoopState(ofLoopType state);
    ofLoopType getLoopState() const { return loopState; }

    /// Sound volume, 0 (silent, the video plays on) to 1 (as recorded); values
    /// above 1 amplify, up to 10. Kept for later loads too.
    void setVolume(float volume);
    float getVolume() const { return volume; }

    /// Jumps to `position`, a fraction 0..1 of the duration (clamped). While
    /// paused or stopped, the frame there is shown at the next `update`.
    void setPosition(float position);
    /// The playing position as a fraction 0..1 of the duration; 0 when nothing
    /// is loaded or the duration is unknown.
    float getPosition() const;
    /// The clip's length in seconds; 0 when nothing is loaded or it is unknown.
    float getDuration() const;

    /// Video size in pixels (0 when nothing is loaded).
    float getWidth() const { return static_cast<float>(width); }
    float getHeight() const { return static_cast<float>(height); }

    /// The texture frames are uploaded into, RGBA at the video's size, row 0
    /// the top of the picture; unallocated while nothing is loaded. Owned by the
    /// player, same object for the player's whole life.
    ofTexture& getTexture() { return texture; }
    const ofTexture& getTexture() const { return texture; }
    /// Draws the current frame at its own size with its top-left corner at (x, y).
    void draw(float x, float y) const;
    /// Draws the current frame stretched over the rectangle (x, y, w, h).
    void draw(float x, float y, float w, float h) const;

    /// Whether the next `load` decodes and plays the sound (true by default).
    /// Off, the sound stream is not decoded at all and no audio device is
    /// opened. Takes effect at the next `load`.
    void setAudioEnabled(bool enabled) { audioEnabled = enabled; }
    bool isAudioEnabled() const { return audioEnabled; }
    /// For throughput measurements: with true, the next `load` plays as fast
    /// as frames can be decoded and uploaded, ignoring the clip's clock, and no
    /// frame is dropped (the decoder waits for `update` to take each one).
    /// Sound is not played in this mode. Off by default.
    void setFreeRunning(bool enabled) { freeRunning = enabled; }
    bool isFreeRunning() const { return freeRunning; }

private:
    /// The media pipeline and everything owned with it; exists while loaded.
    struct Pipeline;

    void seekTo(double fraction);
    void handleBusMessages();
    bool uploadNewestFrame();
    void fail(const char* what);
    /// Ends playback after an error, keeping the texture with its last frame.
    void unload();

    std::unique_ptr<Pipeline> pipeline;
    ofTexture texture;
    int width = 0;
    int height = 0;
    ofLoopType loopState = OF_LOOP_NORMAL;
    float volume = 1.0f;
    bool audioEnabled = true;
    bool freeRunning = false;
    bool playing = false;
    bool paused = false;
    bool movieDone = false;
    bool frameNew = false;
    /// A seek while not playing: the frame it lands on comes as a preroll.
    bool prerollPending = false;
};
