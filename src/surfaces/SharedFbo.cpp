/*
 * Forwards size, texture and allocation queries to a reference-counted frame buffer, and answers
 * with zero or its own unallocated texture while none is held.
 */
#include "SharedFbo.h"

#include <cassert>
#include <utility>

namespace ofx {
namespace velmora {

bool SharedFbo::isAllocated() const { return frameBuffer && frameBuffer->isAllocated(); }

float SharedFbo::getWidth() const { return frameBuffer ? frameBuffer->getWidth() : 0.0f; }

float SharedFbo::getHeight() const { return frameBuffer ? frameBuffer->getHeight() : 0.0f; }

ofTexture& SharedFbo::getTexture() { return frameBuffer ? frameBuffer->getTexture() : none; }

const ofTexture& SharedFbo::getTexture() const { return frameBuffer ? frameBuffer->getTexture() : none; }

void SharedFbo::clear() { frameBuffer.reset(); }

void SharedFbo::hold(std::shared_ptr<ofFbo> held) { frameBuffer = std::move(held); }

const std::shared_ptr<ofFbo>& SharedFbo::shared() const { return frameBuffer; }

// The count covers every shared_ptr to the buffer, plain copies as well as other handles; a count
// of 1 is this handle alone and gives false.
bool SharedFbo::isShared() const { return frameBuffer && frameBuffer.use_count() > 1; }

ofFbo& SharedFbo::get() {
    assert(frameBuffer && "hold a frame buffer before drawing into it");
    return *frameBuffer;
}

} // namespace velmora
} // namespace ofx
