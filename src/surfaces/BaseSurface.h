#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "ofEvent.h"
#include "ofMesh.h"
#include "ofRectangle.h"
#include "ofTexture.h"

#include "geometry/Vec2.h"
#include "geometry/Vec3.h"

class ofPolyline;

namespace ofx {
namespace velmora {

class BaseSource;

/// The abstract surface: a textured mesh placed in the output window.
///
/// Its vertices are window pixels (origin top-left, y down, z 0); its texture
/// coordinates, one per vertex and in the same order, are normalized (0 to 1
/// across the source texture) and choose the part of the current source's
/// picture the surface shows. Every surface owns a 500 x 500 checkerboard
/// texture object and a default source over it, shown until another source is
/// assigned; the checkerboard's pixels are painted and uploaded once, and the
/// texture objects of all surfaces share that one GL texture. The current
/// source is not owned: loaded sources belong to the media server, generated
/// ones to the host, and sharing is counted in `BaseSource::referenceCount` by
/// whoever assigns sources (this class counts only in `clone`).
///
/// Geometry changes are announced through the two events, synchronously and
/// after the mesh has changed, with the surface as sender: `vertexChangedEvent`
/// by `setVertex` only; `verticesChangedEvent` by `setVertices`, `moveBy`,
/// `scaleTo`, the quad's `fullScreen` and the grid's rebuild. Nothing else
/// notifies. A surface must leave its preset (which unsubscribes) before it is
/// deleted.
///
/// Each kind overrides every virtual operation; the behaviour most kinds share
/// is offered as protected helpers below (the shared draw, index and count
/// checks with their exact messages, outlines, cloning), so a kind's override
/// is usually one call. Construction, destruction and drawing need a current
/// GL context (the checkerboard is a texture); everything runs on the main
/// thread only.
class BaseSurface {
public:
    /// All vertices after an operation that may change more than one of them;
    /// each listener gets a fresh copy, so changing it changes nothing here.
    ofEvent<std::vector<Vec3>> verticesChangedEvent;
    /// The index of the vertex `setVertex` just changed.
    ofEvent<int> vertexChangedEvent;

    /// Keeps the checkerboard the surfaces share, if any surface holds it, for
    /// as long as the returned handle lives (null when none does): code that
    /// replaces every surface at once holds it across the replacement, so
    /// that it is not deleted with the last old surface and painted and
    /// uploaded again for the first new one. Letting go of the last holder
    /// deletes the texture: it needs the GL context it was made in. Main
    /// thread only.
    static std::shared_ptr<const void> holdCheckerboard();

    /// Members in order, not moved, scale 1, then the checkerboard texture and
    /// the default source, which becomes the current source. The mesh stays
    /// empty: each kind's constructor calls its own `setup()`.
    BaseSurface();
    /// Deletes the default source, releases the checkerboard texture, then the
    /// other members. The current source is neither deleted nor released.
    virtual ~BaseSurface();

    // A surface is an identity (its events have listeners, its default source
    // is owned); copies are made only through clone().
    BaseSurface(const BaseSurface&) = delete;
    BaseSurface& operator=(const BaseSurface&) = delete;

    // --- The kind's operations, in this order -----------------------------

    /// Builds the kind's default mesh for the current window size
    /// (`ofGetWidth`, `ofGetHeight`); keeps the current source.
    virtual void setup() = 0;
    /// Draws the mesh textured with the current source's texture; draws nothing
    /// when the source has no texture or it is not allocated. The blend mode is
    /// the caller's. Needs a GL context.
    virtual void draw() = 0;
    /// Sets vertex `index`, then notifies `vertexChangedEvent` with it. A bad
    /// index logs a notice and changes nothing (the grid throws instead).
    virtual void setVertex(int index, const Vec3& p) = 0;
    /// Replaces all vertices, then notifies `verticesChangedEvent`. Throws
    /// std::runtime_error "Wrong number of vertices" for another count, before
    /// anything changes.
    virtual void setVertices(const std::vector<Vec3>& vertices) = 0;
    /// Sets texture coordinate `index`; no event. A bad index logs a notice and
    /// changes nothing (the grid throws instead).
    virtual void setTexCoord(int index, const Vec2& t) = 0;
    /// Replaces all texture coordinates; no event. Throws std::runtime_error
    /// "Wrong number of texture coordinates" for another count, before anything
    /// changes.
    virtual void setTexCoords(const std::vector<Vec2>& texCoords) = 0;
    /// Adds `d` to every vertex, sets the moved flag, notifies
    /// `verticesChangedEvent` once.
    virtual void moveBy(const Vec3& d) = 0;
    /// Makes the surface cover the window where the kind supports it (the quad
    /// and the circle); the other kinds change nothing and notify nothing.
    virtual void fullScreen() = 0;
    /// The kind's `SurfaceType` value.
    virtual int getType() const = 0;
    /// Whether window point `p` lies on the surface. Points exactly on the
    /// outline follow the platform polygon test.
    virtual bool hitTest(const Vec2& p) const = 0;
    /// Outline of the surface in window pixels (closed, z 0).
    virtual ofPolyline getHitArea() const = 0;
    /// Outline of the texture coordinates in pixels of the current source's
    /// texture (closed, z 0); empty (nothing is inside it) while the source has
    /// no allocated texture.
    virtual ofPolyline getTextureHitArea() const = 0;
    /// A copy of all vertices, in mesh order.
    virtual std::vector<Vec3> getVertices() const = 0;
    /// A copy of all texture coordinates, in mesh order.
    virtual std::vector<Vec2> getTexCoords() const = 0;
    /// A new surface of the same kind with the same vertices and texture
    /// coordinates, owned by the caller. A real source is shared (its reference
    /// count goes up by 1); a surface showing its own checkerboard gives a copy
    /// showing the copy's own checkerboard. The copy's scale is 1 and it is not
    /// moved. Needs a GL context.
    virtual BaseSurface* clone() const = 0;
    /// Replaces what `outline` holds with `getHitArea()`'s outline, reusing its
    /// storage: once it has held as many vertices, the built-in kinds fill it
    /// without allocating (for outlines drawn every frame). The default copies
    /// `getHitArea()`, so a kind that overrides only that stays correct.
    virtual void fillHitArea(ofPolyline& outline) const;
    /// Replaces what `outline` holds with `getTextureHitArea()`'s outline, as
    /// `fillHitArea` does.
    virtual void fillTextureHitArea(ofPolyline& outline) const;

