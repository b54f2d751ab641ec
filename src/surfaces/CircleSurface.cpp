#include "CircleSurface.h"

#include <memory>

#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofTexture.h"

#include "SurfaceType.h"
#include "sources/BaseSource.h"

namespace ofx {
namespace velmora {

namespace {

// The mask ellipse stays this many pixels inside every edge of its frame buffer.
constexpr float maskMargin = 5.0f;
constexpr int maskCircleResolution = 300;

} // namespace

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
    if (!hasDrawableTexture()) return;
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

    // The copy keeps naming the source's own GL texture while the source's
    // data names the output below.
    ofTexture sourceCopy = *texture;
    sourceTextureId = static_cast<int>(sourceCopy.getTextureData().textureID);
    drawMaskForSource(sourceCopy);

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

    maskFbo.allocate(width, height, GL_RGBA, 0);
    maskFbo.begin(false);
    ofPushStyle();
    ofSetupScreenOrtho(w, h, -1.0f, 1.0f);
    ofClear(0.0f, 0.0f, 0.0f, 0.0f);
    ofFill();
    ofSetColor(255);
    ofSetCircleResolution(maskCircleResolution);
    ofDrawEllipse(w / 2.0f, h / 2.0f, w - 2.0f * maskMargin, h - 2.0f * maskMargin);
    ofPopStyle();
    maskFbo.end();

    outputFbo.allocate(width, height, GL_RGBA, 0);
    outputFbo.begin(OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP);
    ofClear(0.0f, 0.0f, 0.0f, 0.0f);
    outputFbo.end();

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

    outputFbo.begin(true);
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
    maskFbo.draw(0.0f, 0.0f);
    ofPopStyle();

    outputFbo.end();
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
