// Frames per second through ofVideoPlayer (decoding and RGBA conversion on
// GStreamer's threads, upload into the texture on the main thread) against
// GStreamer alone decoding the same file with the same conversion into a
// fakesink. Both run unsynchronised, as fast as the machine allows, with sound
// off, and take turns within one run so that both see the same machine load.
//
// Usage: bench_video CLIP [ROUNDS]

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ofAppRunner.h"
#include "ofVideoPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    int frames = 0;
    double seconds = 0.0;
    double fps() const { return seconds > 0.0 ? frames / seconds : 0.0; }
};

// The player in its free-running mode: every frame is decoded, converted and
// uploaded, none dropped; timed from play() to the end of the clip.
bool runPlayer(const std::string& clip, Run& run) {
    ofVideoPlayer player;
    player.setAudioEnabled(false);
    player.setFreeRunning(true);
    player.setLoopState(OF_LOOP_NONE);
    if (!player.load(clip)) return false;
    const auto start = Clock::now();
    player.play();
    const auto limit = start + std::chrono::seconds(120);
    while (!player.getIsMovieDone() && Clock::now() < limit) {
        player.update();
        if (player.isFrameNew()) {
            ++run.frames;
        } else {
            // Nothing decoded yet: leave the core to the decoding threads.
            std::this_thread::yield();
        }
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return player.getIsMovieDone();
}

GstPadProbeReturn countBuffer(GstPad*, GstPadProbeInfo*, gpointer counter) {
    static_cast<std::atomic<int>*>(counter)->fetch_add(1, std::memory_order_relaxed);
    return GST_PAD_PROBE_OK;
}

// GStreamer alone: the same demuxing, decoding and conversion to RGBA, into a
// fakesink that does nothing with the frames. The queue puts the conversion
// on a thread of its own, as playbin does, so decoding and conversion overlap
// in both. Prerolled first, like the player's load, then timed from PLAYING
// to the end of the stream.
bool runReference(const std::string& clip, Run& run) {
    const std::string description = "filesrc location=\"" + clip +
                                    "\" ! decodebin ! queue ! videoconvert n-threads=0 ! video/x-raw,format=RGBA ! "
                                    "fakesink name=sink sync=false";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (!pipeline || error) {
        std::fprintf(stderr, "reference pipeline: %s\n", error ? error->message : "cannot be built");
        if (error) g_error_free(error);
        if (pipeline) gst_object_unref(pipeline);
        return false;
    }
    std::atomic<int> frames{0};
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, countBuffer, &frames, nullptr);
    gst_object_unref(pad);
    gst_object_unref(sink);
    GstBus* bus = gst_element_get_bus(pipeline);
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    bool ok = gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS;
    if (ok) {
        const auto start = Clock::now();
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        GstMessage* message = gst_bus_timed_pop_filtered(bus, 120 * GST_SECOND,
                                                         static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        ok = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
        if (message) gst_message_unref(message);
        // The prerolled frame counts, as it does for the player, which
        // delivers it again once playing.
        run.frames = frames.load();
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(pipeline);
    return ok;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CLIP [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string clip = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) return 1;
    gst_init(nullptr, nullptr);

    // One run of each first, not counted: file cache, plugin loading.
    Run warmUp;
    if (!runPlayer(clip, warmUp) || !runReference(clip, warmUp)) {
        std::fprintf(stderr, "the clip cannot be played\n");
        return 1;
    }
    // Each round runs both, in alternating order, and yields one ratio; the
    // median ratio is the figure, so that load from elsewhere on the machine
    // affects both sides of each comparison alike.
    std::vector<double> player, reference, ratios;
    for (int round = 0; round < rounds; ++round) {
        Run a, b;
        const bool playerFirst = round % 2 == 0;
        if (playerFirst && !runPlayer(clip, a)) return 1;
        if (!runReference(clip, b)) return 1;
        if (!playerFirst && !runPlayer(clip, a)) return 1;
        std::printf("round %d: ofVideoPlayer %d frames in %.3f s = %.1f fps; GStreamer to fakesink %d frames in %.3f s = %.1f fps; ratio %.3f\n",
                    round + 1, a.frames, a.seconds, a.fps(), b.frames, b.seconds, b.fps(), a.fps() / b.fps());
        player.push_back(a.fps());
        reference.push_back(b.fps());
        ratios.push_back(a.fps() / b.fps());
    }
    std::printf("median over %d rounds: ofVideoPlayer %.1f fps, GStreamer to fakesink %.1f fps, ratio %.3f (goal >= 0.95)\n",
                rounds, median(player), median(reference), median(ratios));
    return 0;
}
