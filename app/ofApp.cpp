#include "ofApp.h"

#include "ofAppRunner.h"

void ofApp::setup() { ofBackground(0, 255); }
