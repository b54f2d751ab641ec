#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace ofx {
namespace velmora {

/// A point of two floats: a texture coordinate (0 to 1 across the texture) or a
/// window position in pixels.
///
/// Plain single-precision arithmetic on each component; nothing is clamped or
/// checked (a division by zero gives the IEEE result).
class Vec2 {
public:
    float x;
    float y;

    /// (0, 0).
    Vec2();
    /// The given components.
    Vec2(float x, float y);
    /// Copies x and y of a glm vector.
    Vec2(glm::vec2& v);
    Vec2(const Vec2& other) = default;

    /// A glm vector with the same components.
    glm::vec2 toOf();
    /// Converts a whole list, element by element, in the same order.
    static std::vector<glm::vec2> toOf(std::vector<Vec2>& v);
    /// Converts a whole list of glm vectors, element by element, in the same order.
    static std::vector<Vec2> fromOf(std::vector<glm::vec2>& v);

    /// Euclidean distance to `other`.
    float distance(const Vec2& other);

    void operator=(const Vec2& other);
    void operator+=(const Vec2& other);
    Vec2 operator+(const Vec2& other);
    Vec2 operator-();
    Vec2 operator-(const Vec2& other);
    Vec2 operator*(const Vec2& other);
    Vec2 operator/(const Vec2& other);
    /// Exact comparison of both components, no tolerance.
    bool operator==(const Vec2& other);
    /// True when at least one component differs.
    bool operator!=(const Vec2& other);
};

} // namespace velmora
} // namespace ofx
