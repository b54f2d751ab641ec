// The sample host: a 1024 x 768 window running the editor with the host's bars.

#include <velmora/platform/ofAppRunner.h>

#include "SampleHost.h"

int main() {
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    return ofRunApp(new SampleHost());
}