    // --- Shared, non-virtual operations -------------------------------------

    /// Draws the whole texture of the current source unwarped at its pixel
    /// size, its top-left corner at `position`. Normalized texture coordinates
    /// are the caller's business. Without a texture (null pointer) logs the
    /// warning "Source texture empty. Not drawing." under "BaseSurface" and
    /// draws nothing. Needs a GL context.
    void drawTexture(const Vec3& position);

    /// Makes `source` the current source; reference counts are the caller's
    /// business. Must not be null: assign `getDefaultSource()` to show the
    /// checkerboard again.
    void setSource(BaseSource* source);
    /// The current source (never null); not owned by the surface nor the caller.
    BaseSource* getSource() const;
    /// The surface's own checkerboard source; owned by the surface.
    BaseSource* getDefaultSource() const;

    /// Sets the flag that says the surface was moved as a whole.
    void setMoved(bool moved);
    /// Whether the surface was moved (set by `moveBy` and the quad's
    /// `fullScreen`, cleared by the caller).
    bool getMoved() const;

    /// Rescales the vertices about the centre of the bounding box so that the
    /// geometry has `newScale` times the size it had at scale 1, then notifies
    /// `verticesChangedEvent`. Texture coordinates and the moved flag stay. A
    /// scale that is not finite or whose magnitude is below 0.001 changes
    /// nothing (no vertex, no event, the scale kept), so the scale never
    /// reaches 0 and can always be divided out again.
    void scaleTo(float newScale);
    /// The factor `scaleTo` has applied since construction (1 at first, also
    /// for a clone or a loaded surface).
    float getScale() const;

    /// The mesh, to read or edit in place (editing it notifies nothing).
    ofMesh& getMesh();
    const ofMesh& getMesh() const;

    /// Recomputes the box of the vertices' x and y (least x and y, extents to
    /// the greatest) and returns it; the reference stays valid for the
    /// surface's lifetime and is rewritten by the next call.
    ofRectangle& getBoundingBox();

protected:
    // --- Shared behaviour for the kinds' overrides --------------------------
    // Counts and index ranges are those of the mesh as it is, so every kind
    // gets the checks for its own vertex count.

    /// Whether there is a texture to show (`shownTexture` is not null): the
    /// condition under which anything is drawn.
    bool hasDrawableTexture() const;
    /// The texture the surface shows: the source's when it is allocated; the
    /// surface's own checkerboard when the source is a media file that gave
    /// no picture (refused as too large, undecodable, missing); null for a
    /// source without one that is not loaded from a file (a generated source
    /// before its frame buffer exists). Owned by the source or the surface.
    ofTexture* shownTexture() const;

    /// The shared draw: nothing without a drawable texture; otherwise, with
    /// normalized texture coordinates switched on (and off again afterwards
    /// only if they were off), binds the source texture on unit 0, draws the
    /// mesh and unbinds. Sets no colour and no blend mode.
    void drawTexturedMesh();

