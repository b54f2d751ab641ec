/*
 * Draws the area the selected surface takes from its source and, fainter, the areas of other
 * surfaces using that source. findConsumerSurfaces gathers those others ahead of time, so the list
 * can be older than the frame; draw checks each entry against the active preset, and forgetSurface
 * drops one by pointer. All outlines go through one shared polyline, which is filled and drawn
 * before the next.
 */
#include "TextureHighlightWidget.h"

#include <algorithm>

#include "ofGraphics.h"
#include "ofPolyline.h"

#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

TextureHighlightWidget::TextureHighlightWidget() : surfaceManager(nullptr) {}

void TextureHighlightWidget::setup() {}

void TextureHighlightWidget::update() {}

void TextureHighlightWidget::draw() {
    if (surfaceManager == nullptr) return;
    BaseSurface* selected = surfaceManager->getSelectedSurface();
    if (selected == nullptr) return;

    // Paired with ofPopStyle, so the colour and line width set here do not leak into later
    // drawing.
    ofPushStyle();
    ofSetLineWidth(2.0f);
    ofSetColor(0, 255, 255, 150);
    for (BaseSurface* consumer : consumerSurfaces) {
        // A consumer taken out of the preset (and perhaps deleted) since the
        // last mode switch is skipped without being dereferenced.
        if (!surfaceManager->isInActivePreset(consumer)) continue;
        consumer->fillTextureHitArea(outline);
        outline.draw();
    }
    ofSetLineWidth(2.0f);
    ofSetColor(0, 255, 255);
    selected->fillTextureHitArea(outline);
    outline.draw();
    ofPopStyle();
}

void TextureHighlightWidget::onMousePressed(ofMouseEventArgs&) {}

void TextureHighlightWidget::onMouseReleased(ofMouseEventArgs&) {}

void TextureHighlightWidget::onMouseDragged(ofMouseEventArgs&) {}

bool TextureHighlightWidget::inside(float, float) { return false; }

void TextureHighlightWidget::setSurfaceManager(SurfaceManager* manager) { surfaceManager = manager; }

void TextureHighlightWidget::findConsumerSurfaces() {
    if (surfaceManager == nullptr) return;
    BaseSurface* selected = surfaceManager->getSelectedSurface();
    if (selected == nullptr) return;

    const BaseSource* source = selected->getSource();
    consumerSurfaces.clear();
    const int count = surfaceManager->size();
    for (int i = 0; i < count; ++i) {
        BaseSurface* surface = surfaceManager->getSurface(i);
        // Sources are compared by pointer, so two separate source objects do not count as shared
        // even if their content is equal.
        if (surface != selected && surface->getSource() == source) consumerSurfaces.push_back(surface);
    }
}

void TextureHighlightWidget::forgetSurface(const BaseSurface* deleted) {
    // The pointer is only compared, not dereferenced. std::remove just moves the kept entries
    // forward; erase then cuts off the tail.
    consumerSurfaces.erase(std::remove(consumerSurfaces.begin(), consumerSurfaces.end(), deleted),
                           consumerSurfaces.end());
}

} // namespace velmora
} // namespace ofx
