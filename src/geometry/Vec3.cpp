/*
 * Implements three-float arithmetic component by component, with glm conversions for single values
 * and lists. The in-place operators change this vector and return nothing, while the binary ones
 * leave both operands alone and return a new value.
 */
#include "Vec3.h"

namespace ofx {
namespace velmora {

Vec3::Vec3() : x(0.0f), y(0.0f), z(0.0f) {}

Vec3::Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

Vec3::Vec3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}

glm::vec3 Vec3::toOf() const { return glm::vec3(x, y, z); }

std::vector<glm::vec3> Vec3::toOf(const std::vector<Vec3>& v) {
    std::vector<glm::vec3> out;
    out.reserve(v.size());
    for (const Vec3& p : v) out.push_back(p.toOf());
    return out;
}

// The result is a separate list of the same length and order; an empty input gives an empty list.
std::vector<Vec3> Vec3::fromOf(const std::vector<glm::vec3>& v) {
    std::vector<Vec3> out;
    out.reserve(v.size());
    for (const glm::vec3& p : v) out.push_back(Vec3(p));
    return out;
}

void Vec3::operator=(const Vec3& other) {
    x = other.x;
    y = other.y;
    z = other.z;
}

void Vec3::operator+=(const Vec3& other) {
    x += other.x;
    y += other.y;
    z += other.z;
}

// Each line touches one component only, so passing the vector itself works and squares it: (1, 2,
// 3) becomes (1, 4, 9).
void Vec3::operator*=(const Vec3& other) {
    x *= other.x;
    y *= other.y;
    z *= other.z;
}

void Vec3::operator*=(float factor) {
    x *= factor;
    y *= factor;
    z *= factor;
}

void Vec3::operator/=(const Vec3& other) {
    x /= other.x;
    y /= other.y;
    z /= other.z;
}

// The divisor is a copy, so dividing a vector by its own x uses the old x throughout: (2, 4, 6)
// becomes (1, 2, 3).
void Vec3::operator/=(float divisor) {
    x /= divisor;
    y /= divisor;
    z /= divisor;
}

Vec3 Vec3::operator+(const Vec3& other) const { return Vec3(x + other.x, y + other.y, z + other.z); }

Vec3 Vec3::operator-() const { return Vec3(-x, -y, -z); }

// The order of operands matters: target minus current gives the offset that moves current onto
// target.
Vec3 Vec3::operator-(const Vec3& other) const { return Vec3(x - other.x, y - other.y, z - other.z); }

Vec3 Vec3::operator*(const Vec3& other) const { return Vec3(x * other.x, y * other.y, z * other.z); }

Vec3 Vec3::operator*(float factor) const { return Vec3(x * factor, y * factor, z * factor); }

Vec3 Vec3::operator/(const Vec3& other) const { return Vec3(x / other.x, y / other.y, z / other.z); }

Vec3 Vec3::operator/(float divisor) const { return Vec3(x / divisor, y / divisor, z / divisor); }

bool Vec3::operator==(const Vec3& other) const { return x == other.x && y == other.y && z == other.z; }

// Defined through equality so that the two can never disagree, NaN components included.
bool Vec3::operator!=(const Vec3& other) const { return !(*this == other); }

} // namespace velmora
} // namespace ofx
