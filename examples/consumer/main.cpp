// Builds and links against the installed library: constructs nothing that
// needs a window, so it runs anywhere.

#include <cstdio>

#include <velmora/ofxVelmora.h>
#include <velmora/surfaces/SurfaceManager.h>

#include "gui/Gui.h"

int main() {
    ofx::velmora::SurfaceManager manager;
    manager.createPreset();
    std::printf("%s; presets: %u\n", consumerGuiName, manager.getNumPresets());
    return manager.getNumPresets() == 1 ? 0 : 1;
}
