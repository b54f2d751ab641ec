#pragma once
// Shared pieces of the surface tests: a fixture that starts every test from the
// same screen setup, a listener that counts a surface's (or a preset's) events,
// exact comparisons of geometry, and the pieces from tests/support they use: a
// stand-in for a loaded source, textures of known texels, pixel checks and
// captured log output.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "CaptureOutput.h"
#include "PixelProbe.h"
#include "TestSources.h"
#include "TestTextures.h"
#include "WindowPixelsTest.h"
#include "ofEvent.h"
#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofPixels.h"
#include "ofTexture.h"

#include "geometry/Vec2.h"
#include "geometry/Vec3.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"
#include "surfaces/BaseSurface.h"

namespace surfaces_test {

using ofx::velmora::BaseSource;
using ofx::velmora::BaseSurface;
using ofx::velmora::SourceType;
using ofx::velmora::Vec2;
using ofx::velmora::Vec3;

using velmora_test::black;
using velmora_test::blue;
using velmora_test::captureStdout;
using velmora_test::describeColour;
using velmora_test::green;
using velmora_test::makeTexture;
using velmora_test::pixelIs;
using velmora_test::quadrantTexture;
using velmora_test::red;
using velmora_test::StandInSource;
using velmora_test::white;

/// Surfaces need the window (their constructors read its size and make a
/// texture). Every test starts with a black back buffer in window pixels
/// (origin top-left, y down), white colour, blending off and pixel texture
/// coordinates; the same again afterwards, whatever the test changed.
class SurfaceTest : public velmora_test::WindowPixelsTest {
protected:
    void resetState() override {
        WindowPixelsTest::resetState();
        glDisable(GL_BLEND);
    }
};

/// Clears the back buffer to `colour` (opaque).
inline void clearTo(const glm::u8vec4& colour) {
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

/// The text of the std::runtime_error `action` throws, or a note that it threw none.
inline std::string exceptionText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

/// Counts both geometry events of one surface or preset (`Owner`) and keeps
/// what the last ones carried. Declare it after what it listens to, so that it
/// is destroyed (and unsubscribes) first.
template <typename Owner>
class GeometryEventCounter {
public:
    int verticesEvents = 0;
    int vertexEvents = 0;
    std::vector<Vec3> lastVertices;
    int lastIndex = -1;
    const void* lastSender = nullptr;

    explicit GeometryEventCounter(Owner& owner) : owner(owner) {
        ofAddListener(owner.verticesChangedEvent, this, &GeometryEventCounter::onVerticesChanged,
                      OF_EVENT_ORDER_AFTER_APP);
        ofAddListener(owner.vertexChangedEvent, this, &GeometryEventCounter::onVertexChanged, OF_EVENT_ORDER_AFTER_APP);
    }
    ~GeometryEventCounter() {
        ofRemoveListener(owner.verticesChangedEvent, this, &GeometryEventCounter::onVerticesChanged,
                         OF_EVENT_ORDER_AFTER_APP);
        ofRemoveListener(owner.vertexChangedEvent, this, &GeometryEventCounter::onVertexChanged,
                         OF_EVENT_ORDER_AFTER_APP);
    }
    GeometryEventCounter(const GeometryEventCounter&) = delete;
    GeometryEventCounter& operator=(const GeometryEventCounter&) = delete;

    int total() const { return verticesEvents + vertexEvents; }

private:
    void onVerticesChanged(const void* sender, std::vector<Vec3>& vertices) {
        ++verticesEvents;
        lastVertices = vertices;
        lastSender = sender;
    }
    void onVertexChanged(const void* sender, int& index) {
        ++vertexEvents;
        lastIndex = index;
        lastSender = sender;
    }

    Owner& owner;
};

/// Counts the events of one surface.
using EventCounter = GeometryEventCounter<BaseSurface>;

/// Exact comparison of vertex lists, reporting the first difference.
inline ::testing::AssertionResult sameVertices(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected) {
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " vertices, expected " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            return ::testing::AssertionFailure()
                   << "vertex " << i << " is (" << actual[i].x << ", " << actual[i].y << ", " << actual[i].z
                   << "), expected (" << expected[i].x << ", " << expected[i].y << ", " << expected[i].z << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

/// Exact comparison of texture-coordinate lists, reporting the first difference.
inline ::testing::AssertionResult sameTexCoords(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " texture coordinates, expected "
                                             << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            return ::testing::AssertionFailure() << "texture coordinate " << i << " is (" << actual[i].x << ", "
                                                 << actual[i].y << "), expected (" << expected[i].x << ", "
                                                 << expected[i].y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

/// Exact comparison of an outline's points with (x, y, 0) points.
inline ::testing::AssertionResult sameOutline(const std::vector<glm::vec3>& actual,
                                              const std::vector<glm::vec3>& expected) {
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " outline points, expected " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            return ::testing::AssertionFailure() << "outline point " << i << " is (" << actual[i].x << ", "
                                                 << actual[i].y << ", " << actual[i].z << "), expected ("
                                                 << expected[i].x << ", " << expected[i].y << ", " << expected[i].z
                                                 << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

/// The notice the shared index checks log, as it appears on standard output
/// (the message ends in a line end of its own).
inline std::string vertexNotice(int index) {
    return "[notice ] Vertex with this index does not exist: " + std::to_string(index) + "\n\n";
}
inline std::string texCoordNotice(int index) {
    return "[notice ] Texture coordinate with this index does not exist: " + std::to_string(index) + "\n\n";
}

} // namespace surfaces_test
