// ofVideoPlayer on GStreamer: playbin decodes, our sink bin converts to RGBA
// into an appsink that keeps only the newest frame, and update() pulls it
// without waiting. Reverse (palindrome) playback and streaming URLs are left out.

#include "ofVideoPlayer.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "ofGL.h"
#include "ofLog.h"
#include "ofPictureSizeLimit.h"

namespace {

// GStreamer is started once per process and never shut down: plugins and
// their threads may outlive any one player.
bool startGStreamer() {
    static const bool started = [] {
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            ofLogError("ofVideoPlayer") << "GStreamer cannot start: " << (error ? error->message : "unknown error");
            g_clear_error(&error);
            return false;
        }
        return true;
    }();
    return started;
}

struct ObjectUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
template <typename T>
using ObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct MessageUnref {
    void operator()(GstMessage* message) const { gst_message_unref(message); }
};
using MessagePtr = std::unique_ptr<GstMessage, MessageUnref>;

struct SampleUnref {
    void operator()(GstSample* sample) const { gst_sample_unref(sample); }
};
using SamplePtr = std::unique_ptr<GstSample, SampleUnref>;

struct CapsUnref {
    void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
};
using CapsPtr = std::unique_ptr<GstCaps, CapsUnref>;

struct CharFree {
    void operator()(gchar* text) const { g_free(text); }
};
using CharPtr = std::unique_ptr<gchar, CharFree>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// Factories hand out floating references; sinking them makes every pointer
// we hold an ordinary owned reference, whoever else takes one later.
ObjectPtr<GstElement> makeElement(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    return ObjectPtr<GstElement>(element ? GST_ELEMENT(gst_object_ref_sink(element)) : nullptr);
}

// playbin's GstPlayFlags; the type is registered by the plugin, not in a header.
enum PlayFlags : int {
    playVideo = 1 << 0,
    playAudio = 1 << 1,
    playSoftVolume = 1 << 4,
    playNativeVideo = 1 << 6,
};

// Late frames are dropped rather than shown, as a display sink would, so that
// a slow machine stays in step with the clock (and the sound).
constexpr gint64 maximumLateness = 20 * GST_MSECOND;
constexpr GstClockTime loadTimeout = 5 * GST_SECOND;
// How far from the end a position still counts as the end of the clip.
constexpr gint64 endTolerance = 250 * GST_MSECOND;

// autoaudiosink can fail to open any device (there may be none at all); a
// clock-synchronised fakesink then takes the sound, so the video plays on at
// its rate, silently.
ObjectPtr<GstElement> makeAudioSink() {
    ObjectPtr<GstElement> sink = makeElement("autoaudiosink");
    if (sink) {
        const GstStateChangeReturn opened = gst_element_set_state(sink.get(), GST_STATE_READY);
        gst_element_set_state(sink.get(), GST_STATE_NULL);
        if (opened != GST_STATE_CHANGE_FAILURE) return sink;
    }
    ofLogNotice("ofVideoPlayer") << "No audio device; videos play without sound";
    ObjectPtr<GstElement> silent = makeElement("fakesink");
    if (silent) g_object_set(silent.get(), "sync", TRUE, nullptr);
    return silent;
}

std::string describe(GError* error) {
    return error && error->message ? error->message : "unknown error";
}

// The text of the first error waiting on the bus, or `fallback`.
std::string takeBusError(GstBus* bus, const std::string& fallback) {
    MessagePtr message(gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR));
    if (!message) return fallback;
    GError* error = nullptr;
    gst_message_parse_error(message.get(), &error, nullptr);
    ErrorPtr owned(error);
    return describe(error);
}

} // namespace

struct ofVideoPlayer::Pipeline {
    // Declared first so it is released last, after everything that refers into it.
    ObjectPtr<GstElement> playbin;
    ObjectPtr<GstElement> appsink;
    ObjectPtr<GstBus> bus;
    std::string path;
    bool hasAudio = false;
    /// Caps `frameInfo` was read from; frames carry the same caps object until
    /// the format changes, so the layout is parsed once, not every frame.
    CapsPtr frameCaps;
    GstVideoInfo frameInfo{};
    /// Rows of a frame whose stride has padding, packed for the upload.
    std::vector<unsigned char> packed;
    gint64 duration = -1;
    float lastPosition = 0.0f;
    /// The seek that the current segment started with, to tell its end of
    /// stream from one posted before the seek.
    guint32 seekSeqnum = GST_SEQNUM_INVALID;

