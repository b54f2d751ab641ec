// The application's own start-up, as main runs it, until its first frame has
// been swapped to the screen. An argument names the data folder to start in
// (the one beside the program by default).
//
//     bench_startup_velmora [DATA_FOLDER]
#include "FirstFrameClock.h"
#include "ofApp.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofExit.h"
#include "ofFilePath.h"
#include "ofGL.h"

namespace {

// Runs after the application's update: at the start of the second frame the
// first one has been swapped.
void afterFirstFrame(ofEventArgs&) {
    if (ofGetFrameNum() != 1) return;
    glFinish();
    printFirstFrameTime();
    ofExit(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) ofSetDataPathRoot(argv[1]);
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    ofApp* app = new ofApp();
    ofAddListener(ofEvents().update, afterFirstFrame, OF_EVENT_ORDER_AFTER_APP);
    // Unpaced, so that the second frame follows the first at once and the
    // figure holds no wait for the frame time.
    ofSetFrameRate(0);
    ofRunApp(app);
    return 0;
}
