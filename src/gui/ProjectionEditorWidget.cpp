/*
 * Keeps a list of draggable joints in step with the vertices of the selected surface, in both
 * directions. A drag first changes only joint positions; the next update writes one changed joint
 * to the surface, whose change event comes back to a listener that rebuilds the list and restores
 * that joint's state. The manager's other events rebuild the list or change the selection in it.
 * The surface the list was built for is remembered, so update, draw and hit testing can notice a
 * selection that changed without an event. Rebuilding deletes the old joints, so no joint pointer
 * may be held across it.
 */
#include "ProjectionEditorWidget.h"

#include <cstddef>

#include "ofEvent.h"
#include "ofLog.h"
#include "ofMessage.h"
#include "ofMouseEventArgs.h"

#include "CircleJoint.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

namespace {
constexpr int listenerPriority = OF_EVENT_ORDER_AFTER_APP; // 200
}

ProjectionEditorWidget::ProjectionEditorWidget()
    : surfaceManager(nullptr), snapDistance(10.0f), jointsSurface(nullptr) {}

ProjectionEditorWidget::~ProjectionEditorWidget() {
    // Unsubscribing reaches into the manager's events, so the manager must still be alive here.
    if (surfaceManager != nullptr) unsubscribe();
    clearJoints();
}

void ProjectionEditorWidget::setSurfaceManager(SurfaceManager* manager) {
    // Must come before the pointer is replaced, because unsubscribe works on the stored manager.
    // Setting the same manager again therefore does not register the listeners twice.
    if (surfaceManager != nullptr) unsubscribe();
    surfaceManager = manager;
    if (surfaceManager != nullptr) {
        subscribe();
    } else {
        clearJoints();
    }
}

void ProjectionEditorWidget::subscribe() {
    ofAddListener(surfaceManager->vertexChangedEvent, this, &ProjectionEditorWidget::onVertexChanged,
                  listenerPriority);
    ofAddListener(surfaceManager->verticesChangedEvent, this, &ProjectionEditorWidget::onVerticesChanged,
                  listenerPriority);
    ofAddListener(surfaceManager->surfaceSelectedEvent, this, &ProjectionEditorWidget::onSurfaceSelected,
                  listenerPriority);
    ofAddListener(surfaceManager->vertexSelectedEvent, this, &ProjectionEditorWidget::onVertexSelected,
                  listenerPriority);
    ofAddListener(surfaceManager->vertexUnselectedEvent, this, &ProjectionEditorWidget::onVertexUnselected,
                  listenerPriority);
}

// Mirrors subscribe entry by entry. A listener added there but not here would stay registered with
// a pointer to this widget after it is detached or destroyed.
void ProjectionEditorWidget::unsubscribe() {
    ofRemoveListener(surfaceManager->vertexChangedEvent, this, &ProjectionEditorWidget::onVertexChanged,
                     listenerPriority);
    ofRemoveListener(surfaceManager->verticesChangedEvent, this, &ProjectionEditorWidget::onVerticesChanged,
                     listenerPriority);
    ofRemoveListener(surfaceManager->surfaceSelectedEvent, this, &ProjectionEditorWidget::onSurfaceSelected,
                     listenerPriority);
    ofRemoveListener(surfaceManager->vertexSelectedEvent, this, &ProjectionEditorWidget::onVertexSelected,
                     listenerPriority);
    ofRemoveListener(surfaceManager->vertexUnselectedEvent, this, &ProjectionEditorWidget::onVertexUnselected,
                     listenerPriority);
}

