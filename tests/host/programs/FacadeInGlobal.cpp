// A host that keeps the facade in a global holder, destroyed after main
// returns, when the window and its GL context are gone:
//
//     facade_in_global <data folder> early   filled in main, before the frame loop
//     facade_in_global <data folder> late    filled in the app's setup
//
// Either way the app runs a few frames with a quad showing the host's own
// generated source, then ends the loop. The program must end with status 0
// and, in the sanitizer build, without a report.

#include <cstring>
#include <memory>

#include "ofAppRunner.h"
#include "ofExit.h"
#include "ofFilePath.h"
#include "ofGraphics.h"
#include "ofxVelmora.h"
#include "sources/FboSource.h"

namespace {

class Stripes : public ofx::velmora::FboSource {
public:
    Stripes() { name = "Stripes"; }
    void setup() override { allocate(64, 64); }
    void draw() override {
        ofSetColor(255, 0, 0);
        ofDrawRectangle(0.0f, 0.0f, 32.0f, 64.0f);
    }
};

// Declared before the facade's holder, so destroyed after it, as a host's
// source must outlive the editor that shows it.
Stripes stripes;
std::unique_ptr<ofxVelmora> facade;

class Host : public ofBaseApp {
public:
    explicit Host(bool fillInSetup) : fillInSetup(fillInSetup) {}
    void setup() override {
        if (fillInSetup) facade = std::make_unique<ofxVelmora>();
        facade->registerFboSource(stripes);
        facade->setup();
        facade->setMode(ofx::velmora::ProjectionMapping);
        facade->createSurface(ofx::velmora::SurfaceType::Quad);
        facade->selectSurface(0);
        facade->setFboSource("Stripes");
    }
    void update() override { facade->update(); }
    void draw() override {
        facade->draw();
        if (ofGetFrameNum() == 3) ofExit(0);
    }

private:
    bool fillInSetup;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const bool late = std::strcmp(argv[2], "late") == 0;
    ofSetDataPathRoot(argv[1]);
    ofSetupOpenGL(320, 240, OF_WINDOW);
    if (!late) facade = std::make_unique<ofxVelmora>();
    return ofRunApp(new Host(late));
}
