#pragma once

#include <vector>

#include "BaseSurface.h"

namespace ofx {
namespace velmora {

/// A six-sided surface drawn as a fan of six triangles around a centre vertex.
///
/// Seven vertices and seven texture coordinates, vertex k paired with texture
/// coordinate k: vertex 0 is the centre, vertices 1 to 6 the rim in order
/// around the shape (clockwise on screen in the default layout, starting at
/// the upper left). The triangles are (0, 1, 2), (0, 2, 3), ..., (0, 6, 1).
/// Centre and rim points move independently, so any star-shaped hexagon can
/// be made. The hit outline is the rim only. Main thread only; construction,
/// drawing and `clone` need a GL context.
class HexagonSurface : public BaseSurface {
public:
    /// The default checkerboard source and the default layout for the current
    /// window size.
    HexagonSurface();
    ~HexagonSurface() override;

    /// Default layout for the window size w x h, with t = w / 3: centre
    /// (w / 2, h / 2), rim (t, 0), (2t, 0), (w, h / 2), (2t, h), (t, h),
    /// (0, h / 2), with the matching texture coordinates (0.5, 0.5), (1/3, 0),
    /// (2/3, 0), (1, 0.5), (2/3, 1), (1/3, 1), (0, 0.5); the current source is
    /// kept. Notifies nothing.
    void setup() override;
    /// Shared draw (nothing without an allocated source texture).
    void draw() override;
    /// Shared behaviour: indexes 0 to 6, else a notice and no change.
    void setVertex(int index, const Vec3& p) override;
    /// Shared behaviour: exactly 7, else "Wrong number of vertices" is thrown.
    void setVertices(const std::vector<Vec3>& vertices) override;
    /// Shared behaviour: indexes 0 to 6, else a notice and no change.
    void setTexCoord(int index, const Vec2& t) override;
    /// Shared behaviour: exactly 7, else "Wrong number of texture coordinates"
    /// is thrown.
    void setTexCoords(const std::vector<Vec2>& texCoords) override;
    /// Shared behaviour.
    void moveBy(const Vec3& d) override;
    /// Does nothing: no change, no event, the moved flag untouched.
    void fullScreen() override;
    /// `SurfaceType::Hexagon` (3).
    int getType() const override;
    /// Inside the rim outline (the centre vertex plays no part).
    bool hitTest(const Vec2& p) const override;
    /// Closed outline of the rim vertices 1 to 6.
    ofPolyline getHitArea() const override;
    /// Closed outline of texture coordinates 1 to 6 in source-texture pixels;
    /// empty without an allocated source texture.
    ofPolyline getTextureHitArea() const override;
    /// All seven vertices, centre first.
    std::vector<Vec3> getVertices() const override;
    /// All seven texture coordinates, centre first.
    std::vector<Vec2> getTexCoords() const override;
    /// A new hexagon with the same geometry and source (see BaseSurface::clone).
    BaseSurface* clone() const override;
    /// `getHitArea()`'s outline, refilling `outline` without allocating once
    /// it has held as many vertices.
    void fillHitArea(ofPolyline& outline) const override;
    /// `getTextureHitArea()`'s outline, refilling `outline` as `fillHitArea`
    /// does.
    void fillTextureHitArea(ofPolyline& outline) const override;

    /// Sets `src` as the source (not counted) and rebuilds the mesh: the
    /// vertices in order, the fan triangles around vertex 0, the texture
    /// coordinates in order. Notifies nothing. Both lists should have seven
    /// elements: the other operations keep the counts the mesh gets here.
    void setup(const std::vector<Vec3>& vertices, const std::vector<Vec2>& texCoords, BaseSource* src);
};

} // namespace velmora
} // namespace ofx