void ProjectionEditorWidget::update() {
    if (surfaceManager != nullptr && surfaceManager->getSelectedSurface() != jointsSurface) {
        // Fresh joints are copied from the vertices, so there is nothing to write back in this
        // frame.
        followSelection();
        return;
    }
    for (std::size_t i = 0; i < joints.size(); ++i) {
        CircleJoint* joint = joints[i];
        if (!joint->isDragged() && !joint->isSelected()) continue;

        BaseSurface* surface = surfaceManager != nullptr ? surfaceManager->getSelectedSurface() : nullptr;
        if (surface == nullptr) {
            clearJoints();
            return;
        }
        // A grid that lost rows or columns since the joints were built has
        // fewer vertices; writing such a joint would name a vertex it lacks.
        if (joints.size() != surface->getMesh().getNumVertices()) {
            createJoints();
            return;
        }
        // A selected joint stays selected after its release: written back
        // only when it moved, or every steady frame would rebuild the joints.
        const Vec2 position = joint->position;
        const glm::vec3& vertex = surface->getMesh().getVertices()[i];
        // Exact float comparison works because a joint at rest holds a plain copy of the vertex
        // coordinates. Say joint 2 was dragged to (120, 80) while vertex 2 is at (100, 80): x
        // differs, so vertex 2 is set to (120, 80, 0). The return also ends the search, so joints
        // further down the list are not looked at.
        if (vertex.x == position.x && vertex.y == position.y) return;
        // setVertex notifies, and onVertexChanged replaces every joint before
        // it returns: read everything first, touch nothing afterwards.
        surface->setVertex(static_cast<int>(i), Vec3(position.x, position.y, 0.0f));
        return;
    }
}

void ProjectionEditorWidget::followSelection() {
    if (surfaceManager == nullptr) return;
    if (surfaceManager->getSelectedSurface() == nullptr) {
        clearJoints();
    } else {
        createJoints();
    }
}

void ProjectionEditorWidget::draw() {
    if (surfaceManager == nullptr || surfaceManager->getSelectedSurface() == nullptr) return;
    if (joints.empty() || surfaceManager->getSelectedSurface() != jointsSurface) createJoints();
    drawJoints();
}

BaseJoint* ProjectionEditorWidget::hitTestJoints(const Vec2& point) {
    if (surfaceManager == nullptr || surfaceManager->getSelectedSurface() == nullptr) return nullptr;
    // Done before the search, so that a hit's index in the list matches a vertex of the selected
    // surface.
    if (surfaceManager->getSelectedSurface() != jointsSurface) createJoints();
    for (CircleJoint* joint : joints) {
        if (joint->hitTest(point)) return joint;
    }
    return nullptr;
}

std::vector<CircleJoint*>& ProjectionEditorWidget::getJoints() { return joints; }

void ProjectionEditorWidget::mouseDragged(ofMouseEventArgs& args) {
    // Joints follow the pointer first; the snapping below then overrides the position of those in
    // reach.
    for (CircleJoint* joint : joints) joint->mouseDragged(args);
    if (surfaceManager == nullptr) return;

    const Vec2 pointer(args.x, args.y);
    BaseSurface* selected = surfaceManager->getSelectedSurface();
    std::vector<Vec2> candidates;
    for (int s = 0; s < surfaceManager->size(); ++s) {
        BaseSurface* surface = surfaceManager->getSurface(s);
        // Without this skip a dragged joint could snap to its own vertex or to a neighbour on the
        // same surface.
        if (surface == selected) continue;
        for (const Vec3& vertex : surface->getVertices()) candidates.emplace_back(vertex.x, vertex.y);
    }

    for (CircleJoint* joint : joints) {
        if (!joint->isDragged()) continue;
        // The first candidate in reach wins, even when a later one is nearer.
        for (const Vec2& candidate : candidates) {
            // Reach is measured from the pointer, not from the joint. With a reach of 10 and the
            // pointer at (100, 100), a candidate at (106, 107) is about 9.2 away and snaps,
            // storing the click distance (6, 7); one at (106, 108) is exactly 10 away and does
            // not.
            if (candidate.distance(pointer) < snapDistance) {
                joint->position = candidate;
                joint->setClickDistance(candidate - pointer);
                break;
            }
        }
    }
}

void ProjectionEditorWidget::moveSelectedSurface(const Vec3& offset) {
    if (surfaceManager == nullptr) return;
    BaseSurface* surface = surfaceManager->getSelectedSurface();
    if (surface == nullptr) return;
    surface->moveBy(offset);
    // Repositions the existing joints instead of replacing them, so this step keeps their
    // selection and drag state.
    updateJoints();
}

