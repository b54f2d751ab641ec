// The homography solver against references computed here in double precision
// by a different method: the closed-form mapping of the unit square onto a
// quadrilateral, composed with the scaling of the source rectangle onto the
// unit square.
#include <cfenv>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "geometry/HomographyHelper.h"

using ofx::velmora::HomographyHelper;

namespace {

// Rows of a 3x3 plane homography: (x, y, 1) maps to (h[0] x + h[1] y + h[2],
// h[3] x + h[4] y + h[5], h[6] x + h[7] y + 1).
struct Plane {
    double h[8];
};

// Maps the rectangle (0, 0)..(width, height), corners in the order top-left,
// top-right, bottom-right, bottom-left, onto the quad q (same order).
Plane rectangleToQuad(double width, double height, const double q[4][2]) {
    const double x0 = q[0][0], y0 = q[0][1];
    const double x1 = q[1][0], y1 = q[1][1];
    const double x2 = q[2][0], y2 = q[2][1];
    const double x3 = q[3][0], y3 = q[3][1];
    const double sx = x0 - x1 + x2 - x3;
    const double sy = y0 - y1 + y2 - y3;
    double g = 0.0, h = 0.0;
    if (sx != 0.0 || sy != 0.0) {
        const double dx1 = x1 - x2, dx2 = x3 - x2;
        const double dy1 = y1 - y2, dy2 = y3 - y2;
        const double det = dx1 * dy2 - dx2 * dy1;
        g = (sx * dy2 - dx2 * sy) / det;
        h = (dx1 * sy - sx * dy1) / det;
    }
    // Unit square onto the quad, then the columns of u and v scaled by the
    // rectangle's size.
    const double a = x1 - x0 + g * x1, b = x3 - x0 + h * x3, c = x0;
    const double d = y1 - y0 + g * y1, e = y3 - y0 + h * y3, f = y0;
    return Plane{{a / width, b / height, c, d / width, e / height, f, g / width, h / height}};
}

void project(const float m[16], float x, float y, float& outX, float& outY) {
    // Column-major: element (row, column) at column * 4 + row; z = 0, w = 1.
    const float px = m[0] * x + m[4] * y + m[12];
    const float py = m[1] * x + m[5] * y + m[13];
    const float pw = m[3] * x + m[7] * y + m[15];
    outX = px / pw;
    outY = py / pw;
}

void projectReference(const Plane& p, double x, double y, double& outX, double& outY) {
    const double w = p.h[6] * x + p.h[7] * y + 1.0;
    outX = (p.h[0] * x + p.h[1] * y + p.h[2]) / w;
    outY = (p.h[3] * x + p.h[4] * y + p.h[5]) / w;
}

// The planar matrix never touches z: third row and third column zero,
// element 10 included, and the last element 1.
void expectPlanarLayout(const float m[16]) {
    const int zeros[] = {2, 6, 8, 9, 10, 11, 14};
    for (int index : zeros) {
        SCOPED_TRACE(index);
        EXPECT_EQ(m[index], 0.0f);
    }
    EXPECT_EQ(m[15], 1.0f);
}

float rectangle200x100[4][2] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};

} // namespace

TEST(HomographyHelper, SameSourceAndDestinationGiveThePlanarIdentity) {
    float dst[4][2];
    std::memcpy(dst, rectangle200x100, sizeof dst);
    float m[16];
    HomographyHelper::findHomography(rectangle200x100, dst, m);
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    // Every elimination step here divides and subtracts exactly representable
    // values, so the result is exact.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i], expected[i]);
    }
}

TEST(HomographyHelper, ScalingPutsFactorsOnTheDiagonal) {
    float src[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float dst[4][2] = {{0, 0}, {2, 0}, {2, 3}, {0, 3}};
    float m[16];
    HomographyHelper::findHomography(src, dst, m);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const float expected = i == 0 ? 2.0f : i == 5 ? 3.0f : i == 15 ? 1.0f : 0.0f;
        EXPECT_NEAR(m[i], expected, 1e-6f);
    }
}

