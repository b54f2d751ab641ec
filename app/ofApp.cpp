#include "ofApp.h"

#include <exception>

#include "ofAppRunner.h"
#include "ofExit.h"
#include "ofFile.h"
#include "ofFilePath.h"
#include "ofLog.h"

#include "project/SettingsLoader.h"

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
            // The reader's own reason says what to mend in the file; the
            // exception's text only says that the load failed.
            const std::string& problem = ofx::velmora::SettingsLoader::instance()->getLoadProblem();
            ofLogError("velmora") << "Cannot start: the project file " << path << " could not be loaded: "
                                  << (problem.empty() ? std::string(error.what()) : problem)
                                  << "; the file was left untouched";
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
