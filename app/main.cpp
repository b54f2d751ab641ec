// The program: a 1024 x 768 window running the host application until it closes.

#include "ofApp.h"
#include "ofAppRunner.h"

int main() {
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    // The runner owns the application from here and destroys it when the
    // window closes; a failing construction frees it and lets the error out.
    // Its status is 0 unless the application asked to end with another (a
    // project that cannot be loaded ends it with 1).
    return ofRunApp(new ofApp());
}
