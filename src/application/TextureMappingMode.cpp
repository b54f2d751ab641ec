#include "TextureMappingMode.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofPolyline.h"

#include "Application.h"
#include "commands/CmdManager.h"
#include "commands/DeselectTexCoordCmd.h"
#include "commands/MvAllTexCoordsCmd.h"
#include "commands/SaveTexCoordPosCmd.h"
#include "commands/SelTexCoordCmd.h"
#include "commands/SetTexMapDrawModeCmd.h"
#include "commands/TranslateCanvasCmd.h"
#include "geometry/Vec3.h"
#include "gui/CircleJoint.h"
#include "gui/Gui.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

TextureMappingMode* TextureMappingMode::_instance = nullptr;

TextureMappingMode* TextureMappingMode::instance() {
    if (_instance == nullptr) _instance = new TextureMappingMode();
    return _instance;
}

TextureMappingMode::TextureMappingMode()
    : canvasPanning(false),
      texCoordsDragging(false),
      drawMode(0),
      clickPosition(0.0f, 0.0f, 0.0f),
      canvasTranslation(0.0f, 0.0f, 0.0f),
      canvasTranslationAtPress(0.0f, 0.0f, 0.0f),
      canvasTranslationBeforePan(0.0f, 0.0f, 0.0f),
      texCoordAtPress(0.0f, 0.0f), jointPressSurface(nullptr), pressedJoint(-1) {}

void TextureMappingMode::setup(Application* app) {
    Gui::instance()->getTextureHighlightWidget()->setSurfaceManager(app->getSurfaceManager());
}

void TextureMappingMode::update(Application* app) {
    followSelection(app);
    Gui::instance()->getTextureEditorWidget()->update();
}

void TextureMappingMode::followSelection(Application* app) {
    TextureEditorWidget* editor = Gui::instance()->getTextureEditorWidget();
    BaseSurface* selected = app->getSurfaceManager()->getSelectedSurface();
    if (editor->getSurface() != selected) editor->setSurface(selected);
}

void TextureMappingMode::draw(Application* app) {
    Gui* gui = Gui::instance();
    const float tx = canvasTranslation.x;
    const float ty = canvasTranslation.y;

    // setDrawMode accepts any number; one outside 0 to 2 leaves out both the texture and the
    // surfaces, while the outlines are still drawn.
    if (drawMode >= 0 && drawMode <= 2) {
        ofPushMatrix();
        ofTranslate(tx, ty, 0.0f);
        drawTexture(app);
        ofPopMatrix();
    }

    // The surfaces stay where they are in the output: no canvas offset.
    if (drawMode == 0 || drawMode == 1) {
        ofPushStyle();
        // In mode 0 the surfaces are translucent, so the texture drawn before them shows through.
        ofSetColor(255, 255, 255, drawMode == 0 ? 150 : 255);
        app->getSurfaceManager()->draw();
        ofPopStyle();
    }

    if (drawMode != 2) {
        SurfaceHighlightWidget* outlines = gui->getSurfaceHighlightWidget();
        outlines->setSurfaceManager(app->getSurfaceManager());
        outlines->draw();
    }

    // The same offset as for the texture, so the joints and outlines stay on the texels they mark
    // while the canvas is panned.
    ofPushMatrix();
    ofTranslate(tx, ty, 0.0f);
    gui->getTextureHighlightWidget()->draw();
    gui->getTextureEditorWidget()->draw();
    ofPopMatrix();
}

void TextureMappingMode::onKeyPressed(Application* app, ofKeyEventArgs& args) {
    followSelection(app);
    // Window y grows downwards, so "up" is -y.
    const float step = app->isShiftKeyDown() ? 10.0f : 1.0f;
    switch (args.key) {
    case OF_KEY_TAB: app->setNextSource(); break;
    case ' ': app->togglePause(); break;
    case '0': app->getCmdManager()->exec(new SetTexMapDrawModeCmd(this, getNextDrawMode())); break;
    case '9': app->getCmdManager()->exec(new SetTexMapDrawModeCmd(this, getPrevDrawMode())); break;
    case '<': app->selectPrevTexCoord(); break;
    case '>': app->selectNextTexCoord(); break;
    case OF_KEY_LEFT: moveSelectedTexCoord(app, Vec2(-step, 0.0f)); break;
    case OF_KEY_UP: moveSelectedTexCoord(app, Vec2(0.0f, -step)); break;
    case OF_KEY_RIGHT: moveSelectedTexCoord(app, Vec2(step, 0.0f)); break;
    case OF_KEY_DOWN: moveSelectedTexCoord(app, Vec2(0.0f, step)); break;
    default: break;
    }
}

