// A host that keeps a surface manager in a global holder filled in main,
// destroyed after main returns:
//
//     manager_in_global namespace   a holder at namespace scope
//     manager_in_global function    a function's static holder
//
// The manager then removes its listener from the process-wide surface-deleting
// event, which was first used after the holder was built. The program must end
// with status 0 and, in the sanitizer build, without a report.

#include <cstring>
#include <memory>

#include "surfaces/SurfaceManager.h"

namespace {

std::unique_ptr<ofx::velmora::SurfaceManager> namespaceHolder;

std::unique_ptr<ofx::velmora::SurfaceManager>& functionHolder() {
    static std::unique_ptr<ofx::velmora::SurfaceManager> holder;
    return holder;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::unique_ptr<ofx::velmora::SurfaceManager>& holder =
        std::strcmp(argv[1], "function") == 0 ? functionHolder() : namespaceHolder;
    holder = std::make_unique<ofx::velmora::SurfaceManager>();
    holder->createPreset();
    return holder->getNumPresets() == 1 ? 0 : 2;
}
