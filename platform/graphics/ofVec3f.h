#pragma once
// Three-component float vector of the platform: the glm type itself.

#include <glm/vec3.hpp>

/// A point or direction of three floats (x, y, z); glm's arithmetic applies.
/// Beware: `length()` is glm's component count (3), not the Euclidean length;
/// use glm::length for that.
using ofVec3f = glm::vec3;
