/*
 * Writes one of two stored translations to the application's current state: the later one on exec,
 * the earlier one on undo.
 */
#include "TranslateCanvasCmd.h"

#include "application/Application.h"
#include "application/ApplicationBaseMode.h"

namespace ofx {
namespace velmora {

TranslateCanvasCmd::TranslateCanvasCmd(Application* app, ofVec3f before, ofVec3f after)
    : app(app), before(before), after(after) {}

void TranslateCanvasCmd::exec() {
    logExec("TranslateCanvasCmd");
    app->getState()->setTranslation(after);
}

void TranslateCanvasCmd::undo() {
    logUndo("TranslateCanvasCmd");
    // The state is fetched at call time, so the translation goes to whichever mode is current
    // then.
    app->getState()->setTranslation(before);
}

} // namespace velmora
} // namespace ofx
