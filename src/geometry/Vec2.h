#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace ofx {
namespace velmora {

/// A point of two floats: a texture coordinate (0 to 1 across the texture) or a
/// window position in pixels.
///
/// Plain single-precision arithmetic on each component; nothing is clamped or
/// checked (a division by zero gives the IEEE result). Freely copied by value;
/// no operation allocates except the list conversions.
class Vec2 {
public:
    float x;
    float y;

    /// (0, 0).
    Vec2();
    /// The given components.
    Vec2(float x, float y);
    /// Copies x and y of a glm vector. Not explicit: it is the bridge from the
    /// platform's vectors and is meant to convert implicitly.
    Vec2(const glm::vec2& v);
    Vec2(const Vec2& other) = default;

    /// A glm vector with the same components.
    glm::vec2 toOf() const;
    /// Converts a whole list, element by element, in the same order.
    static std::vector<glm::vec2> toOf(const std::vector<Vec2>& v);
    /// Converts a whole list of glm vectors, element by element, in the same order.
    static std::vector<Vec2> fromOf(const std::vector<glm::vec2>& v);

    /// Euclidean distance to `other`.
    float distance(const Vec2& other) const;

    /// Copies both components. Returns nothing, so assignments do not chain.
    void operator=(const Vec2& other);
    /// Adds `other` componentwise in place. Returns nothing.
    void operator+=(const Vec2& other);
    /// Componentwise sum.
    Vec2 operator+(const Vec2& other) const;
    /// (-x, -y).
    Vec2 operator-() const;
    /// Componentwise difference, this minus `other`.
    Vec2 operator-(const Vec2& other) const;
    /// Componentwise product.
    Vec2 operator*(const Vec2& other) const;
    /// Componentwise quotient, this divided by `other`.
    Vec2 operator/(const Vec2& other) const;
    /// Exact comparison of both components, no tolerance (a NaN component is
    /// never equal).
    bool operator==(const Vec2& other) const;
    /// True when at least one component differs.
    bool operator!=(const Vec2& other) const;
};

} // namespace velmora
} // namespace ofx
