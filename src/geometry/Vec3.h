#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace ofx {
namespace velmora {

/// A point of three floats: a surface vertex in window pixels (origin top-left,
/// y down; z is carried along and is 0 for every vertex the system makes).
///
/// Plain single-precision arithmetic on each component; nothing is clamped or
/// checked (a division by zero gives the IEEE result: infinity, or NaN for a
/// zero component). Freely copied by value; no operation allocates except the
/// list conversions.
class Vec3 {
public:
    float x;
    float y;
    float z;

    /// (0, 0, 0).
    Vec3();
    /// The given components.
    Vec3(float x, float y, float z);
    /// Copies x, y and z of a glm vector. Not explicit: it is the bridge from
    /// the platform's vectors and is meant to convert implicitly.
    Vec3(const glm::vec3& v);
    Vec3(const Vec3& other) = default;

    /// A glm vector with the same components.
    glm::vec3 toOf() const;
    /// Converts a whole list, element by element, in the same order.
    static std::vector<glm::vec3> toOf(const std::vector<Vec3>& v);
    /// Converts a whole list of glm vectors, element by element, in the same order.
    static std::vector<Vec3> fromOf(const std::vector<glm::vec3>& v);

    /// Copies the three components. Returns nothing, so assignments do not chain.
    void operator=(const Vec3& other);
    /// Adds `other` componentwise in place.
    void operator+=(const Vec3& other);
    /// Multiplies componentwise by `other` in place.
    void operator*=(const Vec3& other);
    /// Multiplies every component by `factor` in place.
    void operator*=(float factor);
    /// Divides componentwise by `other` in place.
    void operator/=(const Vec3& other);
    /// Divides every component by `divisor` in place.
    void operator/=(float divisor);

    /// Componentwise sum.
    Vec3 operator+(const Vec3& other) const;
    /// (-x, -y, -z).
    Vec3 operator-() const;
    /// Componentwise difference, this minus `other`.
    Vec3 operator-(const Vec3& other) const;
    /// Componentwise product.
    Vec3 operator*(const Vec3& other) const;
    /// Every component times `factor`.
    Vec3 operator*(float factor) const;
    /// Componentwise quotient, this divided by `other`.
    Vec3 operator/(const Vec3& other) const;
    /// Every component divided by `divisor` (a real division, not a
    /// multiplication by the reciprocal, so results are exact where they can be).
    Vec3 operator/(float divisor) const;

    /// Exact comparison of all three components, no tolerance (a NaN component
    /// is never equal).
    bool operator==(const Vec3& other) const;
    /// True when at least one component differs.
    bool operator!=(const Vec3& other) const;
};

} // namespace velmora
} // namespace ofx
