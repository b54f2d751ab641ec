#pragma once

#include <vector>

#include "ApplicationBaseMode.h"
#include "geometry/Vec2.h"
#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

/// The mode in which surfaces are made and placed on the output.
///
/// Surfaces are created by kind, selected, dragged as a whole, reshaped by
/// dragging their vertex joints, scaled with a handle, stacked in layers,
/// duplicated, removed and given their next source. Keys go to the
/// application's guarded editing operations, each of which executes at most
/// one command. A mouse press is hit-tested here (scale handle, then vertex
/// joints, then surfaces from the top layer down) and the result reported
/// through the Gui hub; the hub's reports come back synchronously through the
/// application to `onJointPressed`, `onSurfacePressed`, `onBackgroundPressed`
/// and `onGuiEvent`, which execute the commands. A drag of a joint, a surface
/// or the scale handle records its undo step when it starts (for the handle:
/// when it ends), so one undo reverts the whole drag; the drag itself moves
/// the geometry without commands.
///
/// The widgets it drives (vertex editor, scale handle, layer panel, surface
/// outlines) belong to the Gui hub. A singleton created on the first
/// `instance()` call and never deleted. Main thread only; `draw` and the
/// surface-creating keys need the window's GL context.
class ProjectionMappingMode : public ApplicationBaseMode {
public:
    /// The mode, created on the first call; never null.
    static ProjectionMappingMode* instance();

    /// Gives the application's surface manager to the surface outlines, the
    /// layer panel and the vertex editor (which subscribes to its events), in
    /// this order.
    void setup(Application* app) override;
    /// The vertex editor's update (writes a dragged or selected joint into its
    /// vertex), then the scale handle's (places it on the selected surface).
    void update(Application* app) override;
    /// The active preset in opaque white, the vertex joints, the scale handle
    /// (only while a surface is selected), the layer panel (while shown) and
    /// the surface outlines on top. Leaves the style as found. Needs the GL context.
    void draw(Application* app) override;

    /// The mode's keys: 't', 'q', 'g', 'h', 'c' create a triangle, quad, grid
    /// warp, hexagon or circle; backspace removes the selected surface; tab
    /// gives it the next source; space pauses or resumes its video; '+' and
    /// '-' scale it; ',' and '.' select the previous or next surface; '<' and
    /// '>' the previous or next vertex; '0' and '9' move it a layer up or
    /// down; '[' ']' '{' '}' remove or add grid columns and rows; 'd'
    /// duplicates it; 'p' toggles perspective warping; 'l' shows or hides the
    /// layer panel; the arrows move the selection by 1 pixel (10 with the
    /// application's shift flag). Other keys do nothing.
    void onKeyPressed(Application* app, ofKeyEventArgs& args) override;
    /// Hands the press to the scale handle, then hit-tests joints and surfaces;
    /// a press on the handle goes no further, otherwise a joint, a surface or
    /// the background press is reported through the Gui hub. While another
    /// button is held the press changes nothing; the held button pressed again
    /// (its release never came) first ends its drag as that release would.
    void onMousePressed(Application* app, ofMouseEventArgs& args) override;
    /// The release of the held button: ends the handle drag (reported through
    /// the hub), the surface drag and the joint drags. Executes no command
    /// itself. Any other release, and one whose press this mode did not see,
    /// does nothing.
    void onMouseReleased(Application* app, ofMouseEventArgs& args) override;
    /// While a press seen here is held: drags the scale handle, the dragged
    /// joints (with snapping) and, during a surface drag, the selected surface
    /// by the pointer's movement. Otherwise nothing.
    void onMouseDragged(Application* app, ofMouseEventArgs& args) override;
    /// Ends a held press unrecorded: a handle drag puts the surface back at
    /// the scale of the press and stops without a report; surface and joint
    /// drags stop where they are (their press recorded them).
    void cancelPress(Application* app) override;

    /// Selects the pressed vertex (`SelVertexCmd`) and records it for the drag
    /// (`MvSurfaceVertCmd`): two undo steps, the first of which puts the vertex back.
    void onJointPressed(Application* app, GuiJointEvent& event) override;
    /// Selects the pressed surface unless it is selected (`SelSurfaceCmd`),
    /// then records its vertices for the drag (`StartDragSurfaceCmd`).
    void onSurfacePressed(Application* app, GuiSurfaceEvent& event) override;
    /// Clears a surface selection (`DeselectSurfaceCmd`); nothing when none.
    void onBackgroundPressed(Application* app, GuiBackgroundEvent& event) override;
    /// The scale handle's reports: a press remembers the selected surface's
    /// scale, a drag step scales it live, a release that changed the scale
    /// executes one `ScaleSurfaceFromToCmd` from the remembered scale. Other
    /// widgets' reports, and any report with no surface selected, do nothing.
    void onGuiEvent(Application* app, GuiEvent& event) override;

    /// Shows or hides the layer panel; not a command, not undone. The setting
    /// stays across mode changes.
    void toggleLayerPanel();

private:
    ProjectionMappingMode();

    static ProjectionMappingMode* _instance;

    /// Scale of the selected surface when the scale handle was last pressed.
    float scaleAtPress;
    /// The selected surface's vertices at the handle press, given back exactly
    /// by the drag's undo or cancel.
    std::vector<Vec3> verticesAtPress;
    /// Pointer position at the previous step of a surface drag.
    Vec2 dragPosition;
    /// From a press on a surface until the next release.
    bool surfaceDragging;
    bool layerPanelVisible;
};

} // namespace velmora
} // namespace ofx
