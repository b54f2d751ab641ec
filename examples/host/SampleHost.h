#pragma once
// The smallest real host of the projection-mapping editor: one editor, the
// window's callbacks forwarded to it, and one generated source of its own.

#include <velmora/ofxVelmora.h>
#include <velmora/platform/ofBaseApp.h>

#include "BarsSource.h"

/// The application the window runs.
///
/// Construct it after the window is open (the editor makes textures). The
/// bars are registered in `setup`, before the editor's own setup loads the
/// project, so that a surface saved with them finds them again.
class SampleHost : public ofBaseApp {
public:
    // The record forms of the callbacks stay the platform's; they call the
    // int forms below.
    using ofBaseApp::keyPressed;
    using ofBaseApp::keyReleased;
    using ofBaseApp::mouseDragged;
    using ofBaseApp::mousePressed;
    using ofBaseApp::mouseReleased;

    /// Registers the bars, then sets the editor up (loading or creating
    /// data/ofxvelmora.xml beside the executable).
    void setup() override;
    void update() override;
    void draw() override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;

protected:
    /// The host's source, declared first: the editor that shows it goes before it.
    BarsSource bars;
    ofxVelmora mapper;
};