TEST(HomographyHelper, TranslationLandsInTheLastColumn) {
    struct Row {
        const char* name;
        float tx, ty;
    };
    const Row rows[] = {
        {"right and up", 37.5f, -12.25f},
        {"left and down", -250.0f, 400.0f},
        {"fractional", 0.125f, 3.3f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        float dst[4][2];
        double quad[4][2];
        for (int k = 0; k < 4; ++k) {
            dst[k][0] = rectangle200x100[k][0] + row.tx;
            dst[k][1] = rectangle200x100[k][1] + row.ty;
            quad[k][0] = dst[k][0];
            quad[k][1] = dst[k][1];
        }
        float m[16];
        HomographyHelper::findHomography(rectangle200x100, dst, m);
        const Plane ref = rectangleToQuad(200.0, 100.0, quad);

        // Translation only: the reference is the identity plus (tx, ty).
        EXPECT_NEAR(ref.h[2], row.tx, 1e-4);
        EXPECT_NEAR(ref.h[5], row.ty, 1e-4);
        // Tolerance: 1e-4 absolute on the linear part and the perspective
        // terms, 1e-3 on the offsets (a few float ulps of values up to 400).
        const int linear[] = {0, 1, 4, 5, 3, 7};
        const double expectLinear[] = {ref.h[0], ref.h[3], ref.h[1], ref.h[4], ref.h[6], ref.h[7]};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(linear[i]);
            EXPECT_NEAR(m[linear[i]], expectLinear[i], 1e-4);
        }
        EXPECT_NEAR(m[12], row.tx, 1e-3);
        EXPECT_NEAR(m[13], row.ty, 1e-3);
        expectPlanarLayout(m);
    }
}

TEST(HomographyHelper, GeneralQuadMatchesClosedFormReference) {
    float dst[4][2] = {{10, 20}, {300, 40}, {250, 300}, {30, 200}};
    double quad[4][2];
    for (int k = 0; k < 4; ++k) {
        quad[k][0] = dst[k][0];
        quad[k][1] = dst[k][1];
    }
    float m[16];
    HomographyHelper::findHomography(rectangle200x100, dst, m);
    const Plane ref = rectangleToQuad(200.0, 100.0, quad);
    expectPlanarLayout(m);

    // Each element within 1e-5 relative of its magnitude (plus 1e-8 absolute
    // for the small perspective terms); measured errors are below 1e-7 relative.
    const int index[8] = {0, 4, 12, 1, 5, 13, 3, 7};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(m[index[i]], ref.h[i], 1e-5 * std::fabs(ref.h[i]) + 1e-8);
    }

    // Corners land on their destinations and interior points follow the
    // reference mapping within 0.001 pixel.
    const float probes[][2] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {100, 50}, {37, 81}, {199, 1}};
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << "(" << p[0] << ", " << p[1] << ")");
        float x, y;
        double rx, ry;
        project(m, p[0], p[1], x, y);
        projectReference(ref, p[0], p[1], rx, ry);
        EXPECT_NEAR(x, rx, 0.001);
        EXPECT_NEAR(y, ry, 0.001);
    }
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        float x, y;
        project(m, rectangle200x100[k][0], rectangle200x100[k][1], x, y);
        EXPECT_NEAR(x, dst[k][0], 0.001);
        EXPECT_NEAR(y, dst[k][1], 0.001);
    }
}

TEST(HomographyHelper, OverwritesEveryOutputElement) {
    float src[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float dst[4][2] = {{0, 0}, {2, 0}, {2, 3}, {0, 3}};
    float m[16];
    for (float& v : m) v = std::nanf("");
    HomographyHelper::findHomography(src, dst, m);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(std::isnan(m[i]));
    }
}

