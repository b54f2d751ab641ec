#pragma once

#include <vector>

#include "ofEvent.h"

#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// One preset: an ordered list of surfaces that make up one composition.
///
/// Index order is drawing order: index 0 is drawn first, the last surface last,
/// so it lies on top; moving a surface a layer up or down is a `swap` of two
/// neighbours. The stack re-notifies both geometry events of every surface it
/// holds, with itself as sender, so a listener needs one subscription per
/// preset instead of one per surface; the events say only what changed (the
/// vertex list or the vertex index), not which surface.
///
/// The stack does not own its surfaces and never deletes them: the commands and
/// the surface manager decide when a surface is deleted. A surface is
/// subscribed exactly while it is in the list, and must leave the list
/// (`pop_back`, `erase` or `clear`) before it is deleted. Main thread only.
class SurfaceStack {
public:
    /// Re-notifies a member surface's `verticesChangedEvent` (the same list).
    ofEvent<std::vector<Vec3>> verticesChangedEvent;
    /// Re-notifies a member surface's `vertexChangedEvent` (the same index).
    ofEvent<int> vertexChangedEvent;

    /// An empty stack.
    SurfaceStack();
    /// Unsubscribes from the surfaces still held (they stay alive).
    ~SurfaceStack();

    // Listeners on the member surfaces are bound to this object.
    SurfaceStack(const SurfaceStack&) = delete;
    SurfaceStack& operator=(const SurfaceStack&) = delete;

    /// Subscribes to both events of `s` (priority 200) and appends it on top.
    void push_back(BaseSurface* s);
    /// Unsubscribes from the top surface and removes it (not deleted). The
    /// stack must not be empty.
    void pop_back();
    /// Unsubscribes from surface `i` and removes it (not deleted); the surfaces
    /// above move down one index. `i` must be an index of the stack.
    void erase(int i);
    /// Exchanges the surfaces at `a` and `b`; subscriptions stay. Both must be
    /// indexes of the stack.
    void swap(int a, int b);
    /// Unsubscribes from every surface in index order, then empties the list
    /// (nothing is deleted).
    void clear();

    /// Number of surfaces.
    int size() const;
    /// Surface `i` (not owned by the caller). Throws std::runtime_error
    /// "SurfaceStack index out of bounds" unless 0 <= i < size.
    BaseSurface* at(int i) const;
    /// The same as `at`.
    BaseSurface* operator[](int i) const;
    /// The top surface. The stack must not be empty.
    BaseSurface* back() const;
    /// The list itself, in drawing order. Edit it only through the operations
    /// above, which keep the subscriptions right.
    std::vector<BaseSurface*>& getSurfaces();
    const std::vector<BaseSurface*>& getSurfaces() const;

    /// Re-notifies `verticesChangedEvent` with `vertices`, the stack as sender.
    void onVerticesChanged(std::vector<Vec3>& vertices);
    /// Re-notifies `vertexChangedEvent` with `index`, the stack as sender.
    void onVertexChanged(int& index);

    /// Draws every surface in index order. Before each one the blend state is
    /// set for its source: a generated source's colour replaces what lies below
    /// while its alpha accumulates into the target's (one, zero / one, one minus
    /// source alpha); every other source blends by its alpha. The state set for
    /// the last surface stays in force; an empty stack touches no GL state.
    /// The surfaces share one ofDrawBatch, so the array and texture state their
    /// meshes need is set once and is as found again afterwards. Needs a GL
    /// context.
    void draw();

    /// A new stack holding a clone of every surface, in the same order, each
    /// sharing its source (whose count goes up by 1). The caller owns the stack
    /// and, through it, the new surfaces; its events have no listeners yet.
    /// Needs a GL context (surfaces make textures).
    SurfaceStack* clone() const;

private:
    void subscribe(BaseSurface* s);
    void unsubscribe(BaseSurface* s);

    std::vector<BaseSurface*> surfaces;
};

} // namespace velmora
} // namespace ofx
