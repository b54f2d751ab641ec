#pragma once
// An axis-aligned rectangle in 2D.

#include <glm/vec3.hpp>

/// An axis-aligned rectangle: a position (x, y) and a size (width, height).
///
/// Plain value type; the four fields are public. In window coordinates (y
/// down) (x, y) is the top-left corner when width and height are positive. A
/// negative width or height is allowed and means the rectangle extends to the
/// left or upwards from (x, y); the min/max getters and `inside` handle it.
/// Needs no GL context.
class ofRectangle {
public:
    /// The empty rectangle at the origin: (0, 0, 0, 0).
    ofRectangle() = default;
    /// A rectangle with its (x, y) corner and size.
    ofRectangle(float x, float y, float width, float height);
    /// A rectangle with its (x, y) corner at `position` (z is ignored) and size.
    ofRectangle(const glm::vec3& position, float width, float height);
    /// The rectangle spanned by two opposite corners in any order: x, y are the
    /// smaller coordinates, width and height are never negative.
    ofRectangle(const glm::vec3& corner0, const glm::vec3& corner1);

    /// Sets the corner and the size.
    void set(float x, float y, float width, float height);
    /// Sets the corner (z ignored) and the size.
    void set(const glm::vec3& position, float width, float height);
    /// Sets the rectangle spanned by two opposite corners (see the constructor).
    void set(const glm::vec3& corner0, const glm::vec3& corner1);
    /// Sets the size and places the rectangle so that its centre is (centerX, centerY).
    void setFromCenter(float centerX, float centerY, float width, float height);
    /// Sets the size and centres the rectangle on `center` (z ignored).
    void setFromCenter(const glm::vec3& center, float width, float height);

    void setX(float newX) { x = newX; }
    void setY(float newY) { y = newY; }
    void setWidth(float newWidth) { width = newWidth; }
    void setHeight(float newHeight) { height = newHeight; }
    /// Moves the rectangle so that (x, y) becomes the given point; the size stays.
    void setPosition(float newX, float newY);
    /// Moves the rectangle so that (x, y) becomes `position` (z ignored).
    void setPosition(const glm::vec3& position);
    /// Makes width and height non-negative without changing the covered area.
    void standardize();

    float getX() const { return x; }
    float getY() const { return y; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    /// (x, y, 0).
    glm::vec3 getPosition() const { return glm::vec3(x, y, 0.0f); }
    /// (x + width / 2, y + height / 2, 0).
    glm::vec3 getCenter() const;

    /// The smaller and larger x of the two vertical edges.
    float getMinX() const;
    float getMaxX() const;
    /// The smaller and larger y of the two horizontal edges.
    float getMinY() const;
    float getMaxY() const;
    /// getMinX, getMaxX, getMinY (the top in window coordinates), getMaxY.
    float getLeft() const { return getMinX(); }
    float getRight() const { return getMaxX(); }
    float getTop() const { return getMinY(); }
    float getBottom() const { return getMaxY(); }

    /// Whether (px, py) lies strictly inside: a point on an edge or a corner is
    /// outside, and so is every point of a rectangle of zero width or height.
    bool inside(float px, float py) const;
    /// The same for (point.x, point.y); z is ignored.
    bool inside(const glm::vec3& point) const;

    /// Exact comparison of all four fields.
    bool operator==(const ofRectangle& other) const;
    bool operator!=(const ofRectangle& other) const { return !(*this == other); }

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
