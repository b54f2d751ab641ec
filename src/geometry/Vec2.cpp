/*
 * Implements two-float arithmetic component by component, with conversions to and from glm
 * vectors. The list conversions build on the single-value ones, and inequality builds on equality.
 */
#include "Vec2.h"

#include <glm/geometric.hpp>

namespace ofx {
namespace velmora {

Vec2::Vec2() : x(0.0f), y(0.0f) {}

Vec2::Vec2(float x, float y) : x(x), y(y) {}

Vec2::Vec2(const glm::vec2& v) : x(v.x), y(v.y) {}

glm::vec2 Vec2::toOf() const { return glm::vec2(x, y); }

std::vector<glm::vec2> Vec2::toOf(const std::vector<Vec2>& v) {
    std::vector<glm::vec2> out;
    // Reserving the full size up front means the loop never reallocates.
    out.reserve(v.size());
    for (const Vec2& p : v) out.push_back(p.toOf());
    return out;
}

std::vector<Vec2> Vec2::fromOf(const std::vector<glm::vec2>& v) {
    std::vector<Vec2> out;
    out.reserve(v.size());
    for (const glm::vec2& p : v) out.push_back(Vec2(p));
    return out;
}

// Delegates to glm, which takes the square root of the summed squares: (0, 0) to (3, 4) gives 5.
float Vec2::distance(const Vec2& other) const {
    return glm::distance(glm::vec2(x, y), glm::vec2(other.x, other.y));
}

void Vec2::operator=(const Vec2& other) {
    x = other.x;
    y = other.y;
}

void Vec2::operator+=(const Vec2& other) {
    x += other.x;
    y += other.y;
}

Vec2 Vec2::operator+(const Vec2& other) const { return Vec2(x + other.x, y + other.y); }

// Negating a zero component gives -0.0, which still compares equal to 0.0.
Vec2 Vec2::operator-() const { return Vec2(-x, -y); }

Vec2 Vec2::operator-(const Vec2& other) const { return Vec2(x - other.x, y - other.y); }

Vec2 Vec2::operator*(const Vec2& other) const { return Vec2(x * other.x, y * other.y); }

// Each component has its own divisor: (6, 8) / (2, 4) gives (3, 2).
Vec2 Vec2::operator/(const Vec2& other) const { return Vec2(x / other.x, y / other.y); }

bool Vec2::operator==(const Vec2& other) const { return x == other.x && y == other.y; }

// Being the negation of equality, this is true for a vector with a NaN component even when
// compared with itself.
bool Vec2::operator!=(const Vec2& other) const { return !(*this == other); }

} // namespace velmora
} // namespace ofx
