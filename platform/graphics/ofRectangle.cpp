/*
 * Builds, moves and queries an axis-aligned rectangle stored as one corner plus a signed size. The
 * constructor and setters taking two corners or a centre work out that corner and size and pass
 * them to the four-number `set`, while the others store values as given, negative sizes included.
 * Queries sort the edges themselves, so `standardize` need not be called first.
 */
#include "ofRectangle.h"

#include <algorithm>

ofRectangle::ofRectangle(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}

ofRectangle::ofRectangle(const glm::vec3& position, float width, float height)
    : x(position.x), y(position.y), width(width), height(height) {}

ofRectangle::ofRectangle(const glm::vec3& corner0, const glm::vec3& corner1) { set(corner0, corner1); }

void ofRectangle::set(float newX, float newY, float newWidth, float newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

void ofRectangle::set(const glm::vec3& position, float newWidth, float newHeight) {
    set(position.x, position.y, newWidth, newHeight);
}

// Corners (5, 1) and (2, 4) give x = 2, y = 1, width = 3, height = 3.
void ofRectangle::set(const glm::vec3& corner0, const glm::vec3& corner1) {
    const float left = std::min(corner0.x, corner1.x);
    const float top = std::min(corner0.y, corner1.y);
    set(left, top, std::max(corner0.x, corner1.x) - left, std::max(corner0.y, corner1.y) - top);
}

void ofRectangle::setFromCenter(float centerX, float centerY, float newWidth, float newHeight) {
    set(centerX - newWidth * 0.5f, centerY - newHeight * 0.5f, newWidth, newHeight);
}

void ofRectangle::setFromCenter(const glm::vec3& center, float newWidth, float newHeight) {
    setFromCenter(center.x, center.y, newWidth, newHeight);
}

void ofRectangle::setPosition(float newX, float newY) {
    x = newX;
    y = newY;
}

void ofRectangle::setPosition(const glm::vec3& position) { setPosition(position.x, position.y); }

void ofRectangle::standardize() {
    if (width < 0.0f) {
        // The corner must move before the sign flips: x = 10 with width -4 becomes x = 6 with
        // width 4, still covering 6 to 10.
        x += width;
        width = -width;
    }
    if (height < 0.0f) {
        y += height;
        height = -height;
    }
}

glm::vec3 ofRectangle::getCenter() const { return glm::vec3(x + width * 0.5f, y + height * 0.5f, 0.0f); }

float ofRectangle::getMinX() const { return std::min(x, x + width); }
float ofRectangle::getMaxX() const { return std::max(x, x + width); }
float ofRectangle::getMinY() const { return std::min(y, y + height); }
float ofRectangle::getMaxY() const { return std::max(y, y + height); }

bool ofRectangle::inside(float px, float py) const {
    return px > getMinX() && px < getMaxX() && py > getMinY() && py < getMaxY();
}

bool ofRectangle::inside(const glm::vec3& point) const { return inside(point.x, point.y); }

// Compares fields, not covered area: a rectangle with a negative size differs from its
// standardized form.
bool ofRectangle::operator==(const ofRectangle& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
}
