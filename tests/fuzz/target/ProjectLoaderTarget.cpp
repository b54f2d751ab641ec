// The project loader's fuzz target: each input is written as the project
// file and loaded by SettingsLoader::load into a real surface manager, with a
// real media server over a data folder of its own that holds one image
// ("a.png") and a registered generated source ("Plasma"). Surfaces make
// textures, so the target opens the same hidden-by-Xvfb window the GL tests
// use (scripts/fuzz starts a private Xvfb).
//
// Besides crashes and sanitizer reports, three properties fail an input:
// loading never changes the file; a project that loaded saves; and what it
// saves loads and saves again to the same bytes. The replay test calls the
// same function for the seed corpus and every input that ever failed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ExternalMediaFolders.h"
#include "FuzzTargets.h"
#include "TemporaryFolder.h"
#include "TestSources.h"
#include "ofAppRunner.h"
#include "ofFilePath.h"

#include "media/MediaServer.h"
#include "project/SettingsLoader.h"
#include "surfaces/SurfaceManager.h"

namespace {

using ofx::velmora::MediaServer;
using ofx::velmora::SettingsLoader;
using ofx::velmora::SurfaceManager;

// A 2 x 2 RGB PNG.
const unsigned char smallPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x38, 0xc1, 0xc5, 0x05, 0x44, 0x0c, 0x5c, 0x60, 0x1a, 0x00, 0x19, 0x9a, 0x03,
    0x71, 0xd7, 0xa8, 0xac, 0xfa, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "project loader fuzz target: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// Everything one load needs, made on the first input and kept for the run.
struct World {
    World() {
        if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) fail("no OpenGL window (run it under scripts/with-display)");
        if (!data.ok()) fail("no temporary data folder");
        const std::string images = data.subfolder("sources/images");
        data.subfolder("sources/videos");
        writeAll(images + "a.png", reinterpret_cast<const char*>(smallPng), sizeof(smallPng));
        server.reset(new MediaServer(velmora_test::emptyExternalFolders(data)));
        generated.reset(new velmora_test::NamedFboSource("Plasma"));
        server->addFboSource(generated.get());
        manager.reset(new SurfaceManager());
        manager->setMediaServer(server.get());
        SettingsLoader::instance()->create("project.xml");
        SettingsLoader::instance()->load(*manager, *server, "project.xml");
    }

    velmora_test::TemporaryDataFolder data;
    std::unique_ptr<velmora_test::NamedFboSource> generated;
    std::unique_ptr<MediaServer> server;
    std::unique_ptr<SurfaceManager> manager;
};

} // namespace

int fuzzProjectLoader(const uint8_t* bytes, size_t size) {
    // Never destroyed: the run ends with exit(), and the window outlives all.
    static World* world = new World();
    SettingsLoader* loader = SettingsLoader::instance();
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const std::string project = world->data.path() + "project.xml";
    writeAll(project, input.data(), input.size());

    const bool loaded = loader->load(*world->manager, *world->server, "project.xml");
    if (readAll(project) != input) fail("loading changed the project file");
    if (!loaded) return 0;

    if (!loader->save(*world->manager, "saved.xml")) fail("a project that loaded does not save");
    const std::string saved = readAll(world->data.path() + "saved.xml");
    if (!loader->load(*world->manager, *world->server, "saved.xml")) fail("a saved project does not load");
    if (!loader->save(*world->manager, "again.xml")) fail("a reloaded project does not save");
    if (readAll(world->data.path() + "again.xml") != saved) fail("save, load and save again changed the bytes");
    return 0;
}

#ifdef VELMORA_FUZZ_ENTRY
// libFuzzer's entry point, in the fuzz program only.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) { return fuzzProjectLoader(bytes, size); }
#endif
