// Video sources on real clips: frames brought in by the update event, volume,
// pause, stop, resume, restart and looping, clearing and destruction while
// loaded.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "TestMedia.h"
#include "TestSources.h"
#include "UpdateLoop.h"
#include "ofEvents.h"
#include "ofPixels.h"
#include "ofTexture.h"
#include "ofVideoPlayer.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"
#include "sources/VideoSource.h"

using ofx::velmora::BaseSource;
using ofx::velmora::SourceType;
using ofx::velmora::VideoSource;
using velmora_test::ClipFormat;
using velmora_test::ClipSettings;
using velmora_test::InspectedVideoSource;
using velmora_test::notifyUpdate;
using velmora_test::pumpUpdatesUntil;

// Two sources sharing one player would both close it.
static_assert(!std::is_copy_constructible_v<VideoSource>, "video sources must not be copied");
static_assert(!std::is_copy_assignable_v<VideoSource>, "video sources must not be copied");

namespace {

// Reports its own destruction, to tell that the derived part went too.
class CountedVideoSource : public VideoSource {
public:
    // Keeps a reference to the caller's flag, so the flag must outlive the source: the destructor
    // writes through it.
    explicit CountedVideoSource(bool& destroyed) : destroyed(destroyed) {}
    ~CountedVideoSource() override { destroyed = true; }

private:
    bool& destroyed;
};

// Counts whatever listens to the update event, not just video sources, so tests compare against a
// count taken beforehand instead of a fixed number.
std::size_t updateListeners() { return ofEvents().update.size(); }

// Plays for `seconds` and counts the updates that brought a new frame.
int countNewFrames(const ofVideoPlayer& player, double seconds) {
    int frames = 0;
    // The predicate returns false each time, so pumping never stops early and the count covers the
    // full duration.
    pumpUpdatesUntil(
        [&] {
            if (player.isFrameNew()) ++frames;
            return false;
        },
        seconds);
    return frames;
}

// Copies the texture back from the GPU as raw bytes, width x height x channels of them: 64 x 48
// with three channels gives 9216. A failed read gives an empty vector, so check for that before
// comparing two results.
std::vector<unsigned char> texturePixels(const ofTexture& texture) {
    ofPixels pixels;
    if (!texture.readToPixels(pixels)) return {};
    const unsigned char* data = pixels.getData();
    return std::vector<unsigned char>(data, data + pixels.getWidth() * pixels.getHeight() * pixels.getNumChannels());
}

// Gives each test a GL window, a temporary data folder to make clips in, and the number of update
// listeners from before any source exists. Tests load a clip, drive it with update events and
// compare the listener count with that baseline.
class VideoSourceGl : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // FAIL() in the base SetUp returns from that function alone, so without this check the
        // setup would carry on with no window.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok()) << "cannot make a temporary data folder";
        videos = data.subfolder("sources/videos");
        listenersBefore = updateListeners();
    }
    // enableAudio is static and outlives the test; the volume test leaves it false, which would
    // mute sources in later tests.
    void TearDown() override { VideoSource::enableAudio = true; }

    // A clip in sources/videos/, as the media server would name it.
    std::string clip(const std::string& name, ClipFormat format, const ClipSettings& settings) {
        std::string error;
        const std::string made = velmora_test::makeClip(videos, name, format, settings, error);
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The path is
        // returned even when making the clip failed, and the caller's own checks then fail too.
        EXPECT_FALSE(made.empty()) << error;
        return "sources/videos/" + name;
    }
    // A moving ball, long enough that playback never reaches the end in a test.
    std::string longClip() {
        ClipSettings settings;
        // At the 30 frames per second implied by the short clip (15 frames in half a second), 120
        // frames last four seconds.
        settings.frames = 120;
        return clip("long.mp4", ClipFormat::H264Mp4, settings);
    }
    // Half a second: it ends (or loops) several times within a test.
    std::string shortClip() {
        ClipSettings settings;
        settings.frames = 15;
        return clip("short.mp4", ClipFormat::H264Mp4, settings);
    }

    velmora_test::TemporaryDataFolder data;
    std::string videos;
    std::size_t listenersBefore = 0;
};

} // namespace

