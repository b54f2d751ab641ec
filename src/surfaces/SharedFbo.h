#pragma once

#include <memory>

#include "ofFbo.h"
#include "ofTexture.h"

namespace ofx {
namespace velmora {

/// A handle to a frame buffer that several surfaces may hold at once.
///
/// Circles that cut the same picture to the same ellipse hold one frame
/// buffer between them instead of one each; the frame buffer is deleted with
/// its last holder. A default handle holds nothing. The accessors read like
/// those of the frame buffer itself and give an empty picture while nothing is
/// held. Main thread only; letting go of the last holder needs the GL context
/// the frame buffer was made in.
class SharedFbo {
public:
    SharedFbo() = default;

    /// Whether a frame buffer is held and allocated.
    bool isAllocated() const;
    /// The held frame buffer's size in pixels (0 while nothing is held).
    float getWidth() const;
    float getHeight() const;
    /// The held frame buffer's colour texture; an unallocated texture while
    /// nothing is held.
    ofTexture& getTexture();
    const ofTexture& getTexture() const;

    /// Lets go of the frame buffer; other holders keep it.
    void clear();
    /// Holds `frameBuffer`, letting go of the one held before.
    void hold(std::shared_ptr<ofFbo> frameBuffer);
    /// The held frame buffer, to hand to another holder (null while none).
    const std::shared_ptr<ofFbo>& shared() const;
    /// Whether another handle holds the same frame buffer.
    bool isShared() const;
    /// The held frame buffer itself; one must be held.
    ofFbo& get();

private:
    std::shared_ptr<ofFbo> frameBuffer;
    /// What getTexture gives while nothing is held.
    ofTexture none;
};

} // namespace velmora
} // namespace ofx
