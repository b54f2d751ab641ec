/*
 * Draws the active preset's surfaces without editing aids and turns a mouse press into an undoable
 * switch to projection mapping mode.
 */
#include "PresentationMode.h"

#include "ofGraphics.h"

#include "Application.h"
#include "ProjectionMappingMode.h"
#include "commands/SetApplicationModeCmd.h"

namespace ofx {
namespace velmora {

PresentationMode* PresentationMode::_instance = nullptr;

PresentationMode* PresentationMode::instance() {
    if (_instance == nullptr) _instance = new PresentationMode();
    return _instance;
}

void PresentationMode::draw(Application* app) {
    ofPushStyle();
    // openFrameworks multiplies textures by the current colour, so one left over from earlier
    // drawing would tint the output.
    ofSetColor(255, 255, 255, 255);
    app->getSurfaceManager()->draw();
    ofPopStyle();
}

void PresentationMode::onMousePressed(Application* app, ofMouseEventArgs&) {
    app->getCmdManager()->exec(new SetApplicationModeCmd(app, ProjectionMappingMode::instance()));
}

void PresentationMode::onGuiEvent(Application*, GuiEvent&) {}

} // namespace velmora
} // namespace ofx
