#include "VideoSource.h"

#include "SourceType.h"
#include "ofEvents.h"
#include "ofLoopType.h"
#include "ofVideoPlayer.h"

namespace ofx {
namespace velmora {

bool VideoSource::enableAudio = true;

VideoSource::VideoSource() {
    loadable = true;
    loaded = false;
    loop = true;
    type = SourceType::Video;
    initialVolumeSet = false;
}

VideoSource::~VideoSource() {
    // The update event would call into a destroyed source, and an open player
    // keeps decoding threads alive: both go with the source.
    VideoSource::clear();
}

void VideoSource::loadVideo(const std::string& path) {
    this->path = path;
    setNameFromPath(path);
    videoPlayer = std::make_unique<ofVideoPlayer>();
    // A file that cannot be opened is reported by the player itself.
    videoPlayer->load(of::filesystem::path(path));
    videoPlayer->setLoopState(OF_LOOP_NORMAL);
    videoPlayer->play();
    videoPlayer->setVolume(configuredVolume());
    texture = &videoPlayer->getTexture();
    ofAddListener(ofEvents().update, this, &VideoSource::update, OF_EVENT_ORDER_AFTER_APP);
    loaded = true;
}

void VideoSource::update(ofEventArgs&) {
    if (!videoPlayer) return;
    // The volume given before the player is initialised may not reach the
    // sound output, so it is applied once more when it is.
    if (!initialVolumeSet && videoPlayer->isInitialized()) {
        videoPlayer->setVolume(configuredVolume());
        initialVolumeSet = true;
    }
    videoPlayer->update();
}

void VideoSource::setLoop(bool loop) {
    this->loop = loop;
    if (videoPlayer) videoPlayer->setLoopState(loop ? OF_LOOP_NORMAL : OF_LOOP_NONE);
}

bool VideoSource::getLoop() const { return loop; }

void VideoSource::togglePause() {
    if (videoPlayer) videoPlayer->setPaused(!videoPlayer->isPaused());
}

void VideoSource::pause() {
    if (videoPlayer) videoPlayer->setPaused(true);
}

void VideoSource::resume() {
    if (videoPlayer) videoPlayer->setPaused(false);
}

void VideoSource::stop() {
    // Halts in place: the player's own stop would rewind to the start.
    if (videoPlayer) videoPlayer->setPaused(true);
}

void VideoSource::restart() {
    if (!videoPlayer) return;
    videoPlayer->setPosition(0.0f);
    videoPlayer->play();
}

void VideoSource::clear() {
    texture = nullptr;
    if (videoPlayer) {
        videoPlayer->stop();
        videoPlayer->close();
        videoPlayer.reset();
    }
    ofRemoveListener(ofEvents().update, this, &VideoSource::update, OF_EVENT_ORDER_AFTER_APP);
    loaded = false;
}

float VideoSource::configuredVolume() { return enableAudio ? 1.0f : 0.0f; }

} // namespace velmora
} // namespace ofx
