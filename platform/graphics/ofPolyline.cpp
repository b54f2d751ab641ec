#include "ofPolyline.h"

#include <glm/geometric.hpp>

#include "ofDrawBatch.h"
#include "ofGL.h"

ofPolyline::ofPolyline(const std::vector<glm::vec3>& vertices) : vertices(vertices) {}

void ofPolyline::addVertex(float x, float y, float z) { vertices.emplace_back(x, y, z); }

void ofPolyline::addVertex(const glm::vec3& vertex) { vertices.push_back(vertex); }

void ofPolyline::addVertex(const glm::vec2& vertex) { vertices.emplace_back(vertex.x, vertex.y, 0.0f); }

void ofPolyline::addVertices(const std::vector<glm::vec3>& more) {
    vertices.insert(vertices.end(), more.begin(), more.end());
}

void ofPolyline::clear() {
    vertices.clear();
    closed = false;
}

void ofPolyline::translate(const glm::vec3& offset) {
    for (glm::vec3& vertex : vertices) vertex += offset;
}

float ofPolyline::getPerimeter() const {
    if (vertices.size() < 2) return 0.0f;
    float length = 0.0f;
    for (std::size_t i = 1; i < vertices.size(); ++i) length += glm::distance(vertices[i - 1], vertices[i]);
    if (closed) length += glm::distance(vertices.back(), vertices.front());
    return length;
}

bool ofPolyline::inside(float x, float y) const {
    const std::size_t count = vertices.size();
    if (count < 3) return false;
    // Count the edges a ray from (x, y) towards +x crosses. The half-open y
    // test makes a ray through a vertex count exactly one of the two edges
    // meeting there, so vertices are not counted twice.
    bool in = false;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const glm::vec3& a = vertices[i];
        const glm::vec3& b = vertices[j];
        if ((a.y > y) != (b.y > y)) {
            const float crossingX = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x < crossingX) in = !in;
        }
    }
    return in;
}

bool ofPolyline::inside(const glm::vec3& point) const { return inside(point.x, point.y); }

void ofPolyline::draw() const {
    if (vertices.size() < 2) return;
    ofDrawBatch::settle();
    // Immediate mode needs no buffers and changes no state beyond the draw;
    // outlines have a handful of vertices.
    glBegin(closed ? GL_LINE_LOOP : GL_LINE_STRIP);
    for (const glm::vec3& vertex : vertices) glVertex3f(vertex.x, vertex.y, vertex.z);
    glEnd();
}