TEST(VideoSource, NewSourceIsAnEmptyLoopingVideo) {
    VideoSource source;
    EXPECT_EQ(source.getType(), SourceType::Video);
    EXPECT_TRUE(source.isLoadable());
    EXPECT_FALSE(source.isLoaded());
    EXPECT_TRUE(source.getLoop());
    EXPECT_EQ(source.getTexture(), nullptr);
    EXPECT_EQ(source.getName(), "");
    EXPECT_EQ(source.getPath(), "");
    EXPECT_EQ(source.referenceCount, 1);
}

// Runs each control on a source that was never loaded. None may create a player or register a
// listener, and update() is called directly because no event would reach this source.
TEST(VideoSource, ControlsWithoutAPlayerDoNothing) {
    const std::size_t before = updateListeners();
    InspectedVideoSource source;
    source.togglePause();
    source.pause();
    source.resume();
    source.stop();
    source.restart();
    ofEventArgs args;
    source.update(args);
    source.clear();
    EXPECT_EQ(source.player(), nullptr);
    EXPECT_FALSE(source.isLoaded());
    EXPECT_EQ(source.getTexture(), nullptr);
    EXPECT_EQ(updateListeners(), before);

    source.setLoop(false);
    EXPECT_FALSE(source.getLoop()) << "the flag is kept without a player";
    source.setLoop(true);
    EXPECT_TRUE(source.getLoop());
}

