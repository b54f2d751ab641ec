#pragma once

#include <vector>

#include "geometry/Vec2.h"
#include "geometry/Vec3.h"

class ofMessage;
class ofMouseEventArgs;

namespace ofx {
namespace velmora {

class BaseJoint;
class BaseSurface;
class CircleJoint;
class SurfaceManager;

/// The vertex editor of projection mapping mode: one draggable joint per vertex
/// of the selected surface.
///
/// The widget draws a `CircleJoint` on every vertex of the selected surface,
/// lets the mode drag one to move that vertex, snaps a dragged joint onto a
/// vertex of another surface of the active preset, and moves the whole
/// selected surface while the mode drags it. It learns about geometry and
/// selection changes from the five events of the surface manager (listeners at
/// priority 200) and rebuilds its joints on each of them; `update` writes the
/// first selected or dragging joint back into the selected surface once per
/// frame. Because a selected joint stays selected after the release, the joints
/// are rebuilt every frame while a vertex is selected, each rebuild carrying
/// the selection and drag state of that joint over.
///
/// The joints belong to the surface that was selected when they were built;
/// whenever the selected surface is another one (a selection made without an
/// event, or none), `update`, `draw` and `hitTestJoints` rebuild them for it
/// (or empty the list) first, so joints of another surface are never drawn
/// or pressed.
///
/// The joints are created here with `new CircleJoint` and owned here; every
/// rebuild or emptying of the list destroys the old ones, so a joint pointer
/// from `getJoints` or `hitTestJoints` is valid only until the next event,
/// `update` or `draw`. The surface manager is not owned: it must outlive the
/// widget, or be detached with `setSurfaceManager(nullptr)` before it goes.
/// Main thread only; `draw` needs the window's GL context.
class ProjectionEditorWidget {
public:
    /// No manager, no joints, snapping reach 10 window pixels.
    ProjectionEditorWidget();
    /// Unsubscribes from the manager (when one is set) and deletes the joints.
    ~ProjectionEditorWidget();

    // The listeners registered on the manager are bound to this object.
    ProjectionEditorWidget(const ProjectionEditorWidget&) = delete;
    ProjectionEditorWidget& operator=(const ProjectionEditorWidget&) = delete;

    /// Unsubscribes from the previous manager, if any, stores `manager` (not
    /// owned) and subscribes, at priority 200 and in this order, to its
    /// vertex-changed, vertices-changed, surface-selected, vertex-selected and
    /// vertex-unselected events. Null detaches the widget: no manager, no
    /// subscriptions, and the joints are deleted.
    void setSurfaceManager(SurfaceManager* manager);

    /// Per frame, before drawing: takes the first joint (list order) that is
    /// dragging or selected and, when its position differs from that vertex
    /// of the selected surface, writes it there (which rebuilds the joints
    /// through `onVertexChanged` before the call returns), so a steady frame
    /// allocates nothing; with no surface selected, deletes the joints
    /// instead. Joints built for another surface than the selected one are
    /// rebuilt for it first, and nothing is written that frame.
    void update();
    /// With a manager and a selected surface: builds the joints when there are
    /// none or they belong to another surface, then draws them; otherwise
    /// draws nothing. Needs a GL context.
    void draw();

    /// The first joint (list order) hit by `point`, or null; null whenever no
    /// surface is selected. Joints of another surface are rebuilt for the
    /// selected one first. Owned by the widget.
    BaseJoint* hitTestJoints(const Vec2& point);
    /// The joint list: joint i stands for vertex i of the surface selected at
    /// the last rebuild. The joints are owned by the widget.
    std::vector<CircleJoint*>& getJoints();

    /// Moves every dragging joint with the pointer, then snaps each one onto
    /// the first vertex of another surface of the active preset (surfaces and
    /// vertices in index order, the selected surface skipped) that lies
    /// strictly closer than the snapping reach to the pointer. The vertex
    /// itself moves on the next `update`.
    void mouseDragged(ofMouseEventArgs& args);
    /// With a manager and a selected surface: moves that surface by `offset`
    /// and puts the joints on its new vertices.
    void moveSelectedSurface(const Vec3& offset);
    /// Stops the drag of every joint.
    void stopDragJoints();

    /// Deletes the joints and, with a surface selected, creates one per vertex
    /// at the vertex's (x, y), none selected nor dragging. With no surface
    /// selected logs the warning "Trying to create joints while no surface
    /// selected." and leaves the list empty. Nothing at all without a manager.
    void createJoints();
    /// Deletes the joints, the last first, and empties the list.
    void clearJoints();
    /// With a surface selected, puts joint i on vertex i (as far as both
    /// lists reach).
    void updateJoints();
    /// Unselects every joint.
    void unselectAllJoints();
    /// Draws every joint in list order. Needs a GL context.
    void drawJoints();
    /// Sets the snapping reach in window pixels.
    void setSnapDistance(float distance);
    /// `surface` is about to be deleted: when the joints were built for it,
    /// they are deleted (compared by address only).
    void forgetSurface(const BaseSurface* surface);

    /// The message "surfaceSelected" rebuilds the joints; every other message
    /// is ignored. The widget is not registered for the platform's messages:
    /// only a caller that forwards one reaches it.
    void gotMessage(ofMessage& message);

    /// Listener of the manager's vertex-changed event: rebuilds the joints and
    /// gives joint `index` back its selection and drag state. An index outside
    /// the rebuilt list is ignored after the rebuild.
    void onVertexChanged(int& index);
    /// Listener of the manager's vertices-changed event: rebuilds the joints.
    void onVerticesChanged(std::vector<Vec3>& vertices);
    /// Listener of the manager's surface-selected event: rebuilds the joints.
    void onSurfaceSelected(int& surfaceIndex);
    /// Listener of the manager's vertex-selected event: with joints, unselects
    /// them all and selects joint `index` (an index outside the list selects
    /// none).
    void onVertexSelected(int& index);
    /// Listener of the manager's vertex-unselected event: with joints,
    /// unselects them all.
    void onVertexUnselected(int& index);

private:
    void subscribe();
    void unsubscribe();
    bool hasJoint(int index) const;
    /// Rebuilds the joints for the selected surface (or empties the list when
    /// none is selected) when they were built for another one.
    void followSelection();

    SurfaceManager* surfaceManager;
    std::vector<CircleJoint*> joints;
    float snapDistance;
    /// The surface the joints were built for (not owned, compared only); null
    /// while the list is empty.
    const BaseSurface* jointsSurface;
};

} // namespace velmora
} // namespace ofx
