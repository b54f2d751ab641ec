// The forwarding defaults of the application callbacks.
#include "ofBaseApp.h"

namespace {

// Positions are floats in the records; the int callbacks get whole pixels,
// truncated toward zero like a plain conversion.
int wholePixels(float coordinate) { return static_cast<int>(coordinate); }

} // namespace

void ofBaseApp::keyPressed(ofKeyEventArgs& args) { keyPressed(args.key); }
void ofBaseApp::keyReleased(ofKeyEventArgs& args) { keyReleased(args.key); }

void ofBaseApp::mouseMoved(ofMouseEventArgs& args) { mouseMoved(wholePixels(args.x), wholePixels(args.y)); }
void ofBaseApp::mouseDragged(ofMouseEventArgs& args) {
    mouseDragged(wholePixels(args.x), wholePixels(args.y), args.button);
}
void ofBaseApp::mousePressed(ofMouseEventArgs& args) {
    mousePressed(wholePixels(args.x), wholePixels(args.y), args.button);
}
void ofBaseApp::mouseReleased(ofMouseEventArgs& args) {
    mouseReleased(wholePixels(args.x), wholePixels(args.y), args.button);
}
void ofBaseApp::mouseScrolled(ofMouseEventArgs& args) {
    mouseScrolled(wholePixels(args.x), wholePixels(args.y), args.scrollX, args.scrollY);
}
void ofBaseApp::mouseEntered(ofMouseEventArgs& args) { mouseEntered(wholePixels(args.x), wholePixels(args.y)); }
void ofBaseApp::mouseExited(ofMouseEventArgs& args) { mouseExited(wholePixels(args.x), wholePixels(args.y)); }

void ofBaseApp::windowResized(ofResizeEventArgs& args) { windowResized(args.width, args.height); }
