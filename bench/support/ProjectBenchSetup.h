#pragma once
// What a benchmark of project files stands on: the window, a data folder of
// its own and a media server.

#include <memory>
#include <string>

#include "TemporaryFolder.h"

namespace ofx {
namespace velmora {
class MediaServer;
}
} // namespace ofx

namespace velmora_bench {

/// Opens the 1024 x 768 window (the surfaces' checkerboards are textures),
/// quiets the log below errors, and makes a temporary data folder with the
/// two local media folders and a media server over empty outside folders.
/// Construct it first in `main`; it lives as long as the benchmark.
class ProjectBenchSetup {
public:
    /// Does all of the above; says on standard error what could not be done.
    ProjectBenchSetup();
    ~ProjectBenchSetup();
    ProjectBenchSetup(const ProjectBenchSetup&) = delete;
    ProjectBenchSetup& operator=(const ProjectBenchSetup&) = delete;

    /// Whether the window, the folder and the server are all there.
    bool ok() const;
    /// The data folder, absolute, ending in "/".
    const std::string& dataPath() const;
    /// The media server; only when `ok`. Owned by this object.
    ofx::velmora::MediaServer& mediaServer();

private:
    velmora_test::TemporaryDataFolder data;
    std::unique_ptr<ofx::velmora::MediaServer> server;
};

} // namespace velmora_bench
