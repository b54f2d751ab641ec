/*
 * Supplies the do-nothing defaults a mode inherits, plus the press bookkeeping for modes that
 * drag. takePress stores the pressed button in heldButton; nothing here sets it back to -1, so a
 * mode that uses takePress must do that in its own onMouseReleased, whether a real release,
 * finishPress or takePress calls it.
 */
#include "ApplicationBaseMode.h"

#include "Application.h"

namespace ofx {
namespace velmora {

void ApplicationBaseMode::setup(Application*) {}
void ApplicationBaseMode::update(Application*) {}
void ApplicationBaseMode::draw(Application*) {}

void ApplicationBaseMode::setState(Application* app, ApplicationBaseMode* mode) { app->setState(mode); }

void ApplicationBaseMode::onKeyPressed(Application*, ofKeyEventArgs&) {}
void ApplicationBaseMode::onMousePressed(Application*, ofMouseEventArgs&) {}
void ApplicationBaseMode::onMouseReleased(Application*, ofMouseEventArgs&) {}
void ApplicationBaseMode::onMouseDragged(Application*, ofMouseEventArgs&) {}
void ApplicationBaseMode::onJointPressed(Application*, GuiJointEvent&) {}
void ApplicationBaseMode::onSurfacePressed(Application*, GuiSurfaceEvent&) {}
void ApplicationBaseMode::onBackgroundPressed(Application*, GuiBackgroundEvent&) {}

void ApplicationBaseMode::cancelPress(Application*) {}
void ApplicationBaseMode::finishPress(Application* app) {
    if (heldButton == -1) return;
    ofMouseEventArgs release(ofMouseEventArgs::Released, 0.0f, 0.0f, heldButton);
    onMouseReleased(app, release);
}

bool ApplicationBaseMode::takePress(Application* app, ofMouseEventArgs& args) {
    if (heldButton != -1 && args.button == heldButton) {
        ofMouseEventArgs missedRelease = args;
        missedRelease.type = ofMouseEventArgs::Released;
        onMouseReleased(app, missedRelease);
    }
    // Tested again because the release above may have reset heldButton. With button 0 held, a
    // press of 2 is refused here, while a repeated press of 0 passes once the old drag has ended.
    if (heldButton != -1) return false;
    heldButton = args.button;
    return true;
}
ofVec3f ApplicationBaseMode::getTranslation() { return ofVec3f(0.0f, 0.0f, 0.0f); }
void ApplicationBaseMode::setTranslation(ofVec3f) {}

} // namespace velmora
} // namespace ofx
