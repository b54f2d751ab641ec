/*
 * Relays the window's callbacks synchronously to the one editor member, keeping no state of its
 * own.
 */
#include "ofApp.h"

#include "ofAppRunner.h"

void ofApp::setup() {
    // Grey 0, alpha 255; coming first, it would yield to a background set in the editor's setup.
    ofBackground(0, 255);
    facade.setup();
}

void ofApp::update() { facade.update(); }

void ofApp::draw() { facade.draw(); }

void ofApp::keyPressed(int key) { facade.keyPressed(key); }

void ofApp::keyReleased(int key) { facade.keyReleased(key); }

void ofApp::mouseDragged(int x, int y, int button) { facade.mouseDragged(x, y, button); }

void ofApp::mousePressed(int x, int y, int button) { facade.mousePressed(x, y, button); }

void ofApp::mouseReleased(int x, int y, int button) { facade.mouseReleased(x, y, button); }
