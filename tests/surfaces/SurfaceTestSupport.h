#pragma once
// Shared pieces of the surface tests: a fixture that starts every test from the
// same screen setup, a listener that counts a surface's events, a stand-in for
// a loaded source, textures of known texels and captured log output.

#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "GlTestWindow.h"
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

const glm::u8vec4 red(255, 0, 0, 255);
const glm::u8vec4 green(0, 255, 0, 255);
const glm::u8vec4 blue(0, 0, 255, 255);
const glm::u8vec4 white(255, 255, 255, 255);
const glm::u8vec4 black(0, 0, 0, 255);

/// Surfaces need the window (their constructors read its size and make a
/// texture). Every test starts with a black back buffer in window pixels
/// (origin top-left, y down), white colour, blending off and pixel texture
/// coordinates; the same again afterwards, whatever the test changed.
class SurfaceTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        resetState();
    }
    void TearDown() override {
        if (ofIsGLContextReady()) resetState();
    }

    static void resetState() {
        ofDisableNormalizedTexCoords();
        glViewport(0, 0, ofGetWidth(), ofGetHeight());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, ofGetWidth(), ofGetHeight(), 0.0, -1000.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glDisable(GL_BLEND);
    }
};

/// Counts both events of one surface and keeps what the last ones carried.
/// Declare it after the surface it listens to, so that it is destroyed (and
/// unsubscribes) first.
class EventCounter {
public:
    int verticesEvents = 0;
    int vertexEvents = 0;
    std::vector<Vec3> lastVertices;
    int lastIndex = -1;
    const void* lastSender = nullptr;

    explicit EventCounter(BaseSurface& surface) : surface(surface) {
        ofAddListener(surface.verticesChangedEvent, this, &EventCounter::onVerticesChanged, OF_EVENT_ORDER_AFTER_APP);
        ofAddListener(surface.vertexChangedEvent, this, &EventCounter::onVertexChanged, OF_EVENT_ORDER_AFTER_APP);
    }
    ~EventCounter() {
        ofRemoveListener(surface.verticesChangedEvent, this, &EventCounter::onVerticesChanged,
                         OF_EVENT_ORDER_AFTER_APP);
        ofRemoveListener(surface.vertexChangedEvent, this, &EventCounter::onVertexChanged, OF_EVENT_ORDER_AFTER_APP);
    }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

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

    BaseSurface& surface;
};

/// Stands in for a loaded image: a source of type image over a texture the
/// test owns (null for one that has no texture yet).
class StandInSource : public BaseSource {
public:
    explicit StandInSource(ofTexture* texture) : BaseSource(texture) {
        type = SourceType::Image;
        loaded = texture != nullptr;
    }
};

/// A texture of w x h texels given row by row (top row first), sampled nearest
/// so that every texel reads back exactly.
inline ofTexture makeTexture(int w, int h, std::initializer_list<glm::u8vec4> texels) {
    ofPixels pixels;
    pixels.allocate(w, h, 4);
    std::size_t i = 0;
    for (const glm::u8vec4& texel : texels) {
        pixels[i++] = texel.r;
        pixels[i++] = texel.g;
        pixels[i++] = texel.b;
        pixels[i++] = texel.a;
    }
    ofTexture texture;
    texture.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    texture.allocate(pixels);
    return texture;
}

/// Red and green on top, blue and white below.
inline ofTexture quadrantTexture() { return makeTexture(2, 2, {red, green, blue, white}); }

inline std::string describe(const glm::u8vec4& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

/// Whether the window pixel at (x, y) has colour `expected` within 2 per
/// channel (alpha ignored: the back buffer may have none).
inline ::testing::AssertionResult pixelIs(int x, int y, const glm::u8vec4& expected) {
    const glm::u8vec4 actual = velmora_test::readPixel(x, y);
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(actual[c]) - int(expected[c])) > 2) {
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(actual)
                                                 << ", expected " << describe(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

/// What `action` writes to standard output (the log's notice and warning lines).
inline std::string captureStdout(const std::function<void()>& action) {
    ::testing::internal::CaptureStdout();
    action();
    return ::testing::internal::GetCapturedStdout();
}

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
