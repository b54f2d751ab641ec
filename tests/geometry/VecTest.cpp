// Value semantics of the two point types: defaults, exact comparison, the
// glm bridge and IEEE division.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/Vec2.h"
#include "geometry/Vec3.h"

using ofx::velmora::Vec2;
using ofx::velmora::Vec3;

namespace {

void expectSame(const Vec2& actual, float x, float y) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
}

void expectSame(const Vec3& actual, float x, float y, float z) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

} // namespace

TEST(Vec2, DefaultIsOrigin) {
    // Written without braces or arguments on purpose to keep: the zeros must come from the type
    // itself, whereas value-initialisation with {} could zero a plain struct as well.
    Vec2 v;
    expectSame(v, 0.0f, 0.0f);
}

TEST(Vec3, DefaultIsOrigin) {
    Vec3 v;
    expectSame(v, 0.0f, 0.0f, 0.0f);
}

TEST(Vec2, OneDifferingComponentMakesThemUnequal) {
    struct Row {
        const char* name;
        Vec2 a, b;
        bool equal;
    };
    // The (1, 2) against (2, 1) row holds the same numbers in swapped places, so a comparison that
    // ignored order would fail it. The signed zero row rules out comparing raw bytes, since 0.0f
    // and -0.0f differ in their bits but are equal as floats.
    const Row rows[] = {
        {"same", Vec2(1, 2), Vec2(1, 2), true},
        {"y differs", Vec2(1, 2), Vec2(1, 3), false},
        {"x differs", Vec2(0, 2), Vec2(1, 2), false},
        {"both differ", Vec2(1, 2), Vec2(2, 1), false},
        {"zero and negative zero", Vec2(0.0f, 0.0f), Vec2(-0.0f, -0.0f), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.a == row.b, row.equal);
        // Checked separately from == because the two operators could disagree, for instance if !=
        // required both components to differ.
        EXPECT_EQ(row.a != row.b, !row.equal);
    }
}

TEST(Vec3, OneDifferingComponentMakesThemUnequal) {
    struct Row {
        const char* name;
        Vec3 a, b;
        bool equal;
    };
    // Each unequal row changes exactly one component, so leaving any single one out of the
    // comparison makes a row fail.
    const Row rows[] = {
        {"same", Vec3(1, 2, 3), Vec3(1, 2, 3), true},
        {"z differs", Vec3(1, 2, 3), Vec3(1, 2, 4), false},
        {"y differs", Vec3(1, 2, 3), Vec3(1, 5, 3), false},
        {"x differs", Vec3(7, 2, 3), Vec3(1, 2, 3), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.a == row.b, row.equal);
        EXPECT_EQ(row.a != row.b, !row.equal);
    }
}

TEST(Vec2, EqualityIsExactFloatComparison) {
    // volatile forces both values to be read at run time, so the addition is not folded at compile
    // time. Storing the sum in a float then fixes the value that both the plain and the vector
    // comparison see.
    volatile float tenth = 0.1f;
    volatile float fifth = 0.2f;
    const float sum = tenth + fifth;
    const bool floatsEqual = (sum == 0.3f);
    // Whatever the float sum is, the comparison follows it with no tolerance.
    EXPECT_EQ(Vec2(sum, 1.0f) == Vec2(0.3f, 1.0f), floatsEqual);
    EXPECT_EQ(Vec3(1.0f, sum, 1.0f) == Vec3(1.0f, 0.3f, 1.0f), floatsEqual);
    // The neighbouring float is never equal.
    const float next = std::nextafter(0.3f, 1.0f);
    EXPECT_TRUE(Vec2(next, 0.0f) != Vec2(0.3f, 0.0f));
    EXPECT_TRUE(Vec3(0.0f, 0.0f, next) != Vec3(0.0f, 0.0f, 0.3f));
}

TEST(Vec2, NaNComponentIsNeverEqual) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Vec2 a(nan, 1.0f);
    Vec2 copy = a;
    EXPECT_FALSE(a == copy);
    EXPECT_TRUE(a != copy);
    Vec3 b(1.0f, 2.0f, nan);
    // Comparing an object with itself must still give false, which rules out a shortcut that
    // returns true for equal addresses.
    EXPECT_FALSE(b == b);
    EXPECT_TRUE(b != b);
}

