#include "FboSource.h"

#include "SourceType.h"
#include "ofFbo.h"
#include "ofGL.h"
#include "ofGraphics.h"
#include "ofLog.h"

namespace ofx {
namespace velmora {

namespace {
const ofFboMode screenModes = OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP;
}

FboSource::FboSource() {
    name = "FBO Source";
    loadable = false;
    loaded = false;
    type = SourceType::Fbo;
    disableDraw = false;
}

FboSource::~FboSource() {
    // Qualified: a host's override belongs to a part of the object that is
    // already gone.
    FboSource::clear();
}

void FboSource::clear() {
    texture = nullptr;
    fbo.reset();
}

void FboSource::setup() {}

void FboSource::update() {}

void FboSource::draw() {}

void FboSource::allocate(int width, int height) {
    clear();
    fbo = std::make_unique<ofFbo>();
    // The storage of a new frame buffer is undefined, and surfaces may show it
    // before the host first draws. When allocation failed nothing is bound, and
    // the clear would wipe the window instead.
    if (fbo->allocate(width, height, GL_RGBA, 0)) {
        fbo->begin(screenModes);
        ofClear(0.0f, 0.0f, 0.0f, 0.0f);
        fbo->end();
    }
    texture = &fbo->getTexture();
}

void FboSource::setDisableDraw(bool disableDraw) { this->disableDraw = disableDraw; }

int FboSource::getWidth() const {
    if (!fbo || !fbo->isAllocated()) return 0;
    return static_cast<int>(fbo->getWidth());
}

int FboSource::getHeight() const {
    if (!fbo || !fbo->isAllocated()) return 0;
    return static_cast<int>(fbo->getHeight());
}

void FboSource::updateFbo() {
    if (!checkAllocated()) return;
    update();
}

void FboSource::drawFbo() {
    if (!checkAllocated()) return;
    if (disableDraw) return;
    fbo->begin(screenModes);
    draw();
    fbo->end();
}

void FboSource::beginFbo() {
    if (!checkAllocated()) return;
    fbo->begin(screenModes);
}

void FboSource::endFbo() {
    if (!checkAllocated()) return;
    fbo->end();
}

bool FboSource::checkAllocated() const {
    if (fbo && fbo->isAllocated()) return true;
    ofLogWarning("FboSource") << "FBO not allocated";
    return false;
}

} // namespace velmora
} // namespace ofx
