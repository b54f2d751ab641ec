/*
 * Builds what a project benchmark needs in stages, each of which returns early on failure. The
 * media server is made last, so a non-null `server` stands for the whole setup and is all that
 * `ok` has to test.
 */
#include "ProjectBenchSetup.h"

#include <cstdio>

#include "ExternalMediaFolders.h"
#include "ofAppRunner.h"
#include "ofLog.h"

#include "media/MediaServer.h"

namespace velmora_bench {

ProjectBenchSetup::ProjectBenchSetup() {
    if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) {
        std::fprintf(stderr, "no OpenGL window (is DISPLAY set?)\n");
        return;
    }
    ofSetLogLevel(OF_LOG_ERROR);
    // `data` is a member, so its folder was already attempted before this body ran, even when the
    // window failed to open.
    if (!data.ok()) {
        std::fprintf(stderr, "cannot make a temporary data folder\n");
        return;
    }
    data.subfolder("sources/images");
    data.subfolder("sources/videos");
    server = std::make_unique<ofx::velmora::MediaServer>(velmora_test::emptyExternalFolders(data));
}

// Declared after the folder, the server goes first.
ProjectBenchSetup::~ProjectBenchSetup() = default;

bool ProjectBenchSetup::ok() const { return server != nullptr; }

const std::string& ProjectBenchSetup::dataPath() const { return data.path(); }

ofx::velmora::MediaServer& ProjectBenchSetup::mediaServer() { return *server; }

} // namespace velmora_bench
