#pragma once

namespace ofx {
namespace velmora {

/// The kind of a surface: what a surface's `getType` returns and what the
/// project file stores.
///
/// A plain enumeration (written `SurfaceType::Quad` etc.) because its values
/// travel as int; the fixed `int` underlying type makes every int, including
/// the unused 4, a well-defined value that can be checked and rejected. There is
/// no enumerator 4: the project reader uses 4 for a surface element without a
/// type, and the factory refuses it.
enum SurfaceType : int {
    Triangle = 0, ///< `TriangleSurface`
    Quad = 1,     ///< `QuadSurface`
    GridWarp = 2, ///< `GridWarpSurface`
    Hexagon = 3,  ///< `HexagonSurface`
    Circle = 5    ///< `CircleSurface`
};

} // namespace velmora
} // namespace ofx
