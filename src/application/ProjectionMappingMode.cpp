/*
 * Turns keys into calls on the application, and mouse presses into selection, move, vertex and
 * scale edits of the surfaces. A press is claimed by takePress, hit-tested and sent through the
 * Gui, whose reports arrive in onJointPressed, onSurfacePressed, onBackgroundPressed or
 * onGuiEvent, where the commands are executed. The drag that follows changes the surface live,
 * without commands. heldButton, surfaceDragging, dragPosition and the scale and vertices saved at
 * the press carry the state until a release or cancelPress ends it.
 */
#include "ProjectionMappingMode.h"

#include <vector>

#include "ofGraphics.h"

#include "Application.h"
#include "commands/DeselectSurfaceCmd.h"
#include "commands/MvSurfaceVertCmd.h"
#include "commands/ScaleSurfaceFromToCmd.h"
#include "commands/SelSurfaceCmd.h"
#include "commands/SelVertexCmd.h"
#include "commands/StartDragSurfaceCmd.h"
#include "geometry/Vec3.h"
#include "gui/BaseJoint.h"
#include "gui/CircleJoint.h"
#include "gui/Gui.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceType.h"

namespace ofx {
namespace velmora {

ProjectionMappingMode* ProjectionMappingMode::_instance = nullptr;

ProjectionMappingMode* ProjectionMappingMode::instance() {
    if (_instance == nullptr) _instance = new ProjectionMappingMode();
    return _instance;
}

ProjectionMappingMode::ProjectionMappingMode()
    : scaleAtPress(1.0f), dragPosition(0.0f, 0.0f), surfaceDragging(false), layerPanelVisible(true) {}

void ProjectionMappingMode::setup(Application* app) {
    Gui* gui = Gui::instance();
    gui->getSurfaceHighlightWidget()->setSurfaceManager(app->getSurfaceManager());
    gui->getLayerPanelWidget()->setSurfaceManager(app->getSurfaceManager());
    gui->getProjectionEditorWidget()->setSurfaceManager(app->getSurfaceManager());
}

void ProjectionMappingMode::update(Application*) {
    Gui::instance()->getProjectionEditorWidget()->update();
    Gui::instance()->getScaleWidget()->update();
}

void ProjectionMappingMode::draw(Application* app) {
    // The opaque white is needed only by the surfaces; the pop gives the widgets below the style
    // that was current before.
    ofPushStyle();
    ofSetColor(255, 255, 255, 255);
    app->getSurfaceManager()->draw();
    ofPopStyle();

    Gui* gui = Gui::instance();
    gui->getProjectionEditorWidget()->draw();
    if (app->getSurfaceManager()->getSelectedSurface() != nullptr) gui->getScaleWidget()->draw();
    if (layerPanelVisible) gui->getLayerPanelWidget()->draw();
    // Last, so the outlines stay visible over every surface and widget.
    gui->getSurfaceHighlightWidget()->draw();
}

void ProjectionMappingMode::onKeyPressed(Application* app, ofKeyEventArgs& args) {
    // Window y grows downwards, so "up" is -y.
    const float step = app->isShiftKeyDown() ? 10.0f : 1.0f;
    switch (args.key) {
    case 't': app->createSurface(SurfaceType::Triangle); break;
    case 'q': app->createSurface(SurfaceType::Quad); break;
    case 'g': app->createSurface(SurfaceType::GridWarp); break;
    case 'h': app->createSurface(SurfaceType::Hexagon); break;
    case 'c': app->createSurface(SurfaceType::Circle); break;
    // The index goes over unchecked, because eraseSurface ignores a value outside 0 to size() - 1.
    case OF_KEY_BACKSPACE: app->eraseSurface(app->getSurfaceManager()->getSelectedSurfaceIndex()); break;
    // With nothing selected, the first Tab only selects a surface and the next one changes its
    // source.
    case OF_KEY_TAB: app->setNextSource(); break;
    case ' ': app->togglePause(); break;
    case '+': app->scaleUp(); break;
    case '-': app->scaleDown(); break;
    case ',': app->selectPrevSurface(); break;
    case '.': app->selectNextSurface(); break;
    case '<': app->selectPrevVertex(); break;
    case '>': app->selectNextVertex(); break;
    case '0': app->moveLayerUp(); break;
    case '9': app->moveLayerDown(); break;
    case '[': app->removeGridColumn(); break;
    case ']': app->addGridColumn(); break;
    case '{': app->removeGridRow(); break;
    case '}': app->addGridRow(); break;
    case 'd': app->duplicateSurface(); break;
    case 'p': app->togglePerspective(); break;
    case 'l': toggleLayerPanel(); break;
    // Each arrow press is a command of its own, so one undo step. With Shift held, Left passes
    // (-10, 0, 0).
    case OF_KEY_LEFT: app->moveSelection(Vec3(-step, 0.0f, 0.0f)); break;
    case OF_KEY_UP: app->moveSelection(Vec3(0.0f, -step, 0.0f)); break;
    case OF_KEY_RIGHT: app->moveSelection(Vec3(step, 0.0f, 0.0f)); break;
    case OF_KEY_DOWN: app->moveSelection(Vec3(0.0f, step, 0.0f)); break;
    default: break;
    }
}

void ProjectionMappingMode::onMousePressed(Application* app, ofMouseEventArgs& args) {
    // A refused press returns before surfaceDragging is cleared, so a second button does not
    // interrupt the drag already running.
    if (!takePress(app, args)) return;
    surfaceDragging = false;

    Gui* gui = Gui::instance();
    // A press on the handle reaches onGuiEvent from inside this call.
    gui->onMousePressed(args);

    const Vec2 point(args.x, args.y);
    ProjectionEditorWidget* editor = gui->getProjectionEditorWidget();
    BaseJoint* hitJoint = editor->hitTestJoints(point);

    int jointIndex = -1;
    if (hitJoint != nullptr) {
        const std::vector<CircleJoint*>& joints = editor->getJoints();
        // Finds the joint's position in the editor's list, which onJointPressed hands to its
        // commands as the vertex index.
        for (int i = static_cast<int>(joints.size()) - 1; i >= 0; --i) {
            if (joints[static_cast<std::size_t>(i)] == hitJoint) {
                jointIndex = i;
                break;
            }
        }
    }

    // From the top layer down, so the surface drawn on top wins.
    BaseSurface* hitSurface = nullptr;
    // Surfaces are tried only when no joint was hit, so a joint lying over a surface wins. With
    // three surfaces the order is 2, 1, 0, and the first hit ends the search.
    if (hitJoint == nullptr) {
        SurfaceManager* surfaces = app->getSurfaceManager();
        for (int i = surfaces->size() - 1; i >= 0; --i) {
            BaseSurface* surface = surfaces->getSurface(i);
            if (surface->hitTest(point)) {
                hitSurface = surface;
                break;
            }
        }
    }

    // The handle keeps its last place even while hidden (nothing selected):
    // a press there still belongs to it and nothing else.
    if (gui->getScaleWidget()->inside(args.x, args.y)) return;

    if (hitJoint != nullptr) {
        hitJoint->select();
        hitJoint->startDrag();
        gui->notifyJointPressed(args, jointIndex);
    } else if (hitSurface != nullptr) {
        dragPosition = point;
        surfaceDragging = true;
        gui->notifySurfacePressed(args, hitSurface);
    } else {
        gui->notifyBackgroundPressed(args);
    }
}

// Ends the drag only for the button that began it; the release of a refused second button is
// ignored. This also runs from takePress and finishPress, so it must not depend on the position in
// args, which finishPress sets to (0, 0).
void ProjectionMappingMode::onMouseReleased(Application*, ofMouseEventArgs& args) {
    if (heldButton == -1 || args.button != heldButton) return;
    // Must be reset here, or takePress would refuse every later press.
    heldButton = -1;
    Gui* gui = Gui::instance();
    // A scaling is recorded only when the handle's Released event reaches onGuiEvent, so the Gui
    // has to be told of the release.
    gui->onMouseReleased(args);
    surfaceDragging = false;
    gui->getProjectionEditorWidget()->stopDragJoints();
}

// Drops the press without executing a command. A moved surface or vertex stays where the drag left
// it, since its command was executed at the press; only a scaling has to be put back by hand.
void ProjectionMappingMode::cancelPress(Application* app) {
    if (heldButton == -1) return;
    heldButton = -1;
    Gui* gui = Gui::instance();
    ScaleWidget* handle = gui->getScaleWidget();
    if (handle->isDragging()) {
        // The live scaling becomes a command only at the release.
        BaseSurface* selected = app->getSurfaceManager()->getSelectedSurface();
        if (selected != nullptr && selected->getScale() != scaleAtPress) {
            // The saved vertices are set after scaleTo, so the shape is exactly that of the press
            // and not the result of scaling back. They are left out when the vertex count has
            // changed, as they would no longer fit the surface.
            selected->scaleTo(scaleAtPress);
            if (selected->getVertices().size() == verticesAtPress.size()) selected->setVertices(verticesAtPress);
        }
        handle->cancelDrag();
    }
    surfaceDragging = false;
    gui->getProjectionEditorWidget()->stopDragJoints();
}

void ProjectionMappingMode::onMouseDragged(Application*, ofMouseEventArgs& args) {
    // Drags can still arrive after cancelPress while the button is physically down; they must not
    // move anything.
    if (heldButton == -1) return;
    Gui* gui = Gui::instance();
    gui->onMouseDragged(args);
    ProjectionEditorWidget* editor = gui->getProjectionEditorWidget();
    editor->mouseDragged(args);
    if (surfaceDragging) {
        const Vec2 point(args.x, args.y);
        const Vec2 offset = point - dragPosition;
        editor->moveSelectedSurface(Vec3(offset.x, offset.y, 0.0f));
        // Moved along with the pointer, so each offset covers only the step since the last event.
        // A press at (100, 100) dragged to (104, 103) and then (110, 103) moves the surface by (4,
        // 3) and then (6, 0).
        dragPosition = point;
    }
}

// Executes two commands, hence two undo steps. The selection comes first, so undo meets the vertex
// move before the change of selection.
void ProjectionMappingMode::onJointPressed(Application* app, GuiJointEvent& event) {
    SurfaceManager* surfaces = app->getSurfaceManager();
    app->getCmdManager()->exec(new SelVertexCmd(surfaces, event.jointIndex));
    // Records the vertex before the drag; the drag itself runs without commands.
    app->getCmdManager()->exec(new MvSurfaceVertCmd(event.jointIndex, surfaces->getSelectedSurface()));
}

// The pressed surface has to be selected before the drag, because onMouseDragged moves whichever
// surface is selected. A press on an unselected surface therefore makes two undo steps, on the
// selected one just one.
void ProjectionMappingMode::onSurfacePressed(Application* app, GuiSurfaceEvent& event) {
    SurfaceManager* surfaces = app->getSurfaceManager();
    if (event.surface != surfaces->getSelectedSurface()) {
        app->getCmdManager()->exec(new SelSurfaceCmd(surfaces, event.surface));
    }
    // Recorded even when the press ends without a move, so every press on a
    // surface is one undo step.
    app->getCmdManager()->exec(new StartDragSurfaceCmd(event.surface));
}

void ProjectionMappingMode::onBackgroundPressed(Application* app, GuiBackgroundEvent&) {
    SurfaceManager* surfaces = app->getSurfaceManager();
    // With nothing selected no command is executed, so clicks on the empty background do not fill
    // the undo history.
    if (surfaces->getSelectedSurface() != nullptr) app->getCmdManager()->exec(new DeselectSurfaceCmd(surfaces));
}

void ProjectionMappingMode::onGuiEvent(Application* app, GuiEvent& event) {
    ScaleWidget* handle = Gui::instance()->getScaleWidget();
    if (event.widget != handle) return;
    BaseSurface* selected = app->getSurfaceManager()->getSelectedSurface();
    if (selected == nullptr) return;

    switch (event.args.type) {
    case ofMouseEventArgs::Pressed:
        // Kept for the release, which needs the starting state for its command, and for
        // cancelPress, which restores it.
        scaleAtPress = selected->getScale();
        verticesAtPress = selected->getVertices();
        break;
    case ofMouseEventArgs::Dragged:
        // Live scaling; the whole drag becomes one command on release.
        selected->scaleTo(handle->getScale());
        break;
    case ofMouseEventArgs::Released:
        // A handle press that ends at the starting scale records nothing. After a drag from 1 to
        // 1.4 the surface is already at 1.4, so the command is given the old scale and vertices
        // along with the new scale.
        if (selected->getScale() != scaleAtPress) {
            app->getCmdManager()->exec(
                new ScaleSurfaceFromToCmd(selected, scaleAtPress, verticesAtPress, selected->getScale()));
        }
        break;
    default: break;
    }
}

// Changes only what draw shows and goes through no command, so undo does not affect it.
void ProjectionMappingMode::toggleLayerPanel() { layerPanelVisible = !layerPanelVisible; }

} // namespace velmora
} // namespace ofx