TEST(HomographyHelper, EliminationPicksTheUppermostOfEqualPivots) {
    // Column 0 holds 1, 2, -2: rows 1 and 2 tie in magnitude below row 0, and
    // row 1 must become the pivot row. Row 0 keeps the normalised pivot row
    // above the diagonal (2 4 2 / 2 = 1 2 1); had row 2 won it would read
    // 1 -1 -3.
    float system[3 * 4] = {
        1, 0, 0, 1,
        2, 4, 2, 14,
        -2, 2, 6, 10,
    };
    HomographyHelper::gaussian_elimination(system, 4);
    EXPECT_EQ(system[0], 1.0f);
    EXPECT_EQ(system[1], 2.0f);
    EXPECT_EQ(system[2], 1.0f);
    // The solution x = 1, y = 2.4, z = 1.2 in the last column, within float
    // rounding of the thirds met on the way.
    EXPECT_NEAR(system[3], 1.0f, 1e-5f);
    EXPECT_NEAR(system[7], 2.4f, 1e-5f);
    EXPECT_NEAR(system[11], 1.2f, 1e-5f);
    // The last row is normalised and left with its value.
    EXPECT_EQ(system[10], 1.0f);
}

TEST(HomographyHelper, EliminationSkipsAColumnWithoutPivot) {
    // Column 1 is all zero: it is skipped without dividing by zero and the
    // rows below pivot on the next columns instead, the right-hand side
    // included.
    float system[3 * 4] = {
        2, 0, 4, 8,
        1, 0, 3, 5,
        4, 0, 2, 6,
    };
    std::feclearexcept(FE_ALL_EXCEPT);
    HomographyHelper::gaussian_elimination(system, 4);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
    // Worked by hand: pivots 4 (row 2 swapped up), none in column 1, 3 (row 2
    // swapped up again) in column 2, -2/3 in column 3; then back substitution.
    const float expected[12] = {
        1, 0, 0.5f, 1,
        0, 0, 1, 2.0f / 3.0f,
        0, 0, 0, 1,
    };
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(system[i], expected[i], 1e-6f);
    }
}

TEST(HomographyHelper, CoincidentSourcePointsNeverDivideByZero) {
    float src[4][2] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    float dst[4][2] = {{10, 20}, {300, 40}, {250, 300}, {30, 200}};
    float m[16];
    for (float& v : m) v = std::nanf("");
    std::feclearexcept(FE_ALL_EXCEPT);
    HomographyHelper::findHomography(src, dst, m);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO)) << "a missing pivot was divided by";
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::isfinite(m[i]));
    }
    expectPlanarLayout(m);
}

TEST(HomographyHelper, ZeroHeightSourceRectangleNeverDividesByZero) {
    float src[4][2] = {{0, 0}, {200, 0}, {200, 0}, {0, 0}};
    float dst[4][2] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
    float m[16];
    std::feclearexcept(FE_ALL_EXCEPT);
    HomographyHelper::findHomography(src, dst, m);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO)) << "a missing pivot was divided by";
    expectPlanarLayout(m);
}

TEST(HomographyHelper, AnySourceQuadMapsOntoItsDestination) {
    // The defining property, for sources that are not the origin-based
    // rectangle: an offset rectangle (a bounding box away from the origin) and
    // a general quadrilateral. Tolerance 0.001 pixel.
    struct Row {
        const char* name;
        float src[4][2];
        float dst[4][2];
    };
    Row rows[] = {
        {"offset rectangle", {{50, 30}, {250, 30}, {250, 130}, {50, 130}}, {{0, 0}, {1024, 0}, {1024, 768}, {0, 768}}},
        {"general onto general", {{12, 7}, {180, 22}, {160, 140}, {3, 95}}, {{400, 300}, {700, 250}, {820, 600}, {380, 520}}},
        {"mirrored", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{100, 0}, {0, 0}, {0, 100}, {100, 100}}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        float m[16];
        HomographyHelper::findHomography(row.src, row.dst, m);
        expectPlanarLayout(m);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            float x, y;
            project(m, row.src[k][0], row.src[k][1], x, y);
            EXPECT_NEAR(x, row.dst[k][0], 0.001);
            EXPECT_NEAR(y, row.dst[k][1], 0.001);
        }
    }
}
