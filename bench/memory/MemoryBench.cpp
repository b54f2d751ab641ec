// Memory of a surface beyond its geometry: 1000 surfaces of each kind, drawn
// once so that everything they make lazily exists, showing one shared
// 640 x 360 image and, separately, their own checkerboards. Measured as the
// growth of the heap (malloc's own count, the renderer's textures included)
// and of the resident set, less the bytes of the surfaces' mesh arrays, per
// surface, against the goal of 20 kB. One surface is kept alive throughout,
// so that the shared checkerboard exists before and after.
//
//     bench_memory

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "ofAppRunner.h"
#include "ofGL.h"
#include "ofGraphics.h"
#include "ofLog.h"

#include "surfaces/CircleSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/HexagonSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/TriangleSurface.h"

namespace {

using namespace ofx::velmora;

constexpr int count = 1000;
constexpr double goalBytes = 20.0 * 1024.0;

/// Heap bytes in use (small blocks and mapped large ones).
double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

/// Resident bytes of the process.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double geometryBytes(const BaseSurface& surface) {
    const ofMesh& mesh = surface.getMesh();
    return static_cast<double>(mesh.getNumVertices() * sizeof(glm::vec3) + mesh.getNumTexCoords() * sizeof(glm::vec2) +
                               mesh.getNumIndices() * sizeof(ofIndexType));
}

struct Kind {
    const char* name;
    std::function<BaseSurface*()> make;
};

const Kind kinds[] = {
    {"triangle", [] { return static_cast<BaseSurface*>(new TriangleSurface()); }},
    {"quad", [] { return static_cast<BaseSurface*>(new QuadSurface()); }},
    {"warped quad",
     [] {
         QuadSurface* quad = new QuadSurface();
         quad->setPerspectiveWarping(true);
         return static_cast<BaseSurface*>(quad);
     }},
    {"hexagon", [] { return static_cast<BaseSurface*>(new HexagonSurface()); }},
    {"2x2 grid", [] { return static_cast<BaseSurface*>(new GridWarpSurface()); }},
    {"circle", [] { return static_cast<BaseSurface*>(new CircleSurface()); }},
};

} // namespace

int main() {
    if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) return 1;
    ofSetLogLevel(OF_LOG_WARNING);
    glViewport(0, 0, 1024, 768);
    ofSetupScreenOrtho(1024, 768);
    ofTexture picture = velmora_bench::makePicture();
    velmora_bench::PictureSource source(&picture);
    std::unique_ptr<BaseSurface> keeper;
    velmora_bench::quietly([&] { keeper.reset(new QuadSurface()); });

    std::printf("Memory per surface beyond its geometry, %d surfaces of each kind, drawn once; goal <= 20 kB for a "
                "surface showing an image.\n",
                count);
    std::printf("%-12s %-12s %12s %12s %12s  %s\n", "kind", "showing", "heap kB", "resident kB", "geometry B",
                "ratio to goal");
    bool met = true;
    // The first pass is not reported: the renderer makes its own caches then.
    for (int pass = 0; pass < 2; ++pass) {
    for (const Kind& kind : kinds) {
        if (pass == 0 && &kind != &kinds[0]) break;
        for (bool image : {true, false}) {
            glFinish();
            malloc_trim(0);
            const double heapBefore = heapBytes();
            const double residentBefore = residentBytes();
            std::vector<std::unique_ptr<BaseSurface>> surfaces;
            SurfaceStack preset;
            double geometry = 0.0;
            for (int i = 0; i < count; ++i) {
                surfaces.emplace_back(kind.make());
                if (image) surfaces.back()->setSource(&source);
                geometry += geometryBytes(*surfaces.back());
                preset.push_back(surfaces.back().get());
            }
            preset.draw();
            glFinish();
            const double heap = (heapBytes() - heapBefore - geometry) / count;
            const double resident = (residentBytes() - residentBefore - geometry) / count;
            const double worst = std::max(heap, resident);
            const bool rowMet = worst <= goalBytes;
            preset.clear();
            velmora_bench::quietly([&] { surfaces.clear(); });
            if (pass == 0) continue;
            if (image) met = met && rowMet;
            std::printf("%-12s %-12s %12.1f %12.1f %12.0f  %.3f%s\n", kind.name, image ? "image" : "checkerboard",
                        heap / 1024.0, resident / 1024.0, geometry / count, worst / goalBytes,
                        image ? (rowMet ? " met" : " NOT met") : "");
            std::fflush(stdout);
        }
    }
    }
    std::printf("goal for surfaces showing an image: %s\n", met ? "met" : "NOT met");
    velmora_bench::quietly([&] { keeper.reset(); });
    return 0;
}
