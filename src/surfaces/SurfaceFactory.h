#pragma once

#include "SurfaceType.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class CircleSurface;
class GridWarpSurface;
class HexagonSurface;
class QuadSurface;
class TriangleSurface;

/// Makes new surfaces with the placement a user gets when creating one in the
/// editor.
///
/// The triangle and the quad are placed 50 pixels inside the window (the size
/// read at the call); the other kinds come as their constructors make them.
/// Every new surface shows its own checkerboard and is owned by the caller.
/// The add-surface command and the project reader use it. A singleton without
/// state, created on the first `instance()` and never destroyed. Main thread
/// only; every operation needs a GL context (surfaces make textures).
class SurfaceFactory {
public:
    /// The factory, created on first use; always the same object.
    static SurfaceFactory* instance();

    /// A new surface of `type`. Any value that is not a `SurfaceType`
    /// enumerator (4 included) throws std::runtime_error "Undefined surface
    /// type" before anything is made.
    BaseSurface* createSurface(SurfaceType type);

    /// A triangle with vertices (w / 2, 50), (w - 50, h - 50), (50, h - 50) and
    /// texture coordinates (0.5, 0), (1, 1), (0, 1) for the window size w x h.
    TriangleSurface* createTriangleSurface();
    /// A quad with perspective warping on, vertices (50, 50), (w - 50, 50),
    /// (w - 50, h - 50), (50, h - 50) and texture coordinates (0, 0), (1, 0),
    /// (1, 1), (0, 1).
    QuadSurface* createQuadSurface();
    /// A grid warp surface as its constructor makes it.
    GridWarpSurface* createGridWarpSurface();
    /// A hexagon as its constructor makes it.
    HexagonSurface* createHexagonSurface();
    /// A circle as its constructor makes it.
    CircleSurface* createCircleSurface();

    SurfaceFactory(const SurfaceFactory&) = delete;
    SurfaceFactory& operator=(const SurfaceFactory&) = delete;

private:
    SurfaceFactory() = default;
    ~SurfaceFactory() = default;

    static SurfaceFactory* _instance;
};

} // namespace velmora
} // namespace ofx