TEST_F(VideoSourceGl, NameAndPathComeFromTheLoadPath) {
    // The load path in this test starts with "data/", so a matching folder is made inside the
    // temporary one, apart from the sources/videos folder that clip() uses.
    data.subfolder("data/sources/videos");
    std::string error;
    // The folder is appended without a separator, so path() has to end in one for the clip to land
    // in the subfolder made above.
    ASSERT_FALSE(velmora_test::makeClip(data.path() + "data/sources/videos", "clip.mp4", ClipFormat::H264Mp4,
                                        ClipSettings(), error)
                     .empty())
        << error;
    struct Row {
        const char* name;
        std::string path;
        bool playable;
    };
    const Row rows[] = {
        {"existing clip", "data/sources/videos/clip.mp4", true},
        {"missing clip", "data/sources/videos/missing.mp4", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InspectedVideoSource source;
        testing::internal::CaptureStdout();
        source.loadVideo(row.path);
        const std::string out = testing::internal::GetCapturedStdout();
        // Searches for the source's own module name instead of expecting silence, since the player
        // may log about the missing file.
        EXPECT_EQ(out.find("VideoSource"), std::string::npos) << "the source itself reports nothing: " << out;
        EXPECT_TRUE(source.isLoaded()) << "counts as loaded whether or not the file plays";
        // Any row but the first is expected to be named missing.mp4, so a further row needs this
        // line changed.
        EXPECT_EQ(source.getName(), row.path == rows[0].path ? "clip.mp4" : "missing.mp4");
        EXPECT_EQ(source.getPath(), row.path);
        ASSERT_NE(source.getTexture(), nullptr);
        ASSERT_NE(source.player(), nullptr);
        // Compares addresses: the source hands out the player's own texture, not a copy.
        EXPECT_EQ(source.getTexture(), &source.player()->getTexture());
        // The pointer is non-null for the missing clip as well, so allocation is what tells a
        // playable file from one that failed to open.
        EXPECT_EQ(source.getTexture()->isAllocated(), row.playable);
        EXPECT_EQ(updateListeners(), listenersBefore + 1);
        notifyUpdate(); // a player that failed to open is harmless to update
        // Clearing within the loop brings the listener count back to the baseline that the next
        // row is measured from.
        source.clear();
        EXPECT_EQ(updateListeners(), listenersBefore);
    }
}

TEST_F(VideoSourceGl, FramesArriveThroughTheUpdateEvent) {
    ClipSettings ball;
    ball.frames = 60;
    ClipSettings withSound = ball;
    withSound.withSound = true;
    struct Row {
        const char* name;
        std::string path;
    };
    const Row rows[] = {
        {"h264 mp4", clip("ball.mp4", ClipFormat::H264Mp4, ball)},
        {"theora ogv with sound", clip("ball.ogv", ClipFormat::TheoraOgv, withSound)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InspectedVideoSource source;
        source.loadVideo(row.path);
        ASSERT_NE(source.player(), nullptr);
        ASSERT_TRUE(source.getTexture()->isAllocated());
        EXPECT_EQ(source.getTexture()->getWidth(), 64.0f);
        EXPECT_EQ(source.getTexture()->getHeight(), 48.0f);
        EXPECT_TRUE(source.player()->isPlaying());
        EXPECT_EQ(source.player()->getLoopState(), OF_LOOP_NORMAL);
        const std::vector<unsigned char> first = texturePixels(*source.getTexture());
        // An empty snapshot would make the comparisons below meaningless: two failed reads would
        // count as an unchanged picture.
        ASSERT_FALSE(first.empty());

        // Decoding goes on meanwhile, but only the update event uploads.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(texturePixels(*source.getTexture()), first) << "the texture changed without an update";

        EXPECT_TRUE(pumpUpdatesUntil([&] { return source.player()->isFrameNew(); })) << "no frame arrived";
        // A new frame may still look like the first one, so this waits separately until the pixels
        // really differ.
        EXPECT_TRUE(pumpUpdatesUntil([&] { return texturePixels(*source.getTexture()) != first; }))
            << "the moving ball never moved";
        source.clear();
    }
}

TEST_F(VideoSourceGl, VolumeFollowsEnableAudio) {
    ClipSettings withSound;
    withSound.withSound = true;
    const std::string path = clip("tone.ogv", ClipFormat::TheoraOgv, withSound);
    struct Row {
        const char* name;
        bool enableAudio;
        float volume;
    };
    const Row rows[] = {
        {"audio enabled", true, 1.0f},
        {"audio disabled", false, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before loading, because the volume is already checked right after loadVideo().
        VideoSource::enableAudio = row.enableAudio;
        InspectedVideoSource source;
        source.loadVideo(path);
        ASSERT_NE(source.player(), nullptr);
        EXPECT_EQ(source.player()->getVolume(), row.volume) << "right after loading";
        // Loading sets the volume but leaves this flag false; a single update event is then enough
        // to turn it true, with the volume unchanged.
        EXPECT_FALSE(source.volumeApplied());
        notifyUpdate();
        EXPECT_TRUE(source.volumeApplied()) << "the player reports itself initialised once loaded";
        EXPECT_EQ(source.player()->getVolume(), row.volume) << "after the first initialised frame";
        source.clear();
    }
}

TEST_F(VideoSourceGl, TogglePauseTwicePlaysAgain) {
    const std::string path = longClip();
    InspectedVideoSource source;
    source.loadVideo(path);
    ASSERT_NE(source.player(), nullptr);
    // Waits until playback is really running; otherwise finding no frames after the pause would
    // prove nothing.
    ASSERT_TRUE(pumpUpdatesUntil([&] { return source.player()->isFrameNew(); }));

    source.togglePause();
    EXPECT_TRUE(source.player()->isPaused());
    countNewFrames(*source.player(), 0.1); // a frame decoded just before may still come
    // At 30 frames per second, 0.3 seconds of unpaused playback would bring about nine frames, so
    // zero is a clear result.
    EXPECT_EQ(countNewFrames(*source.player(), 0.3), 0) << "frames arrive while paused";

    source.togglePause();
    EXPECT_FALSE(source.player()->isPaused());
    EXPECT_TRUE(pumpUpdatesUntil([&] { return source.player()->isFrameNew(); })) << "did not play again";
    source.clear();
}

TEST_F(VideoSourceGl, StopHaltsInPlaceResumeContinuesRestartGoesBack) {
    const std::string path = longClip();
    InspectedVideoSource source;
    source.loadVideo(path);
    ASSERT_NE(source.player(), nullptr);
    ofVideoPlayer& player = *source.player();
    // The position is a fraction of the clip: 0.25 of 120 frames is frame 30, about one second in.
    // That is far enough from the start to tell halting from rewinding.
    ASSERT_TRUE(pumpUpdatesUntil([&] { return player.getPosition() >= 0.25f; })) << "did not get a quarter through";

    source.stop();
    EXPECT_TRUE(player.isPaused());
    countNewFrames(player, 0.1);
    // Read after the short drain above, so that a frame already decoded when stop() was called
    // cannot shift the reference position.
    const float halted = player.getPosition();
    EXPECT_EQ(countNewFrames(player, 0.3), 0) << "frames arrive while stopped";
    // The tolerance of 0.02 is 2.4 of the 120 frames.
    EXPECT_NEAR(player.getPosition(), halted, 0.02f) << "stop moved the position";
    // Playback had reached at least 0.25 before the stop, so 0.2 leaves some slack while a rewind
    // to the start would still fail.
    EXPECT_GE(halted, 0.2f) << "stop rewound the video";

    source.resume();
    // Waits for a fresh frame first, so that the position read next belongs to resumed playback
    // and not to the halted picture.
    ASSERT_TRUE(pumpUpdatesUntil([&] { return player.isFrameNew(); })) << "did not resume";
    EXPECT_GE(player.getPosition(), halted - 0.02f) << "resume did not continue where it halted";

    source.restart();
    ASSERT_TRUE(pumpUpdatesUntil([&] { return player.isFrameNew(); })) << "did not play after restart";
    // With a halt at 0.26 the limit is 0.13, about frame 15, which leaves room for frames played
    // since the restart.
    EXPECT_LT(player.getPosition(), halted / 2.0f) << "restart did not go back to the start";
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(player.isPaused());
    source.clear();
}

TEST_F(VideoSourceGl, RestartPlaysAPausedVideoFromTheStart) {
    const std::string path = longClip();
    InspectedVideoSource source;
    source.loadVideo(path);
    ASSERT_NE(source.player(), nullptr);
    ofVideoPlayer& player = *source.player();
    ASSERT_TRUE(pumpUpdatesUntil([&] { return player.getPosition() >= 0.25f; }));
    source.pause();
    // There is no resume() in between, so restart() itself has to lift the pause as well as go
    // back.
    source.restart();
    EXPECT_FALSE(player.isPaused()) << "restart plays";
    ASSERT_TRUE(pumpUpdatesUntil([&] { return player.isFrameNew(); }));
    // 0.15 is frame 18 of 120, well below the quarter mark where the video was paused.
    EXPECT_LT(player.getPosition(), 0.15f);
    source.clear();
}

TEST_F(VideoSourceGl, LoopFlagDecidesWhatHappensAtTheEnd) {
    const std::string path = shortClip(); // 15 frames
    InspectedVideoSource source;
    source.loadVideo(path);
    ASSERT_NE(source.player(), nullptr);
    ofVideoPlayer& player = *source.player();

    // Looping by default: more frames than the clip holds, and no end.
    EXPECT_GT(countNewFrames(player, 1.5), 15) << "did not loop";
    EXPECT_FALSE(player.getIsMovieDone());

    // Changed on a playing video: the player takes the new state at once, finishes the pass it is
    // in and then reports itself done.
    source.setLoop(false);
    EXPECT_FALSE(source.getLoop());
    EXPECT_EQ(player.getLoopState(), OF_LOOP_NONE);
    ASSERT_TRUE(pumpUpdatesUntil([&] { return player.getIsMovieDone(); })) << "did not stop at its end";
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(countNewFrames(player, 0.3), 0) << "frames arrive after the end";

    // The clip has ended by now, and neither restart() nor resume() follows, so setting the flag
    // alone must get it playing again.
    source.setLoop(true);
    EXPECT_TRUE(source.getLoop());
    EXPECT_EQ(player.getLoopState(), OF_LOOP_NORMAL);
    EXPECT_GT(countNewFrames(player, 1.5), 15) << "did not loop again";
    EXPECT_FALSE(player.getIsMovieDone());
    source.clear();
}

// Loading puts the player in OF_LOOP_NORMAL whatever the flag says, so getLoop() and the player
// can disagree. As the previous test shows, calling setLoop(false) after loading does reach the
// player.
TEST_F(VideoSourceGl, LoopFlagSetBeforeLoadingIsKeptButThePlayerLoops) {
    const std::string path = shortClip();
    InspectedVideoSource source;
    source.setLoop(false);
    source.loadVideo(path);
    ASSERT_NE(source.player(), nullptr);
    EXPECT_FALSE(source.getLoop());
    EXPECT_EQ(source.player()->getLoopState(), OF_LOOP_NORMAL);
    source.clear();
}

TEST_F(VideoSourceGl, ClearedSourceNoLongerListens) {
    const std::string path = longClip();
    InspectedVideoSource source;
    source.loadVideo(path);
    ASSERT_EQ(updateListeners(), listenersBefore + 1);
    // Makes sure the source is cleared in the middle of playback, not before its first frame.
    ASSERT_TRUE(pumpUpdatesUntil([&] { return source.player()->isFrameNew(); }));

    source.clear();
    EXPECT_EQ(source.getTexture(), nullptr);
    EXPECT_FALSE(source.isLoaded());
    EXPECT_EQ(source.player(), nullptr);
    EXPECT_EQ(updateListeners(), listenersBefore);
    // With the listener gone this event must not reach the source, whose player no longer exists.
    notifyUpdate();
    source.togglePause(); // nothing left to act on
    source.restart();
    EXPECT_EQ(source.getName(), "long.mp4") << "clear keeps the identity the media server looks it up by";
}

TEST_F(VideoSourceGl, SecondLoadReplacesThePlayerAndListensOnce) {
    const std::string first = longClip();
    const std::string second = shortClip();
    InspectedVideoSource source;
    source.loadVideo(first);
    // Loads again without clear(). A count of baseline plus one afterwards, not plus two, shows
    // that the first load's listener did not pile up.
    source.loadVideo(second);
    EXPECT_EQ(updateListeners(), listenersBefore + 1);
    EXPECT_EQ(source.getName(), "short.mp4");
    ASSERT_NE(source.player(), nullptr);
    // A texture pointer still leading to the first clip's player would fail here.
    EXPECT_EQ(source.getTexture(), &source.player()->getTexture());
    EXPECT_TRUE(pumpUpdatesUntil([&] { return source.player()->isFrameNew(); }));
    source.clear();
    EXPECT_EQ(updateListeners(), listenersBefore);
}

TEST_F(VideoSourceGl, DestroyedWhileLoadedStopsListening) {
    const std::string path = longClip();
    struct Row {
        const char* name;
        bool throughBase;
    };
    const Row rows[] = {{"directly", false}, {"through a BaseSource pointer", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool destroyed = false;
        // Created with plain new so that each row can choose the pointer type it is deleted
        // through.
        auto* source = new CountedVideoSource(destroyed);
        source->loadVideo(path);
        ASSERT_EQ(updateListeners(), listenersBefore + 1);
        // CountedVideoSource gives no access to the player, so an allocated texture serves as the
        // sign that the clip is open.
        ASSERT_TRUE(pumpUpdatesUntil([&] { return source->getTexture()->isAllocated(); }));
        if (row.throughBase) {
            // Deleting through the base pointer needs a virtual destructor in BaseSource; the flag
            // checked below shows that the most derived destructor ran.
            delete static_cast<BaseSource*>(source);
        } else {
            delete source;
        }
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(updateListeners(), listenersBefore);
        // A listener left behind would now run on freed memory (caught by the
        // sanitizer build).
        for (int i = 0; i < 10; ++i) notifyUpdate();
    }
}