    Pipeline() = default;
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;
    // Going to NULL joins every streaming thread before the references go.
    ~Pipeline() {
        if (playbin) gst_element_set_state(playbin.get(), GST_STATE_NULL);
    }

    /// Whether an end-of-stream message was posted before the latest seek,
    /// for a segment that is gone. Demuxers carry the seek's sequence number
    /// through to the end of stream; for one that does not, an end that comes
    /// at the end of the clip is still taken as real.
    bool isStaleEnd(GstMessage* message) {
        if (seekSeqnum == GST_SEQNUM_INVALID || gst_message_get_seqnum(message) == seekSeqnum) return false;
        gint64 position = 0;
        const gint64 length = queryDuration();
        if (length <= 0 || !gst_element_query_position(playbin.get(), GST_FORMAT_TIME, &position)) return false;
        return position < length - endTolerance;
    }

    gint64 queryDuration() {
        if (duration <= 0) {
            gint64 value = -1;
            if (gst_element_query_duration(playbin.get(), GST_FORMAT_TIME, &value) && value > 0) duration = value;
        }
        return duration;
    }
};

ofVideoPlayer::ofVideoPlayer() = default;

ofVideoPlayer::~ofVideoPlayer() {
    close();
}

bool ofVideoPlayer::load(const of::filesystem::path& path) {
    close();
    const std::string resolved = ofToDataPath(path.string(), true);
    auto failLoad = [&resolved](const std::string& why) {
        ofLogError("ofVideoPlayer::load") << "Cannot load \"" << resolved << "\": " << why;
        return false;
    };

    // filesrc would block forever on a FIFO and fail late on a folder; both
    // are turned away before any pipeline exists.
    struct stat status {};
    if (::stat(resolved.c_str(), &status) != 0) {
        return failLoad(errno == ENOENT ? "no such file" : std::string("cannot open: ") + std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) return failLoad("is a folder");
    if (!S_ISREG(status.st_mode)) return failLoad("not a regular file");
    if (!startGStreamer()) return failLoad("GStreamer is not available");

    auto p = std::make_unique<Pipeline>();
    p->path = resolved;
    p->playbin = makeElement("playbin");
    ObjectPtr<GstElement> convert = makeElement("videoconvert");
    p->appsink = makeElement("appsink");
    ObjectPtr<GstElement> sinkBin(GST_ELEMENT(gst_object_ref_sink(gst_bin_new(nullptr))));
    if (!p->playbin || !convert || !p->appsink) return failLoad("GStreamer's playbin, videoconvert or appsink is missing");

    // Sink bin: videoconvert ! appsink(RGBA). With playbin's native-video flag
    // this is the only conversion on the way.
    CapsPtr rgba(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGBA", nullptr));
    gst_app_sink_set_caps(GST_APP_SINK(p->appsink.get()), rgba.get());
    const gboolean synchronised = freeRunning ? FALSE : TRUE;
    g_object_set(p->appsink.get(), "sync", synchronised, "drop", synchronised, "max-buffers", 1u, "qos", synchronised,
                 "enable-last-sample", FALSE, "emit-signals", FALSE, nullptr);
    if (synchronised) g_object_set(p->appsink.get(), "max-lateness", maximumLateness, nullptr);
    // Colour conversion costs more than decoding at HD sizes; 0 spreads it
    // over every core.
    g_object_set(convert.get(), "n-threads", 0u, nullptr);
    gst_bin_add_many(GST_BIN(sinkBin.get()), convert.get(), p->appsink.get(), nullptr);
    if (!gst_element_link(convert.get(), p->appsink.get())) return failLoad("cannot link videoconvert to appsink");
    {
        ObjectPtr<GstPad> target(gst_element_get_static_pad(convert.get(), "sink"));
        gst_element_add_pad(sinkBin.get(), gst_ghost_pad_new("sink", target.get()));
    }

    int flags = playVideo | playNativeVideo;
    p->hasAudio = audioEnabled && !freeRunning;
    if (p->hasAudio) {
        ObjectPtr<GstElement> audioSink = makeAudioSink();
        if (audioSink) {
            flags |= playAudio | playSoftVolume;
            g_object_set(p->playbin.get(), "audio-sink", audioSink.get(), "volume", static_cast<gdouble>(volume),
                         nullptr);
        } else {
            p->hasAudio = false;
        }
    }
    GError* uriError = nullptr;
    CharPtr uri(gst_filename_to_uri(resolved.c_str(), &uriError));
    ErrorPtr ownedUriError(uriError);
    if (!uri) return failLoad("cannot make a URI of the path: " + describe(uriError));
    g_object_set(p->playbin.get(), "uri", uri.get(), "video-sink", sinkBin.get(), "flags", flags, nullptr);
    p->bus.reset(gst_element_get_bus(p->playbin.get()));

    // Preroll: decode up to the first frame, so the size is known and a file
    // that cannot be played fails here.
    const GstStateChangeReturn started = gst_element_set_state(p->playbin.get(), GST_STATE_PAUSED);
    if (started == GST_STATE_CHANGE_FAILURE) return failLoad(takeBusError(p->bus.get(), "cannot start decoding"));
    if (started == GST_STATE_CHANGE_ASYNC) {
        const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(loadTimeout / GST_USECOND);
        bool prerolled = false;
        while (!prerolled) {
            const gint64 left = deadline - g_get_monotonic_time();
            if (left <= 0) return failLoad("timed out waiting for the first frame");
            const auto mask = static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE);
            MessagePtr message(gst_bus_timed_pop_filtered(p->bus.get(), static_cast<GstClockTime>(left) * GST_USECOND, mask));
            if (!message) return failLoad("timed out waiting for the first frame");
            if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) {
                GError* error = nullptr;
                gst_message_parse_error(message.get(), &error, nullptr);
                ErrorPtr owned(error);
                return failLoad(describe(error));
            }
            prerolled = GST_MESSAGE_SRC(message.get()) == GST_OBJECT(p->playbin.get());
        }
    }

    ObjectPtr<GstPad> sinkPad(gst_element_get_static_pad(p->appsink.get(), "sink"));
    CapsPtr caps(gst_pad_get_current_caps(sinkPad.get()));
    // A frame that reached our sink is proof of a video stream: playbin's
    // own count can still read 0 for a chained Ogg, whose parts it counts
    // anew as the demuxer switches between them.
    gint videoStreams = 0;
    g_object_get(p->playbin.get(), "n-video", &videoStreams, nullptr);
    if (videoStreams < 1 && !caps) return failLoad("no video stream");
    GstVideoInfo info;
    if (!caps || !gst_video_info_from_caps(&info, caps.get())) {
        return failLoad(takeBusError(p->bus.get(), "the video stream cannot be decoded"));
    }
    // The preroll frame is decoded but not converted for us yet: frames too
    // large for one texture are refused here, before any reaches the GL.
    const std::string tooLarge = ofWhyPictureTooLarge(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
    if (!tooLarge.empty()) {
        ofLogWarning("ofVideoPlayer::load") << "Not loading \"" << resolved << "\": its frames are "
                                            << GST_VIDEO_INFO_WIDTH(&info) << " x " << GST_VIDEO_INFO_HEIGHT(&info)
                                            << " pixels, " << tooLarge;
        return false;
    }
    p->queryDuration();

    pipeline = std::move(p);
    width = GST_VIDEO_INFO_WIDTH(&info);
    height = GST_VIDEO_INFO_HEIGHT(&info);
    texture.allocate(width, height, GL_RGBA);
    // The frame that completed the preroll comes again as the first sample
    // once playing; taking it now shows it before play.
    prerollPending = true;
    uploadNewestFrame();
    return true;
}

void ofVideoPlayer::close() {
    pipeline.reset();
    texture.clear();
    width = 0;
    height = 0;
    playing = false;
    paused = false;
    movieDone = false;
    frameNew = false;
    prerollPending = false;
}

void ofVideoPlayer::update() {
    frameNew = false;
    if (!pipeline) return;
    handleBusMessages();
    if (!pipeline) return;
    frameNew = uploadNewestFrame();
}

void ofVideoPlayer::play() {
    if (!pipeline) return;
    if (movieDone) seekTo(0.0);
    playing = true;
    paused = false;
    // Playing, the frame a seek landed on arrives as an ordinary sample.
    prerollPending = false;
    gst_element_set_state(pipeline->playbin.get(), GST_STATE_PLAYING);
}

void ofVideoPlayer::stop() {
    if (!pipeline) return;
    gst_element_set_state(pipeline->playbin.get(), GST_STATE_PAUSED);
    playing = false;
    paused = false;
    seekTo(0.0);
}

void ofVideoPlayer::setPaused(bool pause) {
    if (!pipeline) return;
    paused = pause;
    if (!playing) return;
    if (!pause) prerollPending = false;
    gst_element_set_state(pipeline->playbin.get(), pause ? GST_STATE_PAUSED : GST_STATE_PLAYING);
}

bool ofVideoPlayer::isPaused() const {
    return pipeline && paused;
}

bool ofVideoPlayer::isPlaying() const {
    return pipeline && playing && !movieDone;
}

bool ofVideoPlayer::getIsMovieDone() const {
    return pipeline && movieDone;
}

bool ofVideoPlayer::isLoaded() const {
    return pipeline != nullptr;
}

bool ofVideoPlayer::isInitialized() const {
    return pipeline != nullptr;
}

void ofVideoPlayer::setLoopState(ofLoopType state) {
    loopState = state;
    if (pipeline && movieDone && playing && state != OF_LOOP_NONE) seekTo(0.0);
}

void ofVideoPlayer::setVolume(float newVolume) {
    volume = std::clamp(newVolume, 0.0f, 10.0f);
    if (pipeline && pipeline->hasAudio) {
        g_object_set(pipeline->playbin.get(), "volume", static_cast<gdouble>(volume), nullptr);
    }
}

void ofVideoPlayer::setPosition(float position) {
    seekTo(std::clamp(static_cast<double>(position), 0.0, 1.0));
}

float ofVideoPlayer::getPosition() const {
    if (!pipeline) return 0.0f;
    gint64 position = 0;
    const gint64 duration = pipeline->queryDuration();
    if (duration > 0 && gst_element_query_position(pipeline->playbin.get(), GST_FORMAT_TIME, &position)) {
        pipeline->lastPosition =
            static_cast<float>(std::clamp(static_cast<double>(position) / static_cast<double>(duration), 0.0, 1.0));
    }
    return pipeline->lastPosition;
}

float ofVideoPlayer::getDuration() const {
    if (!pipeline) return 0.0f;
    const gint64 duration = pipeline->queryDuration();
    return duration > 0 ? static_cast<float>(static_cast<double>(duration) / GST_SECOND) : 0.0f;
}

void ofVideoPlayer::draw(float x, float y) const {
    if (texture.isAllocated()) texture.draw(x, y);
}

void ofVideoPlayer::draw(float x, float y, float w, float h) const {
    if (texture.isAllocated()) texture.draw(x, y, w, h);
}

void ofVideoPlayer::seekTo(double fraction) {
    if (!pipeline) return;
    const gint64 duration = pipeline->queryDuration();
    if (duration <= 0 && fraction > 0.0) return;
    const auto target = static_cast<gint64>(fraction * static_cast<double>(std::max<gint64>(duration, 0)));
    GstEvent* seek = gst_event_new_seek(1.0, GST_FORMAT_TIME,
                                        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                        GST_SEEK_TYPE_SET, target, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    const guint32 seqnum = gst_event_get_seqnum(seek);
    if (gst_element_send_event(pipeline->playbin.get(), seek)) pipeline->seekSeqnum = seqnum;
    pipeline->lastPosition = static_cast<float>(fraction);
    movieDone = false;
    // Not playing, the sink prerolls on the frame it lands on and renders
    // nothing until played: that frame has to be taken as the preroll.
    prerollPending = !playing || paused;
}

void ofVideoPlayer::handleBusMessages() {
    while (pipeline) {
        MessagePtr message(gst_bus_pop(pipeline->bus.get()));
        if (!message) return;
        switch (GST_MESSAGE_TYPE(message.get())) {
        case GST_MESSAGE_EOS:
            if (pipeline->isStaleEnd(message.get())) break;
            if (loopState == OF_LOOP_NONE) {
                movieDone = true;
            } else {
                seekTo(0.0);
            }
            break;
        case GST_MESSAGE_ERROR: {
            GError* error = nullptr;
            gst_message_parse_error(message.get(), &error, nullptr);
            ErrorPtr owned(error);
            fail(describe(error).c_str());
            return;
        }
        case GST_MESSAGE_WARNING: {
            GError* error = nullptr;
            gst_message_parse_warning(message.get(), &error, nullptr);
            ErrorPtr owned(error);
            ofLogWarning("ofVideoPlayer") << "\"" << pipeline->path << "\": " << describe(error);
            break;
        }
        case GST_MESSAGE_DURATION_CHANGED:
            pipeline->duration = -1;
            break;
        default:
            break;
        }
    }
}

bool ofVideoPlayer::uploadNewestFrame() {
    GstAppSink* sink = GST_APP_SINK(pipeline->appsink.get());
    // Pulling a sample drops the preroll frame, so while one is awaited only
    // the preroll is asked for.
    SamplePtr sample(prerollPending ? gst_app_sink_try_pull_preroll(sink, 0) : gst_app_sink_try_pull_sample(sink, 0));
    if (!sample) return false;
    prerollPending = false;
    GstCaps* caps = gst_sample_get_caps(sample.get());
    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    if (!caps || !buffer) return false;
    if (caps != pipeline->frameCaps.get()) {
        GstVideoInfo info;
        if (!gst_video_info_from_caps(&info, caps)) return false;
        // A stream can change its frame size while playing (the next part of
        // a chained Ogg, a new resolution from a camera); each new size is
        // held to the limit the first frame was held to at load.
        const std::string tooLarge = ofWhyPictureTooLarge(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
        if (!tooLarge.empty()) {
            ofLogWarning("ofVideoPlayer") << "Playback of \"" << pipeline->path << "\" stopped: its frames became "
                                          << GST_VIDEO_INFO_WIDTH(&info) << " x " << GST_VIDEO_INFO_HEIGHT(&info)
                                          << " pixels, " << tooLarge;
            sample.reset();
            unload();
            return false;
        }
        pipeline->frameInfo = info;
        pipeline->frameCaps.reset(gst_caps_ref(caps));
    }
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &pipeline->frameInfo, buffer, GST_MAP_READ)) return false;
    const int frameWidth = GST_VIDEO_FRAME_WIDTH(&frame);
    const int frameHeight = GST_VIDEO_FRAME_HEIGHT(&frame);
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const auto* data = static_cast<const unsigned char*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    const int rowBytes = frameWidth * 4;
    if (stride != rowBytes) {
        pipeline->packed.resize(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(frameHeight));
        for (int y = 0; y < frameHeight; ++y) {
            std::memcpy(pipeline->packed.data() + static_cast<std::size_t>(y) * rowBytes,
                        data + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(rowBytes));
        }
        data = pipeline->packed.data();
    }
    texture.loadData(data, frameWidth, frameHeight, GL_RGBA);
    gst_video_frame_unmap(&frame);
    width = frameWidth;
    height = frameHeight;
    return true;
}

void ofVideoPlayer::fail(const char* what) {
    ofLogError("ofVideoPlayer") << "Playback of \"" << pipeline->path << "\" stopped: " << what;
    unload();
}

void ofVideoPlayer::unload() {
    pipeline.reset();
    playing = false;
    paused = false;
    movieDone = false;
    prerollPending = false;
}
