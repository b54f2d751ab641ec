/*
 * Turns dragging a square handle into a scale value for the selected surface. The two-vertex line
 * is the shared state: vertex 0 is the reference centre, and its distance to vertex 1 is the
 * length each drag step measures against. A step stores the new scale and moves vertex 1 before it
 * notifies listeners, who can then read the result through getScale. Drawing re-anchors both ends
 * on the surface's current box, while update places the handle afresh only when another surface
 * becomes selected.
 */
#include "ScaleWidget.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "ofEvent.h"
#include "ofGraphics.h"
#include "ofMouseEventArgs.h"

#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

namespace {

constexpr float handleSize = 20.0f;
constexpr float centreMarkSize = 10.0f;

glm::vec3 centreOf(const ofRectangle& box) {
    return glm::vec3(box.x + box.width / 2.0f, box.y + box.height / 2.0f, 0.0f);
}

glm::vec3 topRightOf(const ofRectangle& box) { return glm::vec3(box.x + box.width, box.y, 0.0f); }

} // namespace

ScaleWidget::ScaleWidget()
    : handleRect(0.0f, 0.0f, handleSize, handleSize), scale(1.0f), dragging(false), selectedSurface(nullptr),
      surfaceManager(nullptr) {
    // Both vertices must exist from the start, because the other methods index line[0] and line[1]
    // without checking.
    line.addVertex(0.0f, 0.0f, 0.0f);
    line.addVertex(0.0f, 0.0f, 0.0f);
}

void ScaleWidget::setup() {}

void ScaleWidget::update() {
    if (surfaceManager == nullptr) return;
    BaseSurface* surface = surfaceManager->getSelectedSurface();
    // Having nothing selected leaves the remembered surface alone, so deselecting and reselecting
    // the same one keeps the direction the handle was dragged to.
    if (surface == nullptr || surface == selectedSurface) return;
    selectedSurface = surface;
    setRect(surface->getBoundingBox());
}

void ScaleWidget::forgetSurface(const BaseSurface* deleted) {
    if (deleted != nullptr && deleted == selectedSurface) selectedSurface = nullptr;
}

bool ScaleWidget::isDragging() const { return dragging; }

void ScaleWidget::cancelDrag() { dragging = false; }

void ScaleWidget::draw() {
    if (surfaceManager == nullptr) return;

    BaseSurface* surface = surfaceManager->getSelectedSurface();
    if (surface != nullptr) {
        const ofRectangle box = surface->getBoundingBox();
        const glm::vec3 centre = centreOf(box);
        const glm::vec3 corner = topRightOf(box);
        const float cornerDistance = glm::distance(centre, corner);

        // Moving vertex 0 onto the centre keeps the line's direction and length.
        const glm::vec3 direction = line[1] - line[0];
        const float length = glm::length(direction);
        line[0] = centre;
        // With a direction of (30, -40) the length is 50; a corner distance of 100 gives ratio 2
        // and puts the handle at the centre plus (60, -80).
        const float ratio = length > 0.0f ? cornerDistance / length : 0.0f;
        if (length > 0.0f && std::isfinite(ratio)) {
            line[1] = glm::vec3(centre.x + direction.x * ratio, centre.y + direction.y * ratio, 0.0f);
        } else {
            // The handle reached the centre and the direction is lost: start
            // again from the top-right corner, as for a newly selected surface.
            line[1] = corner;
        }
        centreHandleOn(line[1].x, line[1].y);
    }

    ofPushStyle();
    ofSetColor(255, 255, 255);
    // Both squares are passed by their top-left corner, so a centre mode left by other drawing
    // code would shift them.
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofNoFill();
    ofSetLineWidth(1.0f);
    line.draw();
    ofFill();
    ofDrawRectangle(line[0].x - centreMarkSize / 2.0f, line[0].y - centreMarkSize / 2.0f, centreMarkSize,
                    centreMarkSize);
    ofNoFill();
    ofSetLineWidth(2.0f);
    ofDrawRectangle(handleRect);
    ofPopStyle();
}

void ScaleWidget::onMousePressed(ofMouseEventArgs& args) {
    if (surfaceManager == nullptr || surfaceManager->getSelectedSurface() == nullptr) return;
    if (!handleRect.inside(args.x, args.y)) return;
    dragging = true;
    report(args, ofMouseEventArgs::Pressed);
}

void ScaleWidget::onMouseReleased(ofMouseEventArgs& args) {
    // Reported before the flag falls, so listeners still see isDragging() true during the release.
    if (dragging) report(args, ofMouseEventArgs::Released);
    dragging = false;
}

void ScaleWidget::onMouseDragged(ofMouseEventArgs& args) {
    if (!dragging || surfaceManager == nullptr) return;
    BaseSurface* surface = surfaceManager->getSelectedSurface();
    if (surface == nullptr) return;

    const float currentScale = surface->getScale();
    const glm::vec3 pointer(args.x, args.y, 0.0f);
    const float oldLength = glm::distance(line[0], line[1]);
    const float newLength = glm::distance(line[0], pointer);

    float nextScale = currentScale;
    if (oldLength > 0.0f) {
        // At scale 1 with the handle 50 from the centre, a pointer at 75 gives 1 / 50 * 75 = 1.5.
        // If the next event comes before a draw and the surface now has scale 1.5, a pointer at
        // 100 gives 1.5 / 75 * 100 = 2, because the step before left the handle at its own
        // pointer.
        nextScale = currentScale / oldLength * newLength;
    } else {
        // The previous step put the pointer on the centre: measure from where
        // the next draw puts the handle, the box's centre-to-corner distance.
        const ofRectangle box = surface->getBoundingBox();
        const float cornerDistance = glm::distance(centreOf(box), topRightOf(box));
        if (cornerDistance > 0.0f) nextScale = currentScale / cornerDistance * newLength;
    }
    // A ratio over a vanishing length may overflow; the surface then keeps its scale.
    if (!std::isfinite(nextScale)) nextScale = currentScale;
    scale = nextScale;

    line[1] = pointer;
    centreHandleOn(pointer.x, pointer.y);
    report(args, ofMouseEventArgs::Dragged);
}

bool ScaleWidget::inside(float x, float y) { return handleRect.inside(x, y); }

float ScaleWidget::getScale() { return scale; }

void ScaleWidget::setSurfaceManager(SurfaceManager* manager) {
    surfaceManager = manager;
    if (surfaceManager == nullptr) return;
    BaseSurface* surface = surfaceManager->getSelectedSurface();
    if (surface != nullptr) setRect(surface->getBoundingBox());
}

void ScaleWidget::setRect(ofRectangle box) {
    // During a drag the handle follows the pointer; putting it back on the box would change the
    // length the next step divides by.
    if (dragging) return;
    line[0] = centreOf(box);
    line[1] = topRightOf(box);
    handleRect.x = box.x + box.width - handleSize / 2.0f;
    handleRect.y = box.y - handleSize / 2.0f;
}

void ScaleWidget::centreHandleOn(float x, float y) {
    handleRect.x = x - handleSize / 2.0f;
    handleRect.y = y - handleSize / 2.0f;
}

void ScaleWidget::report(const ofMouseEventArgs& args, ofMouseEventArgs::Type type) {
    GuiWidgetEvent event;
    event.args = args;
    event.args.type = type;
    ofNotifyEvent(widgetEvent, event, this);
}

} // namespace velmora
} // namespace ofx
