#pragma once

#include "ofPolyline.h"

#include "GuiBaseWidget.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// Outlines every surface of the active preset, the selected one more strongly.
///
/// The other surfaces are outlined in white at alpha 150, the selected one in
/// opaque white, all 2 pixels wide. A perspective-warped quad is outlined
/// through its corners, a grid warp or hexagon surface shows every triangle of
/// its mesh, and every other kind is outlined through its mesh vertices in
/// index order. The widget reads the surface manager (not owned) each time it
/// draws and does not react to the mouse. Main thread only; drawing needs the
/// window's GL context.
class SurfaceHighlightWidget : public GuiBaseWidget {
public:
    /// No manager: draws nothing.
    SurfaceHighlightWidget();

    /// Nothing.
    void setup() override;
    /// Nothing.
    void update() override;
    /// With a manager: the outlines of the unselected surfaces, then that of
    /// the selected one on top. Nothing without a manager or surfaces. Needs a
    /// GL context.
    void draw() override;
    /// Nothing.
    void onMousePressed(ofMouseEventArgs& args) override;
    /// Nothing.
    void onMouseReleased(ofMouseEventArgs& args) override;
    /// Nothing.
    void onMouseDragged(ofMouseEventArgs& args) override;
    /// Always false: the outlines are not hit.
    bool inside(float x, float y) override;

    /// Stores the manager (not owned) the outlines are read from.
    void setSurfaceManager(SurfaceManager* manager);
    /// Outlines every surface of the active preset but the selected one, in
    /// index order, in white at alpha 150, 2 pixels wide. Needs a GL context.
    void drawAllSurfaceOutlines();
    /// Outlines `surface` (not null) in the current colour and line width, by
    /// its kind. Needs a GL context.
    void drawSurfaceOutlines(BaseSurface* surface);

private:
    SurfaceManager* surfaceManager;
    /// Reused for every outline drawn as a line loop, so that drawing does not
    /// allocate every frame.
    ofPolyline outline;
};

} // namespace velmora
} // namespace ofx