TEST(Vec2, DistanceIsEuclidean) {
    EXPECT_FLOAT_EQ(Vec2(0, 0).distance(Vec2(3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(Vec2(3, 4).distance(Vec2(0, 0)), 5.0f);
    EXPECT_FLOAT_EQ(Vec2(-1, -1).distance(Vec2(-1, -1)), 0.0f);
    // The differences are 12 and 5, so the result is sqrt(144 + 25) = 13.
    EXPECT_FLOAT_EQ(Vec2(10, 20).distance(Vec2(-2, 15)), 13.0f);
}

TEST(Vec2, ArithmeticIsComponentwiseWithThisOnTheLeft) {
    const Vec2 a(6, 8);
    const Vec2 b(2, -4);
    expectSame(a + b, 8, 4);
    // Subtraction and division show the operand order: b - a would give (-4, -12) instead of (4,
    // 12).
    expectSame(a - b, 4, 12);
    expectSame(a * b, 12, -32);
    expectSame(a / b, 3, -2);
    expectSame(-a, -6, -8);

    Vec2 c(1, 1);
    c += b;
    expectSame(c, 3, -3);
    c = a;
    expectSame(c, 6, 8);
}

TEST(Vec3, ArithmeticIsComponentwiseWithThisOnTheLeft) {
    const Vec3 a(6, 8, 10);
    const Vec3 b(2, -4, 5);
    expectSame(a + b, 8, 4, 15);
    expectSame(a - b, 4, 12, 5);
    expectSame(a * b, 12, -32, 50);
    expectSame(a / b, 3, -2, 2);
    expectSame(a * 0.5f, 3, 4, 5);
    expectSame(a / 4.0f, 1.5f, 2, 2.5f);
    expectSame(-a, -6, -8, -10);

    // One running value passes through each compound operator, so a wrong step also upsets the
    // checks after it. The numbers stay exactly representable, which is what allows exact
    // comparison.
    Vec3 c(1, 1, 1);
    c += b;
    expectSame(c, 3, -3, 6);
    c *= Vec3(2, 3, -1);
    expectSame(c, 6, -9, -6);
    c *= 2.0f;
    expectSame(c, 12, -18, -12);
    c /= Vec3(4, -6, 3);
    expectSame(c, 3, 3, -4);
    c /= 2.0f;
    expectSame(c, 1.5f, 1.5f, -2);
    c = a;
    expectSame(c, 6, 8, 10);
}

TEST(Vec3, ScaleAboutAPointRoundTrips) {
    // The surfaces scale about their centre with subtraction, *= and addition,
    // and undo it with / (float).
    const Vec3 centre(100, 50, 0);
    Vec3 p(140, 20, 0);
    // The offset (40, -30, 0) doubles to (80, -60, 0), giving (180, -10, 0) around the centre;
    // halving it returns to (140, 20, 0) with no rounding.
    Vec3 offset = p - centre;
    offset *= 2.0f;
    const Vec3 scaled = centre + offset;
    expectSame(scaled, 180, -10, 0);
    const Vec3 back = centre + (scaled - centre) / 2.0f;
    EXPECT_TRUE(back == p);
}

TEST(Vec2, DivisionByZeroGivesIeeeResults) {
    const Vec2 q = Vec2(1, 0) / Vec2(0, 0);
    // isinf accepts either sign, so the sign is tested separately.
    EXPECT_TRUE(std::isinf(q.x) && q.x > 0);
    EXPECT_TRUE(std::isnan(q.y));
}

TEST(Vec3, DivisionByZeroGivesIeeeResults) {
    const Vec3 q = Vec3(1, -2, 0) / 0.0f;
    EXPECT_TRUE(std::isinf(q.x) && q.x > 0);
    EXPECT_TRUE(std::isinf(q.y) && q.y < 0);
    EXPECT_TRUE(std::isnan(q.z));

    Vec3 r(3, 0, -1);
    // Divides by a vector, while the block below takes the float overload.
    r /= Vec3(0, 0, 0);
    EXPECT_TRUE(std::isinf(r.x) && r.x > 0);
    EXPECT_TRUE(std::isnan(r.y));
    EXPECT_TRUE(std::isinf(r.z) && r.z < 0);

    Vec3 s(5, 0, 1);
    s /= 0.0f;
    EXPECT_TRUE(std::isinf(s.x));
    EXPECT_TRUE(std::isnan(s.y));
}

TEST(Vec2, GlmConversionsKeepComponentsAndOrder) {
    std::vector<Vec2> none;
    EXPECT_TRUE(Vec2::toOf(none).empty());
    std::vector<glm::vec2> noneOf;
    EXPECT_TRUE(Vec2::fromOf(noneOf).empty());

    std::vector<Vec2> points = {Vec2(1, 2), Vec2(-3, 4.5f), Vec2(0, -0.25f), Vec2(1e6f, 7)};
    const std::vector<glm::vec2> asGlm = Vec2::toOf(points);
    // Fatal, because the loop indexes both vectors and a shorter result would be read past its
    // end.
    ASSERT_EQ(asGlm.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asGlm[i].x, points[i].x);
        EXPECT_EQ(asGlm[i].y, points[i].y);
    }
    const std::vector<Vec2> back = Vec2::fromOf(asGlm);
    ASSERT_EQ(back.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(back[i] == points[i]);
    }

    glm::vec2 g(8, -9);
    const Vec2 fromGlm(g);
    expectSame(fromGlm, 8, -9);
    const glm::vec2 single = fromGlm.toOf();
    EXPECT_EQ(single.x, 8.0f);
    EXPECT_EQ(single.y, -9.0f);
}

TEST(Vec3, GlmConversionsKeepComponentsAndOrder) {
    std::vector<Vec3> none;
    EXPECT_TRUE(Vec3::toOf(none).empty());
    std::vector<glm::vec3> noneOf;
    EXPECT_TRUE(Vec3::fromOf(noneOf).empty());

    std::vector<Vec3> points = {Vec3(1, 2, 3), Vec3(-3, 4.5f, 0), Vec3(0, -0.25f, -7), Vec3(1e6f, 7, 8)};
    const std::vector<glm::vec3> asGlm = Vec3::toOf(points);
    ASSERT_EQ(asGlm.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asGlm[i].x, points[i].x);
        EXPECT_EQ(asGlm[i].y, points[i].y);
        EXPECT_EQ(asGlm[i].z, points[i].z);
    }
    const std::vector<Vec3> back = Vec3::fromOf(asGlm);
    ASSERT_EQ(back.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(back[i] == points[i]);
    }

    glm::vec3 g(8, -9, 10);
    const Vec3 fromGlm(g);
    expectSame(fromGlm, 8, -9, 10);
    const glm::vec3 single = fromGlm.toOf();
    EXPECT_EQ(single.x, 8.0f);
    EXPECT_EQ(single.y, -9.0f);
    EXPECT_EQ(single.z, 10.0f);
}
