#pragma once

#include "ofPolyline.h"
#include "ofRectangle.h"

#include "GuiBaseWidget.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// The scale handle of projection mapping mode: a line from the centre of the
/// selected surface's bounding box to a 20 x 20 square handle.
///
/// When a surface becomes selected the handle sits on its box's top-right
/// corner; after a drag it stays in the direction the pointer left it, always
/// at the centre-to-corner distance of the current box. Dragging the handle
/// computes a scale for the surface: its current scale times the ratio of the
/// pointer's distance from the box centre to the handle's distance before the
/// step. The widget changes no surface itself; it reports the press, each drag
/// step and the release through `widgetEvent` (types pressed 0, dragged 3,
/// released 2), and the mode scales the surface from `getScale()`.
///
/// A handle that reaches the box centre (a pointer exactly on it, or a surface
/// whose box has no extent) gives a line of zero length, from which no ratio
/// follows. The widget then measures from the box's centre-to-corner distance
/// instead, and never places the handle at, or reports, a value that is not
/// finite; a pointer exactly on the centre reports scale 0, which
/// `BaseSurface::scaleTo` refuses.
///
/// The surface manager and surfaces are not owned. Main thread only; the
/// reports are notified synchronously, so the mode has scaled the surface
/// before `onMouseDragged` returns. `draw` needs the window's GL context.
class ScaleWidget : public GuiBaseWidget {
public:
    /// Handle at (0, 0), 20 x 20; both line ends at the origin; scale 1; not
    /// dragging; no manager.
    ScaleWidget();

    /// Nothing.
    void setup() override;
    /// With a manager and a selected surface other than the one the handle was
    /// last placed for: remembers it and places the handle on its bounding
    /// box (`setRect`).
    void update() override;
    /// With a manager: re-anchors the line on the selected surface's box centre
    /// (keeping its direction, with the centre-to-corner length) and draws the
    /// line, a filled 10 x 10 square on the centre and the handle outline in
    /// white. Nothing without a manager. Needs a GL context.
    void draw() override;
    /// A press strictly inside the handle while a surface is selected starts
    /// the drag and reports it (type pressed); anything else is ignored.
    void onMousePressed(ofMouseEventArgs& args) override;
    /// Reports the release (type released) when dragging, then ends the drag
    /// in any case.
    void onMouseReleased(ofMouseEventArgs& args) override;
    /// While dragging, with a manager and a selected surface: computes the
    /// scale from the pointer, moves the handle onto it and reports the step
    /// (type dragged).
    void onMouseDragged(ofMouseEventArgs& args) override;
    /// Whether (x, y) lies strictly inside the handle square where it was last
    /// placed, whatever the selection.
    bool inside(float x, float y) override;
    /// The scale computed by the last drag step (1 before any).
    float getScale() override;

    /// Stores `manager` (not owned); with a surface already selected, places
    /// the handle on its bounding box.
    void setSurfaceManager(SurfaceManager* manager);
    /// Unless dragging: the line from the centre of `box` to its top-right
    /// corner, the handle centred on that corner.
    void setRect(ofRectangle box);
    /// `surface` is about to be deleted: when the handle was last placed for
    /// it, the widget forgets it, so that a new surface made at the same
    /// address still gets its handle placed.
    void forgetSurface(const BaseSurface* surface);
    /// Whether a press on the handle started a drag that no release has ended.
    bool isDragging() const;
    /// Ends a drag without reporting it (the mode that drove it is being
    /// left); the handle keeps its place.
    void cancelDrag();

private:
    /// Centres the handle square on (x, y).
    void centreHandleOn(float x, float y);
    /// Notifies `widgetEvent` with a copy of `args` of the given type.
    void report(const ofMouseEventArgs& args, ofMouseEventArgs::Type type);

    ofRectangle handleRect;
    /// Vertex 0: bounding-box centre; vertex 1: handle centre.
    ofPolyline line;
    float scale;
    bool dragging;
    BaseSurface* selectedSurface;
    SurfaceManager* surfaceManager;
};

} // namespace velmora
} // namespace ofx
