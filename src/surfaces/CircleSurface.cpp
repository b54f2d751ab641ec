#include "CircleSurface.h"

#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofTexture.h"

#include "SurfaceType.h"
#include "sources/SourceType.h"
#include "sources/BaseSource.h"

namespace ofx {
namespace velmora {

namespace {

// The mask ellipse stays this many pixels inside every edge of its frame buffer.
constexpr float maskMargin = 5.0f;
constexpr int maskCircleResolution = 300;

using Size = std::pair<int, int>;

/// The masks of all circles, one per size; held by the circles using them.
std::map<Size, std::weak_ptr<ofFbo>>& masks() {
    static std::map<Size, std::weak_ptr<ofFbo>> bySize;
    return bySize;
}

/// Drops the entries whose frame buffer is gone or is `reused`.
template <typename Key>
void forget(std::map<Key, std::weak_ptr<ofFbo>>& frameBuffers, const std::shared_ptr<ofFbo>& reused) {
    for (auto it = frameBuffers.begin(); it != frameBuffers.end();) {
        const std::shared_ptr<ofFbo> held = it->second.lock();
        if (!held || held == reused) {
            it = frameBuffers.erase(it);
        } else {
            ++it;
        }
    }
}

/// A frame buffer of the size; unallocated when GL refuses it.
std::shared_ptr<ofFbo> newFrameBuffer(int width, int height) {
    std::shared_ptr<ofFbo> frameBuffer = std::make_shared<ofFbo>();
    frameBuffer->allocate(width, height, GL_RGBA, 0);
    return frameBuffer;
}

/// The held frame buffer of the map for `key`, or null.
template <typename Key>
std::shared_ptr<ofFbo> find(std::map<Key, std::weak_ptr<ofFbo>>& frameBuffers, const Key& key) {
    const auto found = frameBuffers.find(key);
    if (found == frameBuffers.end()) return nullptr;
    std::shared_ptr<ofFbo> held = found->second.lock();
    return held && held->isAllocated() ? held : nullptr;
}

} // namespace

bool CircleSurface::Composition::operator<(const Composition& other) const {
    return std::tie(textureId, uploadStamp, width, height, texCoords) <
           std::tie(other.textureId, other.uploadStamp, other.width, other.height, other.texCoords);
}

bool CircleSurface::Composition::operator==(const Composition& other) const {
    return textureId == other.textureId && uploadStamp == other.uploadStamp && width == other.width &&
           height == other.height && texCoords == other.texCoords;
}

std::map<CircleSurface::Composition, std::weak_ptr<ofFbo>>& CircleSurface::pictures() {
    static std::map<Composition, std::weak_ptr<ofFbo>> byComposition;
    return byComposition;
}

CircleSurface::CircleSurface() : feathering(0.0f), lastSource(nullptr), sourceTextureId(0) { setup(); }

CircleSurface::CircleSurface(const QuadSurface& quad) : CircleSurface() {
    QuadSurface::setVertices(quad.getVertices());
    QuadSurface::setTexCoords(quad.getTexCoords());
    setPerspectiveWarping(quad.getPerspectiveWarping());
}

CircleSurface::~CircleSurface() = default;

void CircleSurface::setup() {
    QuadSurface::setup();
    setPerspectiveWarping(true);
    // Assigned, not appended, so that setting up again keeps one coordinate
    // per corner.
    defaultTexCoords = {Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 1.0f)};
}

void CircleSurface::draw() {
    ofEnableAlphaBlending();
    if (!hasDrawableTexture()) {
        // Nothing to show: the frame buffers, the size of a picture that is
        // gone, are not kept for it.
        releaseFrameBuffers();
        return;
    }
    ofTexture* texture = shownTexture();

    // A source can be replaced by another at the same address, or a generated
    // one reallocated at another size: the pointer alone does not say the
    // frame buffers still fit.
    if (source != lastSource || !frameBuffersMatch(*texture)) {
        setupTextures();
        lastSource = source;
    }
    // A texture too small for a frame buffer has nothing to show.
    if (!frameBuffersMatch(*texture)) return;

    const bool wasNormalized = ofGetUsingNormalizedTexCoords();
    ofEnableNormalizedTexCoords();

    sourceTextureId = static_cast<int>(texture->getTextureData().textureID);
    if (needsComposing(*texture)) {
        compose(*texture);
    } else {
        leaveMaskingStyle();
    }

    // The quad's draw binds the source texture, and binding reads the id from
    // its data each time: naming the output there makes the quad show the
    // masked picture, laid over the whole quad by the default coordinates.
    ofTextureData& data = texture->getTextureData();
    data.textureID = outputFbo.getTexture().getTextureData().textureID;
    savedTexCoords = mesh.getTexCoords();
    mesh.clearTexCoords();
    for (const Vec2& t : defaultTexCoords) mesh.addTexCoord(t.toOf());

    QuadSurface::draw();

    data.textureID = static_cast<unsigned int>(sourceTextureId);
    mesh.getTexCoords() = savedTexCoords;

    // The masking pass switches normalized coordinates off on its way, so the
    // switch is set back to what it was rather than only switched off.
    if (wasNormalized) {
        ofEnableNormalizedTexCoords();
    } else {
        ofDisableNormalizedTexCoords();
    }
}

bool CircleSurface::sharesPictures() const {
    // A generated picture changes without any upload: it is cut anew every
    // frame, into a frame buffer of the circle's own.
    return source->getType() != SourceType::Fbo;
}

CircleSurface::Composition CircleSurface::compositionOf(const ofTexture& texture) const {
    Composition made;
    made.textureId = texture.getTextureData().textureID;
    made.uploadStamp = texture.getUploadStamp();
    made.width = static_cast<int>(texture.getWidth());
    made.height = static_cast<int>(texture.getHeight());
    const std::vector<glm::vec2>& texCoords = mesh.getTexCoords();
    for (std::size_t k = 0; k < 4 && k < texCoords.size(); ++k) {
        made.texCoords[2 * k] = texCoords[k].x;
        made.texCoords[2 * k + 1] = texCoords[k].y;
    }
    return made;
}

bool CircleSurface::needsComposing(const ofTexture& texture) const {
    return !composedValid || !sharesPictures() || !(compositionOf(texture) == composed);
}

bool CircleSurface::adoptComposed(const Composition& wanted) {
    if (!sharesPictures()) return false;
    std::shared_ptr<ofFbo> picture = find(pictures(), wanted);
    if (!picture || picture->getWidth() != static_cast<float>(wanted.width) ||
        picture->getHeight() != static_cast<float>(wanted.height)) {
        return false;
    }
    outputFbo.hold(picture);
    composed = wanted;
    composedValid = true;
    return true;
}

void CircleSurface::compose(ofTexture& texture) {
    const Composition wanted = compositionOf(texture);
    if (adoptComposed(wanted)) {
        leaveMaskingStyle();
        return;
    }
    // New pixels in the same texture (a video's next frame) make the picture
    // stale for every circle holding it: it is cut again where it is. Other
    // coordinates concern this circle only: the others keep their picture.
    const bool newPixelsOnly = composedValid && wanted.textureId == composed.textureId &&
                               wanted.width == composed.width && wanted.height == composed.height &&
                               wanted.texCoords == composed.texCoords;
    if (outputFbo.isShared() && !newPixelsOnly) {
        outputFbo.hold(newFrameBuffer(wanted.width, wanted.height));
        composedValid = false; // the picture it was registered under is the others'
    }
    // The copy keeps naming the source's own GL texture while the source's
    // data names the output below.
    ofTexture sourceCopy = texture;
    drawMaskForSource(sourceCopy);
    if (sharesPictures()) registerPicture(wanted);
    composed = wanted;
    composedValid = true;
}

void CircleSurface::registerPicture(const Composition& wanted) {
    std::map<Composition, std::weak_ptr<ofFbo>>& all = pictures();
    // The output's entry moves to what it holds now; moving the node keeps a
    // playing video from allocating one every frame.
    if (composedValid) {
        auto node = all.extract(composed);
        if (node && node.mapped().lock() == outputFbo.shared()) {
            node.key() = wanted;
            const auto placed = all.insert(std::move(node));
            if (!placed.inserted) placed.position->second = outputFbo.shared();
            return;
        }
        if (node) all.insert(std::move(node));
    }
    forget(all, outputFbo.shared());
    all[wanted] = outputFbo.shared();
}

void CircleSurface::leaveMaskingStyle() {
    // What the masking pass leaves set, so that the picture is drawn the same
    // way whether it was cut in this frame or before.
    ofSetColor(255);
    ofFill();
    ofSetRectMode(OF_RECTMODE_CORNER);
}

void CircleSurface::releaseFrameBuffers() {
    maskFbo.clear();
    outputFbo.clear();
    composedValid = false;
}

int CircleSurface::getType() const { return SurfaceType::Circle; }

BaseSurface* CircleSurface::clone() const {
    std::unique_ptr<CircleSurface> copy(new CircleSurface());
    copyGeometryTo(*copy);
    copy->setPerspectiveWarping(getPerspectiveWarping());
    shareSourceWithClone(*copy);
    return copy.release();
}

void CircleSurface::setupTextures() {
    if (!hasDrawableTexture()) return;
    const ofTexture& texture = *shownTexture();
    const float w = texture.getWidth();
    const float h = texture.getHeight();
    const int width = static_cast<int>(w);
    const int height = static_cast<int>(h);
    composedValid = false;

    // A mask depends on the size alone: circles of one size share it.
    std::shared_ptr<ofFbo> mask = find(masks(), Size(width, height));
    if (!mask) {
        mask = newFrameBuffer(width, height);
        if (mask->isAllocated()) {
            mask->begin(false);
            ofPushStyle();
            ofSetupScreenOrtho(w, h, -1.0f, 1.0f);
            ofClear(0.0f, 0.0f, 0.0f, 0.0f);
            ofFill();
            ofSetColor(255);
            ofSetCircleResolution(maskCircleResolution);
            ofDrawEllipse(w / 2.0f, h / 2.0f, w - 2.0f * maskMargin, h - 2.0f * maskMargin);
            ofPopStyle();
            mask->end();
            forget(masks(), mask);
            masks()[Size(width, height)] = mask;
        }
    }
    maskFbo.hold(mask);

    // Another circle may have cut this very picture already.
    if (!adoptComposed(compositionOf(texture))) {
        if (!outputFbo.isAllocated() || outputFbo.isShared() || outputFbo.getWidth() != w ||
            outputFbo.getHeight() != h) {
            outputFbo.hold(newFrameBuffer(width, height));
        }
        forget(pictures(), outputFbo.shared());
        if (outputFbo.isAllocated()) {
            outputFbo.get().begin(OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP);
            ofClear(0.0f, 0.0f, 0.0f, 0.0f);
            outputFbo.get().end();
        }
    }

    // The same corner order as the quad's default placement; with the default
    // coordinates used to lay the output over the quad, a default circle shows
    // its source upright (two mirrorings about the diagonal).
    maskMesh.clear();
    maskMesh.addVertex(glm::vec3(0.0f, 0.0f, 0.0f));
    maskMesh.addVertex(glm::vec3(0.0f, h, 0.0f));
    maskMesh.addVertex(glm::vec3(w, h, 0.0f));
    maskMesh.addVertex(glm::vec3(w, 0.0f, 0.0f));
    maskMesh.addTriangle(0, 2, 3);
    maskMesh.addTriangle(0, 1, 2);
}

void CircleSurface::drawMaskForSource(ofTexture& texture) {
    maskMesh.getTexCoords() = mesh.getTexCoords();

    outputFbo.get().begin(true);
    ofClear(0.0f, 0.0f, 0.0f, 0.0f);

    ofEnableNormalizedTexCoords();
    ofSetColor(255);
    ofFill();
    ofSetRectMode(OF_RECTMODE_CORNER);
    texture.bind(0);
    maskMesh.draw();
    texture.unbind(0);

    // result = mask * (1 - maskAlpha) + picture * maskAlpha: opaque white
    // keeps the picture, transparent black leaves 0 in all four channels.
    ofPushStyle();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
    ofSetColor(255);
    ofFill();
    ofDisableNormalizedTexCoords();
    maskFbo.get().draw(0.0f, 0.0f);
    ofPopStyle();

    outputFbo.get().end();
}

void CircleSurface::setFeathering(float value) { feathering = value; }

bool CircleSurface::frameBuffersMatch(const ofTexture& texture) const {
    const float width = static_cast<float>(static_cast<int>(texture.getWidth()));
    const float height = static_cast<float>(static_cast<int>(texture.getHeight()));
    return maskFbo.isAllocated() && outputFbo.isAllocated() && maskFbo.getWidth() == width &&
           maskFbo.getHeight() == height && outputFbo.getWidth() == width && outputFbo.getHeight() == height;
}

} // namespace velmora
} // namespace ofx
