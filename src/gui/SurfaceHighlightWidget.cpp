/*
 * Outlines the manager's surfaces in white, the selected one opaque and the others translucent.
 * Drawing takes two passes, the unselected surfaces first and the selected one last so that it
 * lies on top, and both choose the line shape by surface type. The widget is display only: its
 * mouse handlers are empty and inside never claims a point.
 */
#include "SurfaceHighlightWidget.h"

#include "ofGraphics.h"

#include "surfaces/BaseSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceType.h"

namespace ofx {
namespace velmora {

SurfaceHighlightWidget::SurfaceHighlightWidget() : surfaceManager(nullptr) {}

void SurfaceHighlightWidget::setup() {}

void SurfaceHighlightWidget::update() {}

void SurfaceHighlightWidget::draw() {
    if (surfaceManager == nullptr) return;
    drawAllSurfaceOutlines();

    BaseSurface* selected = surfaceManager->getSelectedSurface();
    if (selected == nullptr) return;
    ofPushStyle();
    ofSetLineWidth(2.0f);
    ofSetColor(255, 255);
    drawSurfaceOutlines(selected);
    ofPopStyle();
}

void SurfaceHighlightWidget::onMousePressed(ofMouseEventArgs&) {}

void SurfaceHighlightWidget::onMouseReleased(ofMouseEventArgs&) {}

void SurfaceHighlightWidget::onMouseDragged(ofMouseEventArgs&) {}

bool SurfaceHighlightWidget::inside(float, float) { return false; }

void SurfaceHighlightWidget::setSurfaceManager(SurfaceManager* manager) { surfaceManager = manager; }

void SurfaceHighlightWidget::drawAllSurfaceOutlines() {
    if (surfaceManager == nullptr) return;
    BaseSurface* selected = surfaceManager->getSelectedSurface();

    ofPushStyle();
    ofSetColor(255, 255, 255, 150);
    ofSetLineWidth(2.0f);
    const int count = surfaceManager->size();
    for (int i = 0; i < count; ++i) {
        BaseSurface* surface = surfaceManager->getSurface(i);
        // With nothing selected, the pointer is null and the whole list is drawn translucent.
        if (surface != selected) drawSurfaceOutlines(surface);
    }
    ofPopStyle();
}

void SurfaceHighlightWidget::drawSurfaceOutlines(BaseSurface* surface) {
    const int type = surface->getType();
    if (type == SurfaceType::Quad) {
        const QuadSurface* quad = dynamic_cast<const QuadSurface*>(surface);
        // A quad without perspective warping falls through to the mesh outline at the end.
        if (quad != nullptr && quad->getPerspectiveWarping()) {
            surface->fillHitArea(outline);
            outline.draw();
            return;
        }
    }
    if (type == SurfaceType::GridWarp || type == SurfaceType::Hexagon) {
        surface->getMesh().drawWireframe();
        return;
    }
    // The polyline is a member reused from surface to surface, so old points must go first.
    // Closing it adds the edge from the last vertex to the first: four vertices give four
    // segments, not three.
    outline.clear();
    for (const glm::vec3& vertex : surface->getMesh().getVertices()) outline.addVertex(vertex);
    outline.close();
    outline.draw();
}

} // namespace velmora
} // namespace ofx
