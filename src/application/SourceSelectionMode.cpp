/*
 * Connects the sources editor widget to the application's managers and draws it between the
 * surfaces and their outlines; choices are handled by the widget, not here.
 */
#include "SourceSelectionMode.h"

#include "ofGraphics.h"

#include "Application.h"
#include "gui/Gui.h"

namespace ofx {
namespace velmora {

SourceSelectionMode* SourceSelectionMode::_instance = nullptr;

SourceSelectionMode* SourceSelectionMode::instance() {
    if (_instance == nullptr) _instance = new SourceSelectionMode();
    return _instance;
}

void SourceSelectionMode::setup(Application* app) {
    SourcesEditorWidget* sources = Gui::instance()->getSourcesEditorWidget();
    sources->setSurfaceManager(app->getSurfaceManager());
    sources->setMediaServer(app->getMediaServer());
    sources->setCmdManager(app->getCmdManager());
    // Comes last, since the lists are built from the managers set above.
    sources->setup();
}

void SourceSelectionMode::draw(Application* app) {
    ofPushStyle();
    ofSetColor(255, 255, 255, 255);
    app->getSurfaceManager()->draw();
    ofPopStyle();

    Gui::instance()->getSourcesEditorWidget()->draw();

    SurfaceHighlightWidget* highlight = Gui::instance()->getSurfaceHighlightWidget();
    // Set on every draw, so the shared outlines widget does not depend on another mode's setup
    // having run.
    highlight->setSurfaceManager(app->getSurfaceManager());
    highlight->draw();
}

void SourceSelectionMode::onGuiEvent(Application*, GuiEvent&) {}

} // namespace velmora
} // namespace ofx