void ProjectionEditorWidget::stopDragJoints() {
    for (CircleJoint* joint : joints) joint->stopDrag();
}

void ProjectionEditorWidget::createJoints() {
    if (surfaceManager == nullptr) return;
    // Runs before the selection is checked, so the list ends up empty when no surface is selected.
    clearJoints();

    BaseSurface* surface = surfaceManager->getSelectedSurface();
    if (surface == nullptr) {
        ofLogWarning() << "Trying to create joints while no surface selected.";
        return;
    }
    for (const Vec3& vertex : surface->getVertices()) {
        CircleJoint* joint = new CircleJoint();
        joint->position = Vec2(vertex.x, vertex.y);
        joints.push_back(joint);
    }
    // Set after clearJoints, which resets it to null; update, draw and hitTestJoints compare it
    // with the selection.
    jointsSurface = surface;
}

void ProjectionEditorWidget::clearJoints() {
    while (!joints.empty()) {
        delete joints.back();
        joints.pop_back();
    }
    jointsSurface = nullptr;
}

void ProjectionEditorWidget::forgetSurface(const BaseSurface* deleted) {
    // The surface is not dereferenced. Dropping the joints also resets the remembered address, so
    // a later surface allocated at the same address is not mistaken for this one.
    if (deleted != nullptr && deleted == jointsSurface) clearJoints();
}

void ProjectionEditorWidget::updateJoints() {
    if (surfaceManager == nullptr) return;
    BaseSurface* surface = surfaceManager->getSelectedSurface();
    if (surface == nullptr) return;
    const std::vector<Vec3> vertices = surface->getVertices();
    // Bounded by both lists, since the vertex count may have changed after the joints were built.
    for (std::size_t i = 0; i < vertices.size() && i < joints.size(); ++i) {
        joints[i]->position = Vec2(vertices[i].x, vertices[i].y);
    }
}

void ProjectionEditorWidget::unselectAllJoints() {
    for (CircleJoint* joint : joints) joint->unselect();
}

void ProjectionEditorWidget::drawJoints() {
    for (CircleJoint* joint : joints) joint->draw();
}

void ProjectionEditorWidget::setSnapDistance(float distance) { snapDistance = distance; }

void ProjectionEditorWidget::gotMessage(ofMessage& message) {
    if (message.message != "surfaceSelected") return;
    // createJoints returns early without a manager, so this call is what empties the list in that
    // case.
    clearJoints();
    createJoints();
}

bool ProjectionEditorWidget::hasJoint(int index) const {
    // The sign is tested before the cast to an unsigned type. With four joints, 0 to 3 pass while
    // -1 and 4 fail.
    return index >= 0 && static_cast<std::size_t>(index) < joints.size();
}

void ProjectionEditorWidget::onVertexChanged(int& index) {
    // The index may name a vertex of another surface than the one the joints
    // stand for (an undo on a surface no longer selected): it is only ever
    // used within the list's bounds.
    const int changed = index;
    // Has to be read before createJoints, which deletes the joint that holds the flag.
    const bool wasDragging = hasJoint(changed) && joints[changed]->isDragged();
    createJoints();
    if (!hasJoint(changed)) return;
    // Selects the joint even if it was not selected before, so the next update will examine it.
    joints[changed]->select();
    if (wasDragging) {
        joints[changed]->startDrag();
    } else {
        joints[changed]->stopDrag();
    }
}

// Unlike onVertexChanged, no index is known here, so selection and drag state are not carried
// over.
void ProjectionEditorWidget::onVerticesChanged(std::vector<Vec3>&) { createJoints(); }

void ProjectionEditorWidget::onSurfaceSelected(int&) { createJoints(); }

void ProjectionEditorWidget::onVertexSelected(int& index) {
    if (joints.empty()) return;
    // Clearing first leaves at most one joint selected, and none when the index is out of range.
    unselectAllJoints();
    if (hasJoint(index)) joints[index]->select();
}

void ProjectionEditorWidget::onVertexUnselected(int&) {
    if (joints.empty()) return;
    unselectAllJoints();
}

} // namespace velmora
} // namespace ofx
