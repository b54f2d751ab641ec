#pragma once
// The host application: opens on an opaque black background and hands every
// frame, key and mouse callback to the projection-mapping editor.

#include "ofBaseApp.h"
#include "ofxVelmora.h"

/// The application the window runs: one editor, forwarded to one to one.
class ofApp : public ofBaseApp {
public:
    // The record forms of the callbacks stay the platform's; they call the
    // int forms below.
    using ofBaseApp::keyPressed;
    using ofBaseApp::keyReleased;
    using ofBaseApp::mouseDragged;
    using ofBaseApp::mousePressed;
    using ofBaseApp::mouseReleased;

    /// Sets the background to opaque black, then sets the editor up (loading
    /// or creating the project). When the editor cannot, logs one error line
    /// (module "velmora": the project file, the editor's reason and, for a
    /// file that exists, that it was left untouched) and asks the frame loop
    /// to end with status 1 before the first frame.
    void setup() override;
    /// The editor's per-frame update.
    void update() override;
    /// The editor's per-frame drawing.
    void draw() override;
    /// A key press, with the platform's key code.
    void keyPressed(int key) override;
    /// A key release.
    void keyReleased(int key) override;
    /// A drag at whole window pixels.
    void mouseDragged(int x, int y, int button) override;
    /// A press at whole window pixels.
    void mousePressed(int x, int y, int button) override;
    /// A release at whole window pixels.
    void mouseReleased(int x, int y, int button) override;

private:
    ofxVelmora facade;
};
