#include "SurfaceStack.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

#include "ofDrawBatch.h"
#include "ofGL.h"
#include "ofGraphics.h"

#include "BaseSurface.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"

namespace ofx {
namespace velmora {

SurfaceStack::SurfaceStack() = default;

SurfaceStack::~SurfaceStack() {
    // A stack that goes while still holding surfaces must not leave listeners
    // behind that point into it.
    for (BaseSurface* s : surfaces) unsubscribe(s);
}

void SurfaceStack::subscribe(BaseSurface* s) {
    ofAddListener(s->verticesChangedEvent, this, &SurfaceStack::onVerticesChanged, OF_EVENT_ORDER_AFTER_APP);
    ofAddListener(s->vertexChangedEvent, this, &SurfaceStack::onVertexChanged, OF_EVENT_ORDER_AFTER_APP);
}

void SurfaceStack::unsubscribe(BaseSurface* s) {
    ofRemoveListener(s->verticesChangedEvent, this, &SurfaceStack::onVerticesChanged, OF_EVENT_ORDER_AFTER_APP);
    ofRemoveListener(s->vertexChangedEvent, this, &SurfaceStack::onVertexChanged, OF_EVENT_ORDER_AFTER_APP);
}

void SurfaceStack::push_back(BaseSurface* s) {
    subscribe(s);
    surfaces.push_back(s);
}

void SurfaceStack::pop_back() {
    unsubscribe(surfaces.back());
    surfaces.pop_back();
}

void SurfaceStack::erase(int i) {
    unsubscribe(surfaces[static_cast<std::size_t>(i)]);
    surfaces.erase(surfaces.begin() + i);
}

void SurfaceStack::swap(int a, int b) {
    std::swap(surfaces[static_cast<std::size_t>(a)], surfaces[static_cast<std::size_t>(b)]);
}

void SurfaceStack::clear() {
    for (BaseSurface* s : surfaces) unsubscribe(s);
    surfaces.clear();
}

int SurfaceStack::size() const { return static_cast<int>(surfaces.size()); }

BaseSurface* SurfaceStack::at(int i) const {
    // Compared as an unsigned size, so a negative index is out of bounds too.
    if (static_cast<std::size_t>(i) >= surfaces.size()) {
        throw std::runtime_error("SurfaceStack index out of bounds");
    }
    return surfaces[static_cast<std::size_t>(i)];
}

BaseSurface* SurfaceStack::operator[](int i) const { return at(i); }

BaseSurface* SurfaceStack::back() const { return surfaces.back(); }

std::vector<BaseSurface*>& SurfaceStack::getSurfaces() { return surfaces; }

const std::vector<BaseSurface*>& SurfaceStack::getSurfaces() const { return surfaces; }

void SurfaceStack::onVerticesChanged(std::vector<Vec3>& vertices) { ofNotifyEvent(verticesChangedEvent, vertices, this); }

void SurfaceStack::onVertexChanged(int& index) { ofNotifyEvent(vertexChangedEvent, index, this); }

void SurfaceStack::draw() {
    // The surfaces' meshes are drawn one after the other: the client arrays
    // and texture unit 0 are set up once for all of them and put back after.
    ofDrawBatch batch;
    for (BaseSurface* s : surfaces) {
        if (s->getSource()->getType() == SourceType::Fbo) {
            // A generated picture was rendered with its own alpha; drawing it
            // with alpha blending would darken it a second time. Its colour
            // replaces what lies below and its alpha is accumulated, so the
            // target keeps a usable alpha channel.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            ofEnableAlphaBlending();
        }
        s->draw();
    }
}

SurfaceStack* SurfaceStack::clone() const {
    std::unique_ptr<SurfaceStack> copy(new SurfaceStack());
    try {
        for (const BaseSurface* s : surfaces) {
            std::unique_ptr<BaseSurface> surfaceCopy(s->clone());
            copy->push_back(surfaceCopy.get());
            surfaceCopy.release();
        }
    } catch (...) {
        // The copies made so far belong to nobody yet.
        while (copy->size() > 0) {
            BaseSurface* made = copy->back();
            copy->pop_back();
            delete made;
        }
        throw;
    }
    return copy.release();
}

} // namespace velmora
} // namespace ofx
