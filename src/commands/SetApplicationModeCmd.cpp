#include "SetApplicationModeCmd.h"

#include "ofAppRunner.h"

#include "application/Application.h"
#include "application/ApplicationBaseMode.h"
#include "application/PresentationMode.h"
#include "application/SourceSelectionMode.h"
#include "gui/Gui.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

SetApplicationModeCmd::SetApplicationModeCmd(Application* app, ApplicationBaseMode* mode)
    : app(app), mode(mode), previousMode(nullptr), previousTranslation(0.0f, 0.0f, 0.0f) {}

void SetApplicationModeCmd::exec() {
    previousMode = app->getState();
    // A held button's release will reach only the new mode, which never saw
    // its press; both are told before anything is captured.
    previousMode->cancelPress(app);
    mode->cancelPress(app);
    app->setState(mode);
    mode->setTranslation(ofVec3f(0.0f, 0.0f, 0.0f));
    // Read after the reset: re-entering the current mode remembers the origin.
    previousTranslation = previousMode->getTranslation();

    Gui* gui = Gui::instance();
    gui->getTextureEditorWidget()->setSurface(app->getSurfaceManager()->getSelectedSurface());
    gui->getTextureHighlightWidget()->findConsumerSurfaces();
    applyCursorAndSourceLists(mode);
}

void SetApplicationModeCmd::undo() {
    logUndo("SetApplicationModeCmd");
    app->getState()->cancelPress(app);
    previousMode->cancelPress(app);
    app->setState(previousMode);
    app->getState()->setTranslation(previousTranslation);
    Gui::instance()->getTextureEditorWidget()->setSurface(app->getSurfaceManager()->getSelectedSurface());
    applyCursorAndSourceLists(previousMode);
}

// Works from the mode alone, comparing it with the shared mode instances, so exec and undo can
// both use it and no earlier cursor or list state needs saving.
void SetApplicationModeCmd::applyCursorAndSourceLists(ApplicationBaseMode* mode) {
    if (mode == PresentationMode::instance()) {
        ofHideCursor();
    } else {
        ofShowCursor();
    }
    SourcesEditorWidget* sources = Gui::instance()->getSourcesEditorWidget();
    if (mode == SourceSelectionMode::instance()) {
        sources->enable();
    } else {
        sources->disable();
    }
}

} // namespace velmora
} // namespace ofx
