#include "HomographyHelper.h"

#include <cmath>

namespace ofx {
namespace velmora {

void HomographyHelper::findHomography(float src[4][2], float dst[4][2], float homography[16]) {
    // Eight equations in h0..h7 (h8 fixed at 1), one pair of rows per point
    // pair, in the order given. Each row states
    //   dx * (h6 sx + h7 sy + 1) = h0 sx + h1 sy + h2   (and the same for dy),
    // with the right-hand side in column 8.
    float system[8 * 9] = {};
    for (int k = 0; k < 4; ++k) {
        const float sx = src[k][0];
        const float sy = src[k][1];
        const float dx = dst[k][0];
        const float dy = dst[k][1];
        float* rowX = system + (2 * k) * 9;
        float* rowY = system + (2 * k + 1) * 9;

        rowX[0] = -sx;
        rowX[1] = -sy;
        rowX[2] = -1.0f;
        rowX[3] = 0.0f;
        rowX[4] = 0.0f;
        rowX[5] = 0.0f;
        rowX[6] = sx * dx;
        rowX[7] = sy * dx;
        rowX[8] = -dx;

        rowY[0] = 0.0f;
        rowY[1] = 0.0f;
        rowY[2] = 0.0f;
        rowY[3] = -sx;
        rowY[4] = -sy;
        rowY[5] = -1.0f;
        rowY[6] = sx * dy;
        rowY[7] = sy * dy;
        rowY[8] = -dy;
    }

    gaussian_elimination(system, 9);

    float h[8];
    for (int i = 0; i < 8; ++i) h[i] = system[i * 9 + 8];

    // Column-major: index = column * 4 + row. The third row and column stay
    // zero, the diagonal included.
    const float matrix[16] = {
        h[0], h[3], 0.0f, h[6],
        h[1], h[4], 0.0f, h[7],
        0.0f, 0.0f, 0.0f, 0.0f,
        h[2], h[5], 0.0f, 1.0f,
    };
    for (int i = 0; i < 16; ++i) homography[i] = matrix[i];
}

void HomographyHelper::gaussian_elimination(float* input, int n) {
    const int m = n - 1;
    auto at = [input, n](int row, int column) -> float& { return input[row * n + column]; };

    int i = 0;
    int j = 0;
    while (i < m && j < n) {
        // Partial pivoting; strictly greater, so the uppermost of equal
        // magnitudes wins.
        int pivotRow = i;
        for (int k = i + 1; k < m; ++k) {
            if (std::fabs(at(k, j)) > std::fabs(at(pivotRow, j))) pivotRow = k;
        }
        if (at(pivotRow, j) == 0.0f) {
            // No pivot in this column: skip it rather than divide by zero.
            ++j;
            continue;
        }
        if (pivotRow != i) {
            for (int k = 0; k < n; ++k) {
                const float swap = at(i, k);
                at(i, k) = at(pivotRow, k);
                at(pivotRow, k) = swap;
            }
        }
        const float pivot = at(i, j);
        for (int k = 0; k < n; ++k) at(i, k) /= pivot;
        for (int u = i + 1; u < m; ++u) {
            const float factor = at(u, j);
            for (int k = 0; k < n; ++k) at(u, k) -= at(i, k) * factor;
        }
        ++i;
        ++j;
    }

    // Back substitution into the last column only; the last row already holds
    // its variable's value there.
    for (int row = m - 2; row >= 0; --row) {
        for (int column = row + 1; column < n - 1; ++column) {
            at(row, m) -= at(row, column) * at(column, m);
        }
    }
}

} // namespace velmora
} // namespace ofx
