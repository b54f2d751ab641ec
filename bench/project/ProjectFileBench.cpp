// Project file load and save against TinyXML alone on the same documents:
// compositions of 10 to 10,000 quads and single grids of 10 x 10 to 100 x 100.
// Load is SettingsLoader::load (read, parse, build every surface) against
// TinyXML's LoadFile of the same file; save is SettingsLoader::save (build the
// document, print, write it atomically) against TinyXML's SaveFile of the same
// document. Each pair takes turns, medians are printed, with the time per
// surface (or per grid point) to show that both grow linearly. Two more
// columns tell where the load's time goes: the XML reading alone
// (ofxXmlSettings::load of the file) and making as many surfaces with the
// factory, without any file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "ProjectBenchSetup.h"
#include "ofFilePath.h"
#include "ofxXmlSettings.h"

#include "geometry/Vec3.h"
#include "media/MediaServer.h"
#include "project/SettingsLoader.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/SurfaceFactory.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/SurfaceType.h"

using namespace ofx::velmora;

namespace {

double milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// `count` quads spread over the window, each with its own corners.
void makeQuads(SurfaceManager& manager, int count) {
    SurfaceStack* preset = manager.createPreset();
    for (int i = 0; i < count; ++i) {
        BaseSurface* quad = SurfaceFactory::instance()->createSurface(SurfaceType::Quad);
        const float x = static_cast<float>(i % 40) * 25.0f + 0.125f * static_cast<float>(i % 7);
        const float y = static_cast<float>(i / 40 % 30) * 25.0f + 0.375f;
        quad->setVertices({Vec3(x, y, 0), Vec3(x + 24.5f, y + 0.25f, 0), Vec3(x + 24.0f, y + 24.75f, 0),
                           Vec3(x + 0.5f, y + 24.0f, 0)});
        preset->push_back(quad);
    }
}

void makeGrid(SurfaceManager& manager, int size) {
    SurfaceStack* preset = manager.createPreset();
    auto* grid = dynamic_cast<GridWarpSurface*>(SurfaceFactory::instance()->createSurface(SurfaceType::GridWarp));
    grid->setGridCols(size);
    grid->setGridRows(size);
    grid->createGridMesh();
    preset->push_back(grid);
}

struct Figures {
    double load, tinyLoad, save, tinySave, xmlRead, build;
};

// The loader and the surfaces write lines of their own to standard output;
// they go nowhere while the benchmark runs.
class QuietOutput {
public:
    QuietOutput() : previous(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(previous); }

private:
    std::ostringstream sink;
    std::streambuf* previous;
};

// Times one document: `units` surfaces or grid points, made by `make`.
Figures measure(const std::function<void(SurfaceManager&)>& make, int runs, MediaServer& server) {
    QuietOutput quiet;
    SurfaceManager manager;
    manager.setMediaServer(&server);
    make(manager);
    SettingsLoader* loader = SettingsLoader::instance();
    if (!loader->save(manager, "project.xml")) std::fprintf(stderr, "cannot save the document\n");
    const std::string path = ofToDataPath("project.xml", true);
    const std::string tinyPath = ofToDataPath("tinyxml.xml", true);
    std::vector<double> load, tinyLoad, save, tinySave, xmlRead, build;
    for (int run = 0; run < runs; ++run) {
        // Alternate which side goes first, so neither always finds warm caches.
        const bool oursFirst = run % 2 == 0;
        auto ourLoad = [&] { load.push_back(milliseconds([&] { loader->load(manager, server, "project.xml"); })); };
        auto theirLoad = [&] {
            TiXmlDocument document;
            tinyLoad.push_back(milliseconds([&] { document.LoadFile(path.c_str()); }));
        };
        if (oursFirst) {
            ourLoad();
            theirLoad();
        } else {
            theirLoad();
            ourLoad();
        }
        TiXmlDocument document;
        document.LoadFile(path.c_str());
        auto ourSave = [&] { save.push_back(milliseconds([&] { loader->save(manager, "saved.xml"); })); };
        auto theirSave = [&] { tinySave.push_back(milliseconds([&] { document.SaveFile(tinyPath.c_str()); })); };
        if (oursFirst) {
            ourSave();
            theirSave();
        } else {
            theirSave();
            ourSave();
        }
        xmlRead.push_back(milliseconds([&] {
            ofxXmlSettings xml;
            xml.load("project.xml");
        }));
        std::vector<SurfaceType> kinds;
        for (unsigned int p = 0; p < manager.getNumPresets(); ++p) {
            for (int i = 0; i < manager.getPresetAt(p)->size(); ++i) {
                kinds.push_back(static_cast<SurfaceType>(manager.getPresetAt(p)->at(i)->getType()));
            }
        }
        build.push_back(milliseconds([&] {
            for (SurfaceType kind : kinds) delete SurfaceFactory::instance()->createSurface(kind);
        }));
    }
    return {median(load), median(tinyLoad), median(save), median(tinySave), median(xmlRead), median(build)};
}

void report(const char* name, int units, const char* unit, const Figures& f) {
    std::printf("%-13s %8.2f %8.2f %6.2fx %8.2f %-7s| %8.2f %8.2f %6.2fx %8.2f %-7s| %8.2f %8.2f\n", name, f.load,
                f.tinyLoad, f.load / f.tinyLoad, 1000.0 * f.load / units, unit, f.save, f.tinySave,
                f.save / f.tinySave, 1000.0 * f.save / units, unit, f.xmlRead, f.build);
    std::fflush(stdout);
}

} // namespace

int main() {
    velmora_bench::ProjectBenchSetup setup;
    if (!setup.ok()) return 1;
    MediaServer& server = setup.mediaServer();
    std::printf("files in %s; times in ms, per unit in us\n", setup.dataPath().c_str());
    std::printf("%-13s %8s %8s %7s %16s| %8s %8s %7s %16s| %8s %8s\n", "document", "load", "TinyXML", "ratio",
                "per unit", "save", "TinyXML", "ratio", "per unit", "xml read", "surfaces");
    for (int quads : {10, 100, 1000, 10000}) {
        const std::string name = std::to_string(quads) + " quads";
        const int runs = quads >= 10000 ? 3 : quads >= 1000 ? 5 : 11;
        report(name.c_str(), quads, "surface", measure([quads](SurfaceManager& m) { makeQuads(m, quads); }, runs, server));
    }
    for (int size : {10, 25, 50, 100}) {
        const std::string name = "grid " + std::to_string(size) + "x" + std::to_string(size);
        const int points = (size + 1) * (size + 1);
        report(name.c_str(), points, "point", measure([size](SurfaceManager& m) { makeGrid(m, size); }, 7, server));
    }
    std::printf("goals: load at most 5x, save at most 3x TinyXML; time per unit flat across sizes.\n"
                "xml read: ofxXmlSettings::load of the file alone; surfaces: the factory making as many surfaces.\n");
    return 0;
}