    /// Shared `setVertex`: for 0 <= index < vertex count stores `p` and
    /// notifies `vertexChangedEvent` with the index; otherwise logs the notice
    /// "Vertex with this index does not exist: " + index + line end (no
    /// module) and changes nothing.
    void setMeshVertex(int index, const Vec3& p);
    /// Shared `setVertices`: throws "Wrong number of vertices" unless the count
    /// equals the mesh's; otherwise stores all and notifies
    /// `verticesChangedEvent` once.
    void setMeshVertices(const std::vector<Vec3>& vertices);
    /// Shared `setTexCoord`: for 0 <= index < texture-coordinate count stores
    /// `t`; otherwise logs the notice "Texture coordinate with this index does
    /// not exist: " + index + line end (no module). No event either way.
    void setMeshTexCoord(int index, const Vec2& t);
    /// Shared `setTexCoords`: throws "Wrong number of texture coordinates"
    /// unless the count equals the mesh's; otherwise stores all. No event.
    void setMeshTexCoords(const std::vector<Vec2>& texCoords);
    /// Shared `moveBy`: every vertex += d (all three components), moved flag
    /// set, `verticesChangedEvent` once.
    void moveMeshBy(const Vec3& d);

    /// Notifies `verticesChangedEvent` with a copy of the mesh's vertices, the
    /// surface as sender (for kinds that change many vertices themselves).
    void notifyVerticesChanged();
    /// Notifies `vertexChangedEvent` with `index`, the surface as sender.
    void notifyVertexChanged(int index);

    /// Shared `getVertices` and `getTexCoords`: copies in mesh order.
    std::vector<Vec3> meshVertices() const;
    std::vector<Vec2> meshTexCoords() const;

    /// Shared `hitTest`: the platform polygon test of `getHitArea()` at p.
    bool hitTestHitArea(const Vec2& p) const;
    /// Shared `fillHitArea`: `outline` becomes the closed outline of the mesh
    /// vertices at `indices`, in that order, each as (x, y, 0). Indices must
    /// name vertices.
    void fillVertexOutline(std::initializer_list<int> indices, ofPolyline& outline) const;
    /// Appends mesh vertex `index` (which must name a vertex) to `outline` as
    /// (x, y, 0), for kinds whose outline indices are computed.
    void addVertexToOutline(int index, ofPolyline& outline) const;
    /// Shared `fillTextureHitArea`: `outline` becomes the closed outline of
    /// the texture coordinates at `indices`, in that order, each times the
    /// source texture's (width, height), z 0; empty while the source has no
    /// texture or it is not allocated.
    void fillTexCoordOutline(std::initializer_list<int> indices, ofPolyline& outline) const;
    /// Shared `getHitArea` and `getTextureHitArea`: a new outline filled by
    /// `fillHitArea`, respectively `fillTextureHitArea`.
    ofPolyline filledHitArea() const;
    ofPolyline filledTextureHitArea() const;

    // The shared `clone` of a kind reads:
    //
    //     std::unique_ptr<QuadSurface> copy(new QuadSurface());
    //     copyGeometryTo(*copy);
    //     copy->setPerspectiveWarping(getPerspectiveWarping());   // kind state, if any
    //     shareSourceWithClone(*copy);
    //     return copy.release();

    /// First half of the shared `clone`, on a freshly constructed `copy` of the
    /// same kind: `copy.setVertices(getVertices())` then
    /// `copy.setTexCoords(getTexCoords())`, through the virtual operations.
    void copyGeometryTo(BaseSurface& copy) const;
    /// Last step of every kind's `clone` (after any kind-specific state): when
    /// this surface shows a real source, raises its reference count by 1 and
    /// makes it the copy's source; when it shows its own default checkerboard,
    /// the copy keeps its own default source and no count changes (so the copy
    /// never points into this surface, which may be deleted first).
    void shareSourceWithClone(BaseSurface& copy) const;

    // --- State, in this order -----------------------------------------------

    /// Vertices, normalized texture coordinates and, where the kind needs
    /// them, triangle indices.
    ofMesh mesh;
    /// Rewritten by every `getBoundingBox`.
    ofRectangle boundingBox;
    /// The 500 x 500 checkerboard (one grey channel, 10-pixel squares, the
    /// top-left square white): this surface's handle to the shared texture.
    ofTexture defaultTexture;
    /// The source whose texture is drawn; not owned, never null.
    BaseSource* source;
    /// A plain `BaseSource` over `defaultTexture`, owned.
    std::unique_ptr<BaseSource> defaultSource;
    /// Set by `moveBy` and the quad's `fullScreen`; false at construction.
    bool moved;
    /// What `scaleTo` applied since construction; 1 at construction.
    float scale;

private:
    /// Makes `defaultTexture` a handle to the shared checkerboard, creates
    /// `defaultSource` over it and makes it the current source.
    void createDefaultTexture();
    /// The checkerboard all surfaces share, painted and uploaded when no
    /// surface holds it. Needs a GL context for the texture.
    static std::shared_ptr<const ofTexture> sharedCheckerboard();
    /// Where the shared checkerboard is found while anything holds it.
    static std::weak_ptr<const ofTexture>& checkerboardInUse();

    /// Keeps the shared checkerboard alive while this surface is.
    std::shared_ptr<const ofTexture> checkerboard;
    /// The rectangle `drawTexture` draws, its storage reused from call to call.
    ofMesh previewMesh;
};

} // namespace velmora
} // namespace ofx
