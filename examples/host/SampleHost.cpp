/*
 * Passes each window callback on to the editor with its arguments unchanged. The host's one
 * addition is its bars source, registered ahead of the editor's setup, which may load a project
 * using it.
 */
#include "SampleHost.h"

void SampleHost::setup() {
    mapper.registerFboSource(bars);
    mapper.setup();
}

void SampleHost::update() { mapper.update(); }
void SampleHost::draw() { mapper.draw(); }
void SampleHost::keyPressed(int key) { mapper.keyPressed(key); }
void SampleHost::keyReleased(int key) { mapper.keyReleased(key); }
void SampleHost::mouseDragged(int x, int y, int button) { mapper.mouseDragged(x, y, button); }
void SampleHost::mousePressed(int x, int y, int button) { mapper.mousePressed(x, y, button); }
void SampleHost::mouseReleased(int x, int y, int button) { mapper.mouseReleased(x, y, button); }
