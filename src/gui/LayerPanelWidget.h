#pragma once

#include "GuiBaseWidget.h"

namespace ofx {
namespace velmora {

class SurfaceManager;

/// A column of small boxes at the window's right edge, one per surface of the
/// active preset in stacking order, the selected surface's box filled.
///
/// The top box, at y 40, stands for the last surface (drawn on top of all
/// others); each box below stands for the surface one layer lower, 30 pixels
/// further down. Boxes are 45 x 20 pixels, 20 pixels from the right edge,
/// white, under the label "Layers"; with no surface there is neither box nor
/// label. The line width is the current style's. The widget reads the surface
/// manager (not owned) each time it draws and does not react to the mouse.
/// Main thread only; drawing needs the window's GL context.
class LayerPanelWidget : public GuiBaseWidget {
public:
    /// No manager: draws nothing.
    LayerPanelWidget();

    /// Nothing.
    void setup() override;
    /// Nothing.
    void update() override;
    /// With a manager: the label and one box per surface of the active preset
    /// (see the class). Nothing without a manager. Needs a GL context.
    void draw() override;
    /// Nothing.
    void onMousePressed(ofMouseEventArgs& args) override;
    /// Nothing.
    void onMouseReleased(ofMouseEventArgs& args) override;
    /// Nothing.
    void onMouseDragged(ofMouseEventArgs& args) override;
    /// Always false: the panel is not hit.
    bool inside(float x, float y) override;

    /// Stores the manager (not owned) the layers are read from.
    void setSurfaceManager(SurfaceManager* manager);

private:
    SurfaceManager* surfaceManager;
};

} // namespace velmora
} // namespace ofx
