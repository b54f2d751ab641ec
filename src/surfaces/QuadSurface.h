#pragma once

#include <vector>

#include "ofMesh.h"
#include "ofRectangle.h"

#include "BaseSurface.h"

namespace ofx {
namespace velmora {

/// A four-cornered surface, drawn plain or with perspective warping.
///
/// Four vertices and four texture coordinates, vertex k paired with texture
/// coordinate k, drawn as the two triangles (0, 2, 3) and (0, 1, 2). With
/// perspective warping on, the picture follows the projective transform that
/// carries the mesh's bounding rectangle onto the four corners, so straight
/// lines of the source stay straight and the texture does not break along the
/// diagonal; with it off the two triangles are textured as they are. The
/// transform is recomputed lazily, in the first warped draw after one of the
/// corners changed. Valid vertex and texture-coordinate indexes are 0 to 3.
/// Main thread only; construction, drawing and `clone` need a GL context.
class QuadSurface : public BaseSurface {
public:
    /// The default checkerboard source, the default placement for the current
    /// window size, warping off.
    QuadSurface();
    /// Writes "QuadSurface destructor." and a line end to standard output.
    ~QuadSurface() override;

    /// Vertices (0, 0), (0, h), (w, h), (w, 0) for the window size w x h, with
    /// texture coordinates (0, 0), (1, 0), (1, 1), (0, 1): vertex 1 at the
    /// bottom-left takes (1, 0), so the default quad shows its source mirrored
    /// about the diagonal. Keeps the current source; notifies nothing.
    void setup() override;
    /// Draws nothing without an allocated source texture. The plain path draws
    /// the mesh in white inside its own style bracket; the warped path
    /// multiplies the modelview matrix by the homography (recomputed first if a
    /// corner changed) and sets no colour. The normalized texture-coordinate
    /// switch and the matrix stack are left as found.
    void draw() override;
    /// Shared behaviour: indexes 0 to 3, else a notice and no change.
    void setVertex(int index, const Vec3& p) override;
    /// Shared behaviour: exactly 4, else "Wrong number of vertices" is thrown.
    void setVertices(const std::vector<Vec3>& vertices) override;
    /// Shared behaviour: indexes 0 to 3, else a notice and no change.
    void setTexCoord(int index, const Vec2& t) override;
    /// Shared behaviour: exactly 4, else "Wrong number of texture coordinates"
    /// is thrown.
    void setTexCoords(const std::vector<Vec2>& texCoords) override;
    /// Shared behaviour.
    void moveBy(const Vec3& d) override;
    /// Vertices (0, 0), (w, 0), (w, h), (0, h) for the window size at the call;
    /// texture coordinates unchanged; sets the moved flag and notifies
    /// `verticesChangedEvent` once.
    void fullScreen() override;
    /// `SurfaceType::Quad` (1).
    int getType() const override;
    /// Inside the outline of the four vertices.
    bool hitTest(const Vec2& p) const override;
    /// Closed outline of vertices 0, 1, 2, 3.
    ofPolyline getHitArea() const override;
    /// Closed outline of texture coordinates 0, 1, 2, 3 in source-texture
    /// pixels; empty without an allocated source texture.
    ofPolyline getTextureHitArea() const override;
    /// The four vertices.
    std::vector<Vec3> getVertices() const override;
    /// The four texture coordinates.
    std::vector<Vec2> getTexCoords() const override;
    /// A new quad with the same geometry, warping flag and source (see
    /// BaseSurface::clone). Owned by the caller.
    BaseSurface* clone() const override;
    /// `getHitArea()`'s outline, refilling `outline` without allocating once
    /// it has held as many vertices.
    void fillHitArea(ofPolyline& outline) const override;
    /// `getTextureHitArea()`'s outline, refilling `outline` as `fillHitArea`
    /// does.
    void fillTextureHitArea(ofPolyline& outline) const override;

    /// Makes `newSource` the source (not counted; must not be null), rebuilds
    /// the mesh from the four vertices, the triangles (0, 2, 3), (0, 1, 2) and
    /// the four texture coordinates, takes the cache copy and recomputes the
    /// homography. Notifies nothing.
    void setup(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec2& t0, const Vec2& t1,
               const Vec2& t2, const Vec2& t3, BaseSource* newSource);

    /// Switches perspective warping; only the drawing path changes, nothing is
    /// recomputed at once.
    void setPerspectiveWarping(bool warping);
    /// Whether perspective warping is on.
    bool getPerspectiveWarping() const;

    /// Recomputes the homography that maps the bounding rectangle of the mesh,
    /// placed at the origin ((0, 0), (W, 0), (W, H), (0, H)), onto vertices 0
    /// to 3. A degenerate quad gives an unusable matrix, without any report.
    void calculateHomography();
    /// The box of the vertices' x and y, searched from the start values
    /// min 10000 and max 0: a quad wholly at negative x gets its right edge
    /// at 0, one wholly beyond 10000 its left edge at 10000. Only its size is
    /// meant to be used.
    ofRectangle getMeshBoundingBox() const;

    /// Vertex i. For i outside 0..3 logs the notice "Vertex with this index
    /// does not exist: " + i and throws std::runtime_error "Vertex index out of
    /// bounds.".
    Vec3 getVertex(int i) const;
    /// Texture coordinate i. For i outside 0..3 throws std::runtime_error
    /// "Texture coordinate index out of bounds." (no notice).
    Vec2 getTexCoord(int i) const;

protected:
    /// Column-major 4x4 matrix for glMultMatrixf, written by
    /// `calculateHomography`.
    float homography[16];
    /// False after construction.
    bool perspectiveWarping;
    /// The mesh as it was when `homography` was last computed; a difference in
    /// vertices 0 to 3 makes the next warped draw recompute it.
    ofMesh meshCache;

private:
    /// Makes `warpedMesh` the mesh with its corners on the box of `width` x
    /// `height` at the origin, writing only what changed.
    void updateWarpedMesh(float width, float height);

    /// The warped draw's box-sized copy of the mesh, kept so that drawing
    /// reuses its storage instead of allocating every frame.
    ofMesh warpedMesh;
};

} // namespace velmora
} // namespace ofx
