#pragma once
// A chain of points, open or closed, with a polygon test and line drawing.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

/// A list of vertices joined by straight segments; when closed, the last
/// vertex joins the first.
///
/// Plain value type. Outlines of surfaces and texture areas are kept in it
/// (hit tests with `inside`, highlights with `draw`). Everything but `draw`
/// works without a GL context.
class ofPolyline {
public:
    /// An empty, open polyline.
    ofPolyline() = default;
    /// An open polyline through `vertices`.
    explicit ofPolyline(const std::vector<glm::vec3>& vertices);

    /// Appends the vertex (x, y, z).
    void addVertex(float x, float y, float z = 0.0f);
    /// Appends `vertex`.
    void addVertex(const glm::vec3& vertex);
    /// Appends (vertex.x, vertex.y, 0).
    void addVertex(const glm::vec2& vertex);
    /// Appends every vertex of `vertices` in order.
    void addVertices(const std::vector<glm::vec3>& vertices);
    /// Makes room for `count` vertices in all, so that adding them allocates
    /// at most once.
    void reserve(std::size_t count) { vertices.reserve(count); }

    /// Marks the polyline closed: the last vertex joins the first.
    void close() { closed = true; }
    /// Marks the polyline closed or open.
    void setClosed(bool isClosed) { closed = isClosed; }
    /// Whether the last vertex joins the first.
    bool isClosed() const { return closed; }

    /// Removes every vertex and opens the polyline.
    void clear();
    /// Number of vertices.
    std::size_t size() const { return vertices.size(); }
    /// The vertices, in order; the non-const form lets callers move them.
    std::vector<glm::vec3>& getVertices() { return vertices; }
    const std::vector<glm::vec3>& getVertices() const { return vertices; }
    /// Vertex `index`; no bounds check (0 <= index < size()).
    glm::vec3& operator[](std::size_t index) { return vertices[index]; }
    const glm::vec3& operator[](std::size_t index) const { return vertices[index]; }

    /// Adds `offset` to every vertex.
    void translate(const glm::vec3& offset);

    /// Sum of the segment lengths (in 3D), with the closing segment when the
    /// polyline is closed. 0 for fewer than two vertices.
    float getPerimeter() const;

    /// Whether (x, y) lies inside the polygon the vertices outline, by the
    /// even-odd rule, looking at x and y only. The polygon is taken as closed
    /// whether or not the polyline is; fewer than three vertices enclose
    /// nothing. Self-intersecting outlines work: where two loops overlap the
    /// area counts as outside.
    ///
    /// Boundary points follow the crossing test: an edge counts when its y
    /// range holds y (the end with the smaller y included, the other excluded)
    /// and x lies strictly left of the edge. For an axis-aligned rectangle the edges at the
    /// smaller x and smaller y (and the corner where they meet) are therefore
    /// inside, those at the larger x or larger y outside, like pixel coverage.
    bool inside(float x, float y) const;
    /// The same for (point.x, point.y); z is ignored.
    bool inside(const glm::vec3& point) const;
    /// The same with the polyline given, for callers that hold one by value.
    static bool inside(float x, float y, const ofPolyline& polyline) { return polyline.inside(x, y); }

    /// Draws the segments as lines in the current colour and line width (a
    /// closed polyline as a loop); the fill setting does not apply. Needs a GL
    /// context; leaves GL state as found.
    void draw() const;

private:
    std::vector<glm::vec3> vertices;
    bool closed = false;
};
