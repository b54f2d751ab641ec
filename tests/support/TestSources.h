#pragma once
// Sources the tests make in place of real media: a stand-in for a loaded image
// over a texture the test owns, a host's generated source with a name of its
// choice, and a video source whose player a test can look at. Header-only;
// the test program links the system (velmora).

#include <string>

#include "ofTexture.h"
#include "ofVideoPlayer.h"

#include "sources/BaseSource.h"
#include "sources/FboSource.h"
#include "sources/SourceType.h"
#include "sources/VideoSource.h"

namespace velmora_test {

/// Stands in for a loaded image: a source of type image over a texture the
/// test owns (null for one that has no texture yet).
class StandInSource : public ofx::velmora::BaseSource {
public:
    explicit StandInSource(ofTexture* texture) : BaseSource(texture) {
        type = ofx::velmora::SourceType::Image;
        loaded = texture != nullptr;
    }
};

/// A host's generated source, registered under a name of its choice.
class NamedFboSource : public ofx::velmora::FboSource {
public:
    explicit NamedFboSource(const std::string& sourceName) { name = sourceName; }
};

/// A video source whose player, and whether it applied its starting volume,
/// a test can look at.
class InspectedVideoSource : public ofx::velmora::VideoSource {
public:
    ofVideoPlayer* player() const { return videoPlayer.get(); }
    bool volumeApplied() const { return initialVolumeSet; }
};

} // namespace velmora_test
