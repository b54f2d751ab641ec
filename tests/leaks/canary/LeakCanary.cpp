// A program that leaks on purpose, for the tests that prove the leak check
// reports what our code leaks: it is run by tests/leaks, never as a test of
// its own (it fails whenever it leaks). Its one argument names the leak:
//
//     leak_canary none          does all of the below and frees everything
//     leak_canary glib-string   a string GLib allocated for us (g_strdup)
//     leak_canary video-frame   a decoded frame: a GStreamer sample and its buffer
//     leak_canary pixel-block   a picture's pixels: a FreeImage bitmap, an ofPixels
//
// It is built with the test programs' own environment (TestEnvironment.cpp),
// so the leak check runs exactly as it does for them.

#include <FreeImage.h>
#include <glib.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ofPixels.h"

namespace {

// Where each block is parked while the program runs; cleared before exit, so
// that a block not freed is referred to by nothing when the check scans.
void* volatile parked[3] = {nullptr, nullptr, nullptr};

// How many threads besides this one the process has.
int otherThreads() {
    int count = -1;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] != '.') ++count;
        }
        closedir(tasks);
    }
    return count;
}

void glibString(bool leak) {
    gchar* text = g_strdup("a string our code forgot to free");
    parked[0] = text;
    if (!leak) g_free(text);
}

// Decodes one frame through an app sink, as the video player does, and
// releases the sample only when not leaking.
bool videoFrame(bool leak) {
    gst_init(nullptr, nullptr);
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(
        "videotestsrc num-buffers=1 ! video/x-raw,format=RGBA,width=64,height=48 ! appsink name=sink sync=false",
        &error);
    if (!pipeline) {
        std::fprintf(stderr, "cannot build the pipeline: %s\n", error ? error->message : "?");
        g_clear_error(&error);
        return false;
    }
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 5 * GST_SECOND);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    if (!sample) {
        std::fprintf(stderr, "no frame decoded\n");
        return false;
    }
    parked[1] = sample;
    if (!leak) gst_sample_unref(sample);
    return true;
}

void pixelBlock(bool leak) {
    FreeImage_Initialise(FALSE);
    FIBITMAP* bitmap = FreeImage_Allocate(64, 48, 32);
    auto* pixels = new ofPixels();
    pixels->allocate(64, 48, 4);
    parked[1] = bitmap;
    parked[2] = pixels;
    if (!leak) {
        FreeImage_Unload(bitmap);
        delete pixels;
    }
    FreeImage_DeInitialise();
}

} // namespace

int main(int argc, char** argv) {
    const std::string leak = argc > 1 ? argv[1] : "";
    if (leak != "none" && leak != "glib-string" && leak != "video-frame" && leak != "pixel-block") {
        std::fprintf(stderr, "usage: leak_canary none|glib-string|video-frame|pixel-block\n");
        return 2;
    }
    glibString(leak == "glib-string");
    if (!videoFrame(leak == "video-frame")) return 2;
    pixelBlock(leak == "pixel-block");
    for (void* volatile& block : parked) block = nullptr;
    // As the test programs do (TestMain.cpp): the libraries' threads end
    // before the leak check stops the world to scan.
    gst_deinit();
    g_thread_pool_set_max_unused_threads(0);
    for (int wait = 0; wait < 1000 && otherThreads() > 0; ++wait) usleep(2000);
    std::puts("canary done");
    return 0;
}
