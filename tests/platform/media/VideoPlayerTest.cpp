/*
 * Plays short generated clips through ofVideoPlayer in a GL test window and checks loading,
 * timing, looping, pausing, seeking, stopping, failed loads and teardown. The player moves on only
 * when update is called, so the tests drive it through updateUntil, directly or by way of
 * countNewFrames and framesArrive. Positions are fractions of the clip from 0 to 1, and picture
 * checks read the texture back and compare it byte by byte. Waits end on a condition with a time
 * limit, which lets a slow machine pass while a stalled player still fails.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "GlTestWindow.h"
#include "MediaTestFiles.h"
#include "ofPixels.h"
#include "ofVideoPlayer.h"

using media_test::Clip;
using Clock = std::chrono::steady_clock;

namespace {

// Calls update about 200 times a second, as a frame loop would, until `done`
// holds or `limit` passes; returns whether `done` held.
bool updateUntil(ofVideoPlayer& player, std::chrono::milliseconds limit, const std::function<bool()>& done) {
    // The limit is a fixed point on a steady clock, so a slow update uses up the wait instead of
    // extending it. With a limit of zero the loop body may not run at all.
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        player.update();
        // Checked exactly once after each update, which is what lets callers count frames inside
        // `done`: a frame flagged by one update is seen once, not twice.
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Number of new frames update hands over during `span`.
int countNewFrames(ofVideoPlayer& player, std::chrono::milliseconds span) {
    int frames = 0;
    // The condition returns false every time, so the loop runs for the whole span. The result is
    // ignored because running out of time is the normal end here.
    updateUntil(player, span, [&] {
        if (player.isFrameNew()) ++frames;
        return false;
    });
    return frames;
}

// Whether `count` new frames arrive within `limit`; generous, since a loaded
// machine may be slow without being wrong.
bool framesArrive(ofVideoPlayer& player, int count, std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    int frames = 0;
    // The short circuit means the counter moves only on updates that brought a frame. With a count
    // of 3, two new frames and any number of empty updates keep waiting, and the third new frame
    // ends the wait.
    return updateUntil(player, limit, [&] { return player.isFrameNew() && ++frames >= count; });
}

ofPixels textureContents(const ofVideoPlayer& player) {
    ofPixels pixels;
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void.
    // After a failed read the test goes on with whatever `pixels` holds.
    EXPECT_TRUE(player.getTexture().readToPixels(pixels));
    return pixels;
}

bool samePixels(const ofPixels& a, const ofPixels& b) {
    // Sizes are compared first, since std::equal with a single end pointer would read past a
    // shorter `b`. Two empty pictures count as the same.
    return a.size() == b.size() && std::equal(a.getData(), a.getData() + a.size(), b.getData());
}

int threadCount() {
    int count = 0;
    // Linux lists one entry here for each thread of the process, the calling thread included.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

class VideoPlayer : public velmora_test::GlWindowTest {};

} // namespace

TEST_F(VideoPlayer, PlaysH264AndTheoraIntoTextureOfTheVideoSize) {
    struct Case {
        const char* name;
        Clip clip;
    };
    for (const Case& row : {Case{"H.264 in MP4", Clip::BallMp4}, Case{"Theora with Vorbis sound in Ogg", Clip::BallOggWithSound}}) {
        SCOPED_TRACE(row.name);
        const std::string file = media_test::clip(row.clip);
        ASSERT_FALSE(file.empty());
        ofVideoPlayer player;
        // Taken before anything is loaded, to check further down that load fills the same texture
        // object, so a reference a caller took early still refers to the player's texture.
        const ofTexture* texture = &player.getTexture();
        ASSERT_TRUE(player.load(file));
        EXPECT_TRUE(player.isLoaded());
        EXPECT_TRUE(player.isInitialized());
        EXPECT_EQ(player.getWidth(), 160.0f);
        EXPECT_EQ(player.getHeight(), 120.0f);
        EXPECT_NEAR(player.getDuration(), 1.0f, 0.05f);
        EXPECT_EQ(&player.getTexture(), texture);
        ASSERT_TRUE(player.getTexture().isAllocated());
        EXPECT_EQ(player.getTexture().getWidth(), 160.0f);
        EXPECT_EQ(player.getTexture().getHeight(), 120.0f);
        // Read before play, so this is the picture load left behind; the tenth frame of playback
        // must differ from it.
        const ofPixels first = textureContents(player);

        player.play();
        EXPECT_TRUE(player.isPlaying());
        int frames = 0;
        ASSERT_TRUE(updateUntil(player, std::chrono::seconds(3), [&] { return player.isFrameNew() && ++frames == 10; }))
            << "only " << frames << " frames arrived";
        EXPECT_FALSE(samePixels(first, textureContents(player))) << "the ball did not move";
    }
}

TEST_F(VideoPlayer, FirstFrameIsShownRightWayUpBeforePlay) {
    const std::string file = media_test::clip(Clip::BarsMp4);
    ASSERT_FALSE(file.empty());
    ofVideoPlayer player;
    ASSERT_TRUE(player.load(file));
    // No update runs between load and this draw, so the first picture has to be in the texture
    // when load returns. Drawn at the origin, its pixels line up with window pixels, and the
    // samples sit just inside the corners of a 160 by 120 picture.
    player.draw(0, 0);
    // Colour bars: white at the top left, the blue bar at the top right, and
    // a dark blue (-I) patch at the bottom left.
    const glm::u8vec4 topLeft = velmora_test::readPixel(5, 10);
    const glm::u8vec4 topRight = velmora_test::readPixel(155, 10);
    const glm::u8vec4 bottomLeft = velmora_test::readPixel(5, 115);
    EXPECT_GT(topLeft.r, 200);
    EXPECT_GT(topLeft.g, 200);
    EXPECT_GT(topLeft.b, 200);
    EXPECT_LT(topRight.r, 60);
    EXPECT_LT(topRight.g, 60);
    EXPECT_GT(topRight.b, 180);
    EXPECT_LT(bottomLeft.r, 60);
    // Compared with red instead of a fixed level, because the patch is dark: with red at 10, blue
    // must exceed 50, which plain black would not reach.
    EXPECT_GT(bottomLeft.b, bottomLeft.r + 40);
}

TEST_F(VideoPlayer, PlaysAtTheClipsOwnRate) {
    // One second of video, with and without a sound track (there is no sound
    // device here: the sound must not stop or speed up the picture).
    for (Clip clip : {Clip::BallMp4, Clip::BallOggWithSound}) {
        const std::string file = media_test::clip(clip);
        SCOPED_TRACE(file);
        ofVideoPlayer player;
        // Set before load, so the setting must survive loading. A new player loops, and looping
        // playback would not come to the finished state this test waits for.
        player.setLoopState(OF_LOOP_NONE);
        ASSERT_TRUE(player.load(file));
        const auto start = Clock::now();
        player.play();
        int frames = 0;
        ASSERT_TRUE(updateUntil(player, std::chrono::seconds(4), [&] {
            if (player.isFrameNew()) ++frames;
            // Comes after the count, so a frame delivered by the same update that finishes the
            // clip is still included.
            return player.getIsMovieDone();
        }));
        // Never faster than the clip, whatever the machine's speed; how close
        // to real time a slow machine keeps up is not this test's to say.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_GT(seconds, 0.8);
        EXPECT_GE(frames, 15);
        EXPECT_FALSE(player.isPlaying());
        EXPECT_NEAR(player.getPosition(), 1.0f, 0.05f);
        EXPECT_EQ(countNewFrames(player, std::chrono::milliseconds(200)), 0) << "frames after the end";
    }
}

TEST_F(VideoPlayer, LoopsBackToTheStartAndKeepsDelivering) {
    for (Clip clip : {Clip::BallMp4, Clip::BallOggWithSound}) {
        const std::string file = media_test::clip(clip);
        SCOPED_TRACE(file);
        ofVideoPlayer player;
        ASSERT_TRUE(player.load(file));
        EXPECT_EQ(player.getLoopState(), OF_LOOP_NORMAL);
        player.play();
        // Twice round: the end of a segment that began with a seek counts too.
        for (int lap = 1; lap <= 2; ++lap) {
            SCOPED_TRACE(lap);
            // The late position has to be seen first. Without this wait the next one would hold at
            // once, as the first lap starts below 0.3.
            ASSERT_TRUE(updateUntil(player, std::chrono::seconds(3), [&] { return player.getPosition() > 0.7f; }));
            ASSERT_TRUE(updateUntil(player, std::chrono::seconds(3), [&] { return player.getPosition() < 0.3f; }))
                << "did not come back to the start";
            EXPECT_FALSE(player.getIsMovieDone());
            EXPECT_TRUE(framesArrive(player, 3));
        }
    }
}

TEST_F(VideoPlayer, StoppedAtTheEndLoopingAgainPlaysFromTheStart) {
    ofVideoPlayer player;
    player.setLoopState(OF_LOOP_NONE);
    ASSERT_TRUE(player.load(media_test::clip(Clip::BallMp4)));
    player.play();
    ASSERT_TRUE(updateUntil(player, std::chrono::seconds(3), [&] { return player.getIsMovieDone(); }));
    // Turning looping on is the only call made after the end: it must clear the finished state and
    // start delivery again without another play.
    player.setLoopState(OF_LOOP_NORMAL);
    EXPECT_FALSE(player.getIsMovieDone());
    ASSERT_TRUE(framesArrive(player, 1));
    // The player had stopped near 1, so a position in the first half at the first new frame shows
    // that it went back to the start.
    EXPECT_LT(player.getPosition(), 0.5f);
    EXPECT_TRUE(framesArrive(player, 3));
}

TEST_F(VideoPlayer, PauseHoldsTheFrameAndResumeContinuesFromThere) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.load(media_test::clip(Clip::BallMp4)));
    player.play();
    // Pausing well into the clip keeps the later check meaningful: a restart from zero would land
    // clearly below the paused position.
    ASSERT_TRUE(updateUntil(player, std::chrono::seconds(3), [&] { return player.getPosition() > 0.3f; }));
    player.setPaused(true);
    EXPECT_TRUE(player.isPaused());
    // Pausing does not end playback: a paused player reports both states as true.
    EXPECT_TRUE(player.isPlaying());
    countNewFrames(player, std::chrono::milliseconds(100));  // a frame already decoded may still come
    const float pausedAt = player.getPosition();
    const ofPixels held = textureContents(player);
    EXPECT_EQ(countNewFrames(player, std::chrono::milliseconds(400)), 0);
    EXPECT_NEAR(player.getPosition(), pausedAt, 0.01f);
    EXPECT_TRUE(samePixels(held, textureContents(player)));

    player.setPaused(false);
    EXPECT_FALSE(player.isPaused());
    // Checked at the first frame after resuming, before playback can run on far enough to hide a
    // jump back to the start.
    ASSERT_TRUE(updateUntil(player, std::chrono::seconds(2), [&] { return player.isFrameNew(); }));
    EXPECT_GE(player.getPosition(), pausedAt - 0.01f) << "resumed from the start instead";
    EXPECT_TRUE(framesArrive(player, 3));
}

TEST_F(VideoPlayer, SeekingWhilePausedShowsTheFrameThere) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.load(media_test::clip(Clip::BallMp4)));
    player.play();
    // Paused right after play, so the frames awaited below have to come from the seeks and not
    // from running playback.
    player.setPaused(true);
    player.setPosition(0.5f);
    ASSERT_TRUE(updateUntil(player, std::chrono::seconds(2), [&] { return player.isFrameNew(); }));
    EXPECT_NEAR(player.getPosition(), 0.5f, 0.05f);
    const ofPixels middle = textureContents(player);
    player.setPosition(0.0f);
    ASSERT_TRUE(updateUntil(player, std::chrono::seconds(2), [&] { return player.isFrameNew(); }));
    EXPECT_FALSE(samePixels(middle, textureContents(player)));
}

TEST_F(VideoPlayer, StopRewindsAndPlayStartsAgain) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.load(media_test::clip(Clip::BallMp4)));
    player.play();
    ASSERT_TRUE(updateUntil(player, std::chrono::seconds(3), [&] { return player.getPosition() > 0.5f; }));
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    // Called for its updates, not its count: it gives the rewind 100 ms to take effect before the
    // position is read.
    countNewFrames(player, std::chrono::milliseconds(100));
    EXPECT_LT(player.getPosition(), 0.05f);
    player.play();
    ASSERT_TRUE(framesArrive(player, 1));
    EXPECT_LT(player.getPosition(), 0.4f);
    EXPECT_TRUE(framesArrive(player, 3));
}

TEST_F(VideoPlayer, SilentOrSoundlessPlaybackKeepsFramesComing) {
    const std::string file = media_test::clip(Clip::BallOggWithSound);
    struct Case {
        const char* name;
        bool audio;
        float volume;
    };
    for (const Case& row : {Case{"volume 0", true, 0.0f}, Case{"sound turned off", false, 1.0f}}) {
        SCOPED_TRACE(row.name);
        ofVideoPlayer player;
        player.setAudioEnabled(row.audio);
        ASSERT_TRUE(player.load(file));
        player.setVolume(row.volume);
        player.play();
        // Set again once playing, so the volume is applied both before and after play starts.
        player.setVolume(row.volume);
        EXPECT_TRUE(framesArrive(player, 8));
        EXPECT_GT(player.getPosition(), 0.2f);
    }
}

TEST_F(VideoPlayer, FilesThatCannotPlayFailAndLeaveASafePlayer) {
    std::filesystem::create_directories(media_test::folder() + "folder.mp4");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a load that simply opened the path would hang. mkfifo fails if the name exists, which
    // ends the test.
    ASSERT_EQ(::mkfifo((media_test::folder() + "fifo.mp4").c_str(), 0600), 0);
    media_test::writeFile("garbage.mp4", std::vector<std::uint8_t>(4096, 0x33));
    media_test::writeFile("empty.mp4", {});
    const std::string soundOnly = media_test::clip(Clip::SoundOnlyOgg);

    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing file", "missing.mp4"},
        {"bytes that are no video", "garbage.mp4"},
        {"empty file", "empty.mp4"},
        {"folder", "folder.mp4"},
        {"FIFO", "fifo.mp4"},
        {"sound without video", soundOnly},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ofVideoPlayer player;
        // Only the load is captured, so the single line expected below must come from it and not
        // from the later calls.
        testing::internal::CaptureStderr();
        const auto start = Clock::now();
        const bool loaded = player.load(row.path);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded);
        // A failure is known at once; a load that waits out its timeout
        // instead says so in its log line.
        EXPECT_EQ(log.find("timed out"), std::string::npos) << log << " after " << seconds << " s";
        EXPECT_NE(log.find("ofVideoPlayer::load"), std::string::npos) << log;
        EXPECT_NE(log.find(row.path), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

        // Everything after a failed load is a harmless no-op.
        player.play();
        player.setLoopState(OF_LOOP_NONE);
        player.setVolume(0.5f);
        player.setPaused(true);
        player.setPosition(0.5f);
        player.update();
        player.stop();
        player.draw(0, 0);
        EXPECT_FALSE(player.isLoaded());
        EXPECT_FALSE(player.isInitialized());
        EXPECT_FALSE(player.isPlaying());
        EXPECT_FALSE(player.isPaused());
        EXPECT_FALSE(player.isFrameNew());
        EXPECT_FALSE(player.getTexture().isAllocated());
        EXPECT_EQ(player.getWidth(), 0.0f);
        EXPECT_EQ(player.getPosition(), 0.0f);
        EXPECT_EQ(player.getDuration(), 0.0f);
        player.close();
    }
}

TEST_F(VideoPlayer, ClosingOrDestroyingWhilePlayingReturnsAndReleases) {
    const std::string file = media_test::clip(Clip::BallOggWithSound);
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        // Held by pointer so that one round can run the destructor at a chosen moment, in the
        // middle of playback.
        auto player = std::make_unique<ofVideoPlayer>();
        const ofTexture* texture = &player->getTexture();
        ASSERT_TRUE(player->load(file));
        player->play();
        ASSERT_TRUE(framesArrive(*player, 2));
        // A close that waited for the pipeline to drain would hang here
        // until CTest's limit for the test.
        if (destroy) {
            player.reset();
        } else {
            player->close();
            EXPECT_FALSE(player->isLoaded());
            EXPECT_FALSE(player->getTexture().isAllocated());
            EXPECT_EQ(&player->getTexture(), texture);
            player->update();
            EXPECT_FALSE(player->isFrameNew());
        }
    }
}

TEST_F(VideoPlayer, ClosingLeavesNoDecodingThreadsBehind) {
    // GLib keeps a few idle threads pooled for reuse; a pipeline left running
    // would add a dozen or more with every video played.
    const std::string file = media_test::clip(Clip::BallOggWithSound);
    std::vector<int> afterClose;
    for (int round = 0; round < 3; ++round) {
        ofVideoPlayer player;
        ASSERT_TRUE(player.load(file));
        player.play();
        ASSERT_TRUE(framesArrive(player, 1));
        player.close();
        afterClose.push_back(threadCount());
    }
    // Measured against the first close, not the start, so threads pooled during the first round
    // are not counted as growth. With 12 after the first close, 14 after the third passes and 15
    // fails.
    EXPECT_LE(afterClose[2], afterClose[0] + 2) << afterClose[0] << " threads after the first close, "
                                               << afterClose[2] << " after the third";
}

TEST_F(VideoPlayer, LoadingAgainReplacesTheVideoInTheSameTexture) {
    ofVideoPlayer player;
    const ofTexture* texture = &player.getTexture();
    ASSERT_TRUE(player.load(media_test::clip(Clip::BallMp4)));
    player.play();
    ASSERT_TRUE(framesArrive(player, 2));
    // Loaded over a playing video with no stop or close in between. The new clip must not inherit
    // the playing state, and its half-second duration tells it apart from the one-second clip
    // before it.
    ASSERT_TRUE(player.load(media_test::clip(Clip::BarsMp4)));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(&player.getTexture(), texture);
    EXPECT_NEAR(player.getDuration(), 0.5f, 0.05f);
    player.play();
    EXPECT_TRUE(framesArrive(player, 3));
}
