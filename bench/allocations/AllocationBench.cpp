// Heap allocations of the application's steady frames (update and draw, as the
// frame loop calls them) with a project of 100 surfaces of mixed kinds, in
// every mode: presentation mode and the editing modes with a surface (and in
// projection mapping also a vertex) selected. Goal in every mode: none, as the
// widgets refill kept outlines and joints instead of copying them. Counted by
// a replaced operator new on the main thread.
//
//     bench_allocations [FRAMES]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "AllocationCount.h"
#include "BenchSupport.h"
#include "ProjectWriter.h"
#include "TemporaryFolder.h"
#include "ofAppRunner.h"
#include "ofFilePath.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofxVelmora.h"

namespace {

using ofx::velmora::Mode;

struct ModeRow {
    const char* name;
    Mode mode;
    bool select;
    /// Whether a vertex of the selected surface is selected too (its joint
    /// stays selected, and must not be written back every frame).
    bool vertex;
};

const ModeRow modes[] = {
    {"presentation", Mode::Presentation, false, false},
    {"projection mapping", Mode::ProjectionMapping, true, false},
    {"projection, vertex", Mode::ProjectionMapping, true, true},
    {"texture mapping", Mode::TextureMapping, true, false},
    {"source selection", Mode::SourceSelection, true, false},
};

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) return 1;
    velmora_test::TemporaryDataFolder data;
    if (!data.ok()) return 1;
    data.subfolder("sources/images");
    data.subfolder("sources/videos");
    if (!velmora_bench::writeProject(ofToDataPath("ofxvelmora.xml", true), 100, velmora_bench::ProjectKinds::Mixed)) {
        std::fprintf(stderr, "cannot write the project\n");
        return 1;
    }
    ofSetLogLevel(OF_LOG_FATAL_ERROR);
    bool met = true;
    velmora_bench::quietly([&] {
        ofxVelmora facade;
        facade.setup();
        for (const ModeRow& row : modes) {
            facade.setMode(row.mode);
            if (row.vertex) {
                facade.selectVertex(2, 1);
            } else if (row.select) {
                facade.selectSurface(2); // a circle
            } else {
                facade.deselect();
            }
            ofSetupScreenOrtho(1024, 768);
            for (int i = 0; i < 20; ++i) { // warm up: buffers reach their sizes
                facade.update();
                facade.draw();
            }
            unsigned long count = 0;
            {
                velmora_bench::AllocationCount allocations;
                for (int i = 0; i < frames; ++i) {
                    facade.update();
                    facade.draw();
                }
                count = allocations.sinceStart();
            }
            const double perFrame = static_cast<double>(count) / frames;
            if (count != 0) met = false;
            std::fprintf(stderr, "%-20s %4d surfaces: %8.2f heap allocations per frame (%lu over %d frames); goal 0: %s\n",
                         row.name, facade.getNumSurfaces(), perFrame, count, frames, count == 0 ? "met" : "NOT met");
        }
        facade.setMode(Mode::Presentation);
    });
    std::fprintf(stderr, "goal in every mode: %s\n", met ? "met" : "NOT met");
    return 0;
}
