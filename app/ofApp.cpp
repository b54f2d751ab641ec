#include "ofApp.h"

#include <exception>

#include "ofAppRunner.h"
#include "ofExit.h"
#include "ofFile.h"
#include "ofFilePath.h"
#include "ofLog.h"

namespace {

// The editor's project file, in the data folder.
const char* const projectFile = "ofxvelmora.xml";

} // namespace

void ofApp::setup() {
    ofBackground(0, 255);
    try {
        facade.setup();
    } catch (const std::exception& error) {
        // The editor raises when it cannot load or create the project; that
        // ends this program with one line saying so, where an uncaught
        // exception would abort it with a message about terminate.
        const std::string path = ofToDataPath(projectFile, true);
        if (ofFile::doesFileExist(projectFile, true)) {
            ofLogError("velmora") << "Cannot start: the project file " << path << " could not be loaded ("
                                  << error.what() << " The lines above say what is wrong with it); "
                                  << "the file was left untouched";
        } else {
            ofLogError("velmora") << "Cannot start: no project file " << path << " could be written or loaded ("
                                  << error.what() << ")";
        }
        ofExit(1);
    }
}

void ofApp::update() { facade.update(); }

void ofApp::draw() { facade.draw(); }

void ofApp::keyPressed(int key) { facade.keyPressed(key); }

void ofApp::keyReleased(int key) { facade.keyReleased(key); }

void ofApp::mouseDragged(int x, int y, int button) { facade.mouseDragged(x, y, button); }

void ofApp::mousePressed(int x, int y, int button) { facade.mousePressed(x, y, button); }

void ofApp::mouseReleased(int x, int y, int button) { facade.mouseReleased(x, y, button); }
