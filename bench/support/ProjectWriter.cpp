/*
 * Builds a throwaway surface manager, fills its one preset with `count` tiled surfaces and saves
 * it as a project file. All of it runs inside `quietly`, because destroying quads prints to
 * standard output; the result leaves the lambda through `saved`.
 */
#include "ProjectWriter.h"

#include "BenchSupport.h"

#include <cstdio>
#include <vector>

#include "geometry/Vec2.h"
#include "geometry/Vec3.h"
#include "project/SettingsLoader.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceFactory.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceType.h"

namespace velmora_bench {

namespace {

using namespace ofx::velmora;

// Scales `points`, fractions of a unit box, to 25 pixels and moves them to cell i of a 36 by 26
// grid. Surface 37 starts at (32, 33); the last cell ends at (1009, 754), inside the window. From
// i = 936 on, the cells repeat and surfaces overlap.
std::vector<Vec3> tile(int i, const std::vector<Vec2>& points) {
    const float x = 4.0f + static_cast<float>(i % 36) * 28.0f;
    const float y = 4.0f + static_cast<float>((i / 36) % 26) * 29.0f;
    std::vector<Vec3> vertices;
    for (const Vec2& p : points) vertices.emplace_back(x + p.x * 25.0f, y + p.y * 25.0f, 0.0f);
    return vertices;
}

} // namespace

bool writeProject(const std::string& fileName, int count, ProjectKinds kinds) {
    bool saved = false;
    quietly([&] {
        SurfaceManager manager;
        manager.createPreset();
        const SurfaceType mixed[] = {SurfaceType::Quad, SurfaceType::Triangle, SurfaceType::Circle,
                                     SurfaceType::Hexagon, SurfaceType::GridWarp};
        for (int i = 0; i < count; ++i) {
            // Mixed kinds go round in turn: a count of 7 gives two quads, two triangles and one of
            // each other kind.
            const SurfaceType type = kinds == ProjectKinds::Quads ? SurfaceType::Quad : mixed[i % 5];
            BaseSurface* surface = SurfaceFactory::instance()->createSurface(type);
            switch (type) {
            case SurfaceType::Triangle: surface->setVertices(tile(i, {{0.5f, 0}, {0, 1}, {1, 1}})); break;
            case SurfaceType::Hexagon:
                // The centre comes first, then the six rim points in order.
                surface->setVertices(
                    tile(i, {{0.5f, 0.5f}, {0.33f, 0}, {0.67f, 0}, {1, 0.5f}, {0.67f, 1}, {0.33f, 1}, {0, 0.5f}}));
                break;
            case SurfaceType::GridWarp:
                surface->setVertices(tile(i, {{0, 0}, {0.5f, 0}, {1, 0}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f},
                                              {0, 1}, {0.5f, 1}, {1, 1}}));
                break;
            // Quads and circles both take four corners.
            default: surface->setVertices(tile(i, {{0, 0}, {0, 1}, {1, 1}, {1, 0}})); break;
            }
            manager.addSurface(surface);
        }
        saved = SettingsLoader::instance()->save(manager, fileName);
        manager.clearPresets();
    });
    return saved;
}

} // namespace velmora_bench