void TextureMappingMode::onMousePressed(Application* app, ofMouseEventArgs& args) {
    if (!takePress(app, args)) return;
    canvasPanning = false;
    texCoordsDragging = false;
    jointPressSurface = nullptr;
    pressedJoint = -1;

    followSelection(app);
    BaseSurface* surface = app->getSurfaceManager()->getSelectedSurface();
    if (surface == nullptr) return;

    clickPosition = ofVec3f(args.x, args.y, 0.0f);
    canvasTranslationAtPress = canvasTranslation;

    // From here on the press is in canvas pixels, the joints' and the texture's space.
    args.x -= canvasTranslation.x;
    args.y -= canvasTranslation.y;

    Gui* gui = Gui::instance();
    TextureEditorWidget* editor = gui->getTextureEditorWidget();
    CmdManager* commands = app->getCmdManager();

    CircleJoint* hitJoint = editor->hitTestJoints(Vec2(args.x, args.y));
    if (hitJoint != nullptr) {
        hitJoint->mousePressed(args);
        const std::vector<CircleJoint*>& joints = *editor->getJoints();
        const int index = static_cast<int>(std::find(joints.begin(), joints.end(), hitJoint) - joints.begin());
        if (!hitJoint->isSelected()) commands->exec(new SelTexCoordCmd(editor, index));
        hitJoint->startDrag();
        jointPressSurface = surface;
        pressedJoint = index;
        // Read by joint index, as the release reads it. The whole list is kept
        // too: one of four joints drags the others along (a grid warp's corner
        // spreads the whole grid), and undo must give all of them back.
        texCoordsAtPress = surface->getTexCoords();
        const std::size_t at = static_cast<std::size_t>(index);
        if (at < texCoordsAtPress.size()) texCoordAtPress = texCoordsAtPress[at];
        return;
    }

    if (surface->getTextureHitArea().inside(args.x, args.y)) {
        clickPosition = ofVec3f(args.x, args.y, 0.0f);
        texCoordsDragging = true;
        if (editor->getSelectedTexCoord() != -1) commands->exec(new DeselectTexCoordCmd(editor));
        commands->exec(new MvAllTexCoordsCmd(surface, editor));
        return;
    }

    // Comes back synchronously through the application to onBackgroundPressed.
    gui->notifyBackgroundPressed(args);
}

void TextureMappingMode::onBackgroundPressed(Application* app, GuiBackgroundEvent&) {
    TextureEditorWidget* editor = Gui::instance()->getTextureEditorWidget();
    bool anySelected = false;
    for (CircleJoint* joint : *editor->getJoints()) anySelected = anySelected || joint->isSelected();
    if (anySelected) app->getCmdManager()->exec(new DeselectTexCoordCmd(editor));
    // Set whether or not a joint was selected, so one press can both deselect and begin a pan.
    canvasPanning = true;
}

void TextureMappingMode::onMouseReleased(Application* app, ofMouseEventArgs& args) {
    if (heldButton == -1 || args.button != heldButton) return;
    heldButton = -1;

    // Only a pan that a background press in this mode began is recorded: the
    // translation at an older press, or one seen before the mode was entered
    // again (which puts the canvas at the origin), is no pan.
    const bool panned = canvasPanning;
    canvasPanning = false;

    // The canvas is already where the pan left it; the command only records
    // where it was, for undo.
    if (panned && canvasTranslationAtPress != canvasTranslation) {
        app->getCmdManager()->exec(new TranslateCanvasCmd(app, canvasTranslationAtPress, canvasTranslation));
    }

    // Only a drag that began on a joint of the surface the editor still edits
    // is recorded; a joint selected since by a key is no drag.
    TextureEditorWidget* editor = Gui::instance()->getTextureEditorWidget();
    BaseSurface* surface = jointPressSurface;
    if (surface != nullptr && surface == editor->getSurface()) {
        // A drag step since the last frame is only in the joint yet.
        editor->update();
        if (surface->getTexCoords() != texCoordsAtPress) {
            app->getCmdManager()->exec(
                new SaveTexCoordPosCmd(surface, pressedJoint, texCoordAtPress, texCoordsAtPress));
        }
    }
    jointPressSurface = nullptr;
    pressedJoint = -1;

    canvasTranslationBeforePan = canvasTranslation;
    texCoordsDragging = false;
    editor->stopDragJoints();
}

