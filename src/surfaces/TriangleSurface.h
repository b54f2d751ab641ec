#pragma once

#include <vector>

#include "BaseSurface.h"

namespace ofx {
namespace velmora {

/// A surface of three vertices: one triangle of the source mapped onto one
/// triangle of the window.
///
/// Vertex i pairs with texture coordinate i; the mesh has no indices, its
/// three vertices form one triangle. The default placement fills the window
/// with its apex at the top centre. Valid vertex and texture-coordinate
/// indexes are 0, 1 and 2. Main thread only; construction, drawing and
/// `clone` need a GL context.
class TriangleSurface : public BaseSurface {
public:
    /// The default checkerboard source and the default placement for the
    /// current window size.
    TriangleSurface();
    ~TriangleSurface() override;

    /// Vertices (w / 2, 0), (0, h), (w, h) for the window size w x h, texture
    /// coordinates (0.5, 0), (0, 1), (1, 1); the current source is kept.
    /// Notifies nothing.
    void setup() override;
    /// Shared draw (nothing without an allocated source texture).
    void draw() override;
    /// Shared behaviour: indexes 0 to 2, else a notice and no change.
    void setVertex(int index, const Vec3& p) override;
    /// Shared behaviour: exactly 3, else "Wrong number of vertices" is thrown.
    void setVertices(const std::vector<Vec3>& vertices) override;
    /// Shared behaviour: indexes 0 to 2, else a notice and no change.
    void setTexCoord(int index, const Vec2& t) override;
    /// Shared behaviour: exactly 3, else "Wrong number of texture coordinates"
    /// is thrown.
    void setTexCoords(const std::vector<Vec2>& texCoords) override;
    /// Shared behaviour.
    void moveBy(const Vec3& d) override;
    /// Does nothing: no change, no event, the moved flag untouched.
    void fullScreen() override;
    /// `SurfaceType::Triangle` (0).
    int getType() const override;
    /// Inside the outline of the three vertices.
    bool hitTest(const Vec2& p) const override;
    /// Closed outline of vertices 0, 1, 2.
    ofPolyline getHitArea() const override;
    /// Closed outline of texture coordinates 0, 1, 2 in source-texture pixels;
    /// empty without an allocated source texture.
    ofPolyline getTextureHitArea() const override;
    /// The three vertices.
    std::vector<Vec3> getVertices() const override;
    /// The three texture coordinates.
    std::vector<Vec2> getTexCoords() const override;
    /// A new triangle with the same geometry and source (see BaseSurface::clone).
    BaseSurface* clone() const override;
    /// `getHitArea()`'s outline, refilling `outline` without allocating once
    /// it has held as many vertices.
    void fillHitArea(ofPolyline& outline) const override;
    /// `getTextureHitArea()`'s outline, refilling `outline` as `fillHitArea`
    /// does.
    void fillTextureHitArea(ofPolyline& outline) const override;

    /// Sets `src` as the source (not counted) and rebuilds the mesh from the
    /// three vertices and texture coordinates, in this order. Notifies nothing.
    void setup(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec2& t1, const Vec2& t2, const Vec2& t3,
               BaseSource* src);

    /// x and y of vertex i. For i outside 0..2 logs the notice "Vertex with
    /// this index does not exist: " + i and throws std::runtime_error "Vertex
    /// index out of bounds.".
    Vec2 getVertex(int i) const;
    /// Texture coordinate i. For i outside 0..2 logs the notice "Texture
    /// coordinate with this index does not exist: " + i and throws
    /// std::runtime_error "Texture coordinate index out of bounds.".
    Vec2 getTexCoord(int i) const;
};

} // namespace velmora
} // namespace ofx
