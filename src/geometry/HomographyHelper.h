#pragma once

namespace ofx {
namespace velmora {

/// The planar projective transform (homography) that carries four points onto
/// four others, as a 4x4 OpenGL matrix.
///
/// The quad surface uses it to map the corners of its mesh's bounding rectangle
/// onto its four vertices, for a perspective-correct warp drawn with
/// `glMultMatrixf`. All arithmetic is single-precision. Nothing is reported:
/// degenerate input (coincident or collinear points, a source rectangle of zero
/// width or height) gives a matrix that is no valid transform, without any
/// division by zero. No state; callable from any thread; allocates nothing.
class HomographyHelper {
public:
    HomographyHelper() = delete;

    /// Fills all 16 elements of `homography` with the column-major matrix that
    /// maps `src[k]` to `dst[k]` (x, y pairs) for k = 0..3.
    ///
    /// Read as rows the matrix is (h0, h1, 0, h2), (h3, h4, 0, h5), (0, 0, 0, 0),
    /// (h6, h7, 0, 1): z collapses to 0 (element 10 is 0, not 1), so the warp
    /// works in the plane only.
    static void findHomography(float src[4][2], float dst[4][2], float homography[16]);

    /// Solves in place the augmented system of n - 1 rows and n columns stored
    /// row by row at `input` (element (r, c) at r * n + c), by elimination with
    /// partial pivoting (the uppermost of equally large pivots wins). Afterwards
    /// the last column holds the solution; entries above the diagonal are left
    /// as they are. A column without a non-zero pivot is skipped.
    static void gaussian_elimination(float* input, int n);
};

} // namespace velmora
} // namespace ofx