void TextureMappingMode::cancelPress(Application*) {
    if (heldButton == -1) return;
    heldButton = -1;
    TextureEditorWidget* editor = Gui::instance()->getTextureEditorWidget();
    // What a pan or a joint drag did lives without a command until the release.
    if (canvasPanning) setTranslation(canvasTranslationAtPress);
    if (jointPressSurface != nullptr && jointPressSurface == editor->getSurface()) {
        editor->restoreTexCoordsOf(jointPressSurface, texCoordsAtPress);
    }
    canvasPanning = false;
    texCoordsDragging = false;
    jointPressSurface = nullptr;
    pressedJoint = -1;
    editor->stopDragJoints();
}

void TextureMappingMode::onMouseDragged(Application*, ofMouseEventArgs& args) {
    if (heldButton == -1) return;
    if (canvasPanning) {
        canvasTranslation = canvasTranslationBeforePan + (ofVec3f(args.x, args.y, 0.0f) - clickPosition);
        return;
    }

    args.x -= canvasTranslation.x;
    args.y -= canvasTranslation.y;

    TextureEditorWidget* editor = Gui::instance()->getTextureEditorWidget();
    editor->onMouseDragged(args);

    if (texCoordsDragging) {
        const ofVec3f position(args.x, args.y, 0.0f);
        const ofVec3f step = position - clickPosition;
        editor->moveTexCoords(Vec2(step.x, step.y));
        clickPosition = position;
    }
}

void TextureMappingMode::onGuiEvent(Application*, GuiEvent&) {}

ofVec3f TextureMappingMode::getTranslation() { return canvasTranslation; }

void TextureMappingMode::setTranslation(ofVec3f translation) {
    canvasTranslation = translation;
    // Both fields change together, because a pan adds to this one. If it stayed at (50, -10) while
    // the canvas was put at (20, 0), the next pan would begin with a jump of (30, -10).
    canvasTranslationBeforePan = translation;
}

void TextureMappingMode::setDrawMode(int mode) { drawMode = mode; }

int TextureMappingMode::getDrawMode() { return drawMode; }

int TextureMappingMode::getNextDrawMode() {
    const int next = drawMode + 1;
    // From mode 2 the sum is 3, which wraps to 0.
    return next > 2 ? 0 : next;
}

int TextureMappingMode::getPrevDrawMode() {
    const int previous = drawMode - 1;
    // From mode 0 the difference is -1, which wraps to 2.
    return previous < 0 ? 2 : previous;
}

void TextureMappingMode::drawTexture(Application* app) {
    BaseSurface* surface = app->getSurfaceManager()->getSelectedSurface();
    if (surface == nullptr) return;
    // The preview mesh's coordinates run 0..1, while textures address pixels
    // unless the switch is on.
    const bool wasNormalized = ofGetUsingNormalizedTexCoords();
    ofEnableNormalizedTexCoords();
    ofSetColor(255, 255, 255, 255);
    // Drawn at the origin because draw has already translated the matrix by the canvas offset;
    // adding it here would apply it twice.
    surface->drawTexture(Vec3(0.0f, 0.0f, 0.0f));
    if (!wasNormalized) ofDisableNormalizedTexCoords();
}

void TextureMappingMode::moveSelectedTexCoord(Application* app, Vec2 by) {
    if (app->getSurfaceManager()->getSelectedSurface() == nullptr) return;
    // The index is passed on even when it is -1, which moves all the coordinates. Shift with up,
    // for example, arrives here as (0, -10).
    app->moveTexCoord(Gui::instance()->getTextureEditorWidget()->getSelectedTexCoord(), by);
}

} // namespace velmora
} // namespace ofx
