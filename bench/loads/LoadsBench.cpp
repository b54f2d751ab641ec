// Memory across project loads: the five-kind fixture (a triangle, a quad, a
// grid, a hexagon and a circle, tests/project/golden/every-kind.xml) loaded
// 10,000 times into one surface manager, each load replacing every surface.
// After 100, 1000 and 10,000 loads it prints the resident set (what the
// system sees) and malloc's bytes in use (what is really held), and how much
// each grew after the first 100 loads, against the goal of less than 5 MB
// of resident growth over 10,000 loads. Nothing is trimmed: the figures are
// what a host switching projects all day would show.
//
//     bench_loads [fixture.xml]

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ExternalMediaFolders.h"
#include "TemporaryFolder.h"
#include "ofAppRunner.h"
#include "ofLog.h"

#include "media/MediaServer.h"
#include "project/SettingsLoader.h"
#include "surfaces/SurfaceManager.h"

using namespace ofx::velmora;

namespace {

constexpr double goalMegabytes = 5.0;

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The loader and the surfaces write lines of their own to standard output.
class QuietOutput {
public:
    QuietOutput() : previous(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(previous); }
    void drop() { sink.str(std::string()); }

private:
    std::ostringstream sink;
    std::streambuf* previous;
};

} // namespace

int main(int argc, char** argv) {
    const std::string fixture = argc > 1 ? argv[1] : VELMORA_FIXTURE;
    if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) {
        std::fprintf(stderr, "no OpenGL window (is DISPLAY set?)\n");
        return 1;
    }
    // Its sources are files that are not there: each load warns about them.
    ofSetLogLevel(OF_LOG_FATAL_ERROR);
    velmora_test::TemporaryDataFolder data;
    if (!data.ok()) return 1;
    data.subfolder("sources/images");
    data.subfolder("sources/videos");
    std::error_code error;
    std::filesystem::copy_file(fixture, ofToDataPath("project.xml", true), error);
    if (error) {
        std::fprintf(stderr, "cannot copy %s: %s\n", fixture.c_str(), error.message().c_str());
        return 1;
    }
    MediaServer server(velmora_test::emptyExternalFolders(data));
    SurfaceManager manager;
    manager.setMediaServer(&server);
    SettingsLoader* loader = SettingsLoader::instance();

    std::printf("%8s %14s %14s %18s %18s\n", "loads", "resident MB", "heap MB", "resident growth", "heap growth");
    double firstResident = 0.0;
    double firstHeap = 0.0;
    double finalGrowth = 0.0;
    QuietOutput quiet;
    for (int loads = 1; loads <= 10000; ++loads) {
        if (!loader->load(manager, server, "project.xml")) {
            std::fprintf(stderr, "load %d failed\n", loads);
            return 1;
        }
        quiet.drop();
        if (loads != 100 && loads != 1000 && loads != 10000) continue;
        const double resident = residentMegabytes();
        const double heap = heapMegabytes();
        if (loads == 100) {
            firstResident = resident;
            firstHeap = heap;
        }
        finalGrowth = resident - firstResident;
        std::printf("%8d %14.2f %14.2f %15.2f MB %15.3f MB\n", loads, resident, heap, resident - firstResident,
                    heap - firstHeap);
        std::fflush(stdout);
    }
    std::printf("resident growth from 100 to 10,000 loads: %.2f MB, %.0f bytes a load (goal: under %.0f MB)\n",
                finalGrowth, finalGrowth * 1024.0 * 1024.0 / 9900.0, goalMegabytes);
    return finalGrowth < goalMegabytes ? 0 : 3;
}
