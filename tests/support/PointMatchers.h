#pragma once
// Comparisons of 2D points (texture coordinates, joint positions) that say
// what they found. Header-only.

#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/Vec2.h"

namespace velmora_test {

/// Whether `actual` is exactly (x, y).
inline ::testing::AssertionResult isAt(const ofx::velmora::Vec2& actual, float x, float y) {
    if (actual.x == x && actual.y == y) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << "), expected (" << x << ", " << y
                                         << ")";
}

/// Whether `actual` is within `within` of `expected` in x and in y.
inline ::testing::AssertionResult near(const ofx::velmora::Vec2& actual, const ofx::velmora::Vec2& expected,
                                       float within = 1e-4f) {
    if (std::fabs(actual.x - expected.x) <= within && std::fabs(actual.y - expected.y) <= within) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x
                                         << ", " << expected.y << ")";
}

/// Whether the lists have the same length and each point is near its partner.
inline ::testing::AssertionResult near(const std::vector<ofx::velmora::Vec2>& actual,
                                       const std::vector<ofx::velmora::Vec2>& expected, float within = 1e-4f) {
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " points, expected " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ::testing::AssertionResult one = near(actual[i], expected[i], within);
        if (!one) return one << " at " << i;
    }
    return ::testing::AssertionSuccess();
}

} // namespace velmora_test
