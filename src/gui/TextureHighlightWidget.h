#pragma once

#include <vector>

#include "ofPolyline.h"

#include "GuiBaseWidget.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// Outlines, in texture space, the part of its source the selected surface
/// shows and the parts other surfaces showing the same source show.
///
/// The surfaces sharing the selected surface's source (its consumers) are
/// found by `findConsumerSurfaces`, which the mode switch calls; they are kept
/// until the next call, so a change of source while texture mapping mode stays
/// active is seen only after the next mode switch. The consumers are outlined
/// in cyan at alpha 150, the selected surface in opaque cyan, 2 pixels wide, in
/// source-texture pixels (texture mapping mode draws it inside its canvas
/// translation). A remembered consumer is drawn only while the active preset
/// still holds it, so one that was removed or deleted since is never touched.
/// The manager and surfaces are not owned; the widget does not react to the
/// mouse. Main thread only; drawing needs the window's GL context.
class TextureHighlightWidget : public GuiBaseWidget {
public:
    /// No manager, no consumers: draws nothing.
    TextureHighlightWidget();

    /// Nothing.
    void setup() override;
    /// Nothing.
    void update() override;
    /// With a manager and a selected surface: the texture outlines of the
    /// consumers still in the active preset, then that of the selected surface
    /// on top. Needs a GL context.
    void draw() override;
    /// Nothing.
    void onMousePressed(ofMouseEventArgs& args) override;
    /// Nothing.
    void onMouseReleased(ofMouseEventArgs& args) override;
    /// Nothing.
    void onMouseDragged(ofMouseEventArgs& args) override;
    /// Always false: the outlines are not hit.
    bool inside(float x, float y) override;

    /// Stores the manager (not owned) the surfaces are read from.
    void setSurfaceManager(SurfaceManager* manager);
    /// With a manager and a selected surface: replaces the consumer list with
    /// the other surfaces of the active preset (index order) whose current
    /// source is the selected surface's. Otherwise the list stays as it was.
    void findConsumerSurfaces();
    /// `surface` is about to be deleted: it leaves the consumer list.
    void forgetSurface(const BaseSurface* surface);

private:
    /// Not owned; may name surfaces that left the active preset since.
    std::vector<BaseSurface*> consumerSurfaces;
    SurfaceManager* surfaceManager;
    /// Reused for every outline drawn, so that drawing does not allocate
    /// every frame.
    ofPolyline outline;
};

} // namespace velmora
} // namespace ofx
