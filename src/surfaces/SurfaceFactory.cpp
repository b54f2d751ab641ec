/*
 * Turns a requested surface kind into a new surface object. The switch hands each kind to its own
 * maker, and a value that matches no case drops out of it to the throw. The triangle and quad
 * makers read the window size, construct the object and then overwrite its default geometry corner
 * by corner, while the other makers return what the constructor built.
 */
#include "SurfaceFactory.h"

#include <memory>
#include <stdexcept>

#include "ofAppRunner.h"

#include "CircleSurface.h"
#include "GridWarpSurface.h"
#include "HexagonSurface.h"
#include "QuadSurface.h"
#include "TriangleSurface.h"

namespace ofx {
namespace velmora {

namespace {

// Distance of the triangle's and the quad's corners from the window edges.
constexpr float margin = 50.0f;

} // namespace

SurfaceFactory* SurfaceFactory::_instance = nullptr;

SurfaceFactory* SurfaceFactory::instance() {
    if (_instance == nullptr) _instance = new SurfaceFactory();
    return _instance;
}

BaseSurface* SurfaceFactory::createSurface(SurfaceType type) {
    switch (type) {
    case SurfaceType::Triangle:
        return createTriangleSurface();
    case SurfaceType::Quad:
        return createQuadSurface();
    case SurfaceType::GridWarp:
        return createGridWarpSurface();
    case SurfaceType::Hexagon:
        return createHexagonSurface();
    case SurfaceType::Circle:
        return createCircleSurface();
    }
    // The type travels as an int (the project file, the facade), so any value
    // can arrive here.
    throw std::runtime_error("Undefined surface type");
}

TriangleSurface* SurfaceFactory::createTriangleSurface() {
    const float w = static_cast<float>(ofGetWidth());
    const float h = static_cast<float>(ofGetHeight());
    // For an 800 x 600 window this gives (400, 50), (750, 550) and (50, 550): the apex at the top
    // centre, then the two lower corners.
    const Vec3 vertices[3] = {Vec3(w / 2.0f, margin, 0.0f), Vec3(w - margin, h - margin, 0.0f),
                              Vec3(margin, h - margin, 0.0f)};
    const Vec2 texCoords[3] = {Vec2(0.5f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 1.0f)};

    // Held by a smart pointer until release(), so an exception from a setter deletes the
    // half-placed surface.
    std::unique_ptr<TriangleSurface> surface(new TriangleSurface());
    for (int i = 0; i < 3; ++i) {
        surface->setVertex(i, vertices[i]);
        surface->setTexCoord(i, texCoords[i]);
    }
    return surface.release();
}

QuadSurface* SurfaceFactory::createQuadSurface() {
    const float w = static_cast<float>(ofGetWidth());
    const float h = static_cast<float>(ofGetHeight());
    // Runs top-left, top-right, bottom-right, bottom-left; an 800 x 600 window gives (50, 50),
    // (750, 50), (750, 550), (50, 550). The texture coordinates follow the same order, so the
    // source is not mirrored as in the default quad.
    const Vec3 vertices[4] = {Vec3(margin, margin, 0.0f), Vec3(w - margin, margin, 0.0f),
                              Vec3(w - margin, h - margin, 0.0f), Vec3(margin, h - margin, 0.0f)};
    const Vec2 texCoords[4] = {Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 1.0f)};

    std::unique_ptr<QuadSurface> surface(new QuadSurface());
    // Every quad made in the editor warps with perspective.
    surface->setPerspectiveWarping(true);
    for (int i = 0; i < 4; ++i) {
        surface->setVertex(i, vertices[i]);
        surface->setTexCoord(i, texCoords[i]);
    }
    return surface.release();
}

GridWarpSurface* SurfaceFactory::createGridWarpSurface() { return new GridWarpSurface(); }

HexagonSurface* SurfaceFactory::createHexagonSurface() { return new HexagonSurface(); }

CircleSurface* SurfaceFactory::createCircleSurface() { return new CircleSurface(); }

} // namespace velmora
} // namespace ofx
