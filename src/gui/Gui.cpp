/*
 * Keeps one hub object that owns the widgets by value and turns calls and widget reports into
 * events. Each notify call builds a small record on the stack, copies the mouse arguments into it
 * and sends it with the hub as sender. Mouse input handed to the hub goes to the scale widget,
 * whose own event comes back through a listener and leaves again as the hub's general event. A
 * second listener clears widget references to a surface that is about to be deleted.
 */
#include "Gui.h"

#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

Gui* Gui::_instance = nullptr;

Gui* Gui::instance() {
    // No lock guards this check, so two threads arriving together could each create a hub.
    if (_instance == nullptr) _instance = new Gui();
    return _instance;
}

Gui::Gui() {
    // The member widgets are already constructed when this body runs, so their events can be
    // subscribed to here.
    ofAddListener(scaleWidget.widgetEvent, this, &Gui::onScaleWidgetEvent, 200);
    ofAddListener(SurfaceManager::surfaceDeletingEvent(), this, &Gui::onSurfaceDeleting, 200);
}

Gui::~Gui() {
    // Removal names the same object, method and priority as the registration in the constructor;
    // change both together.
    ofRemoveListener(SurfaceManager::surfaceDeletingEvent(), this, &Gui::onSurfaceDeleting, 200);
    ofRemoveListener(scaleWidget.widgetEvent, this, &Gui::onScaleWidgetEvent, 200);
}

ScaleWidget* Gui::getScaleWidget() { return &scaleWidget; }
LayerPanelWidget* Gui::getLayerPanelWidget() { return &layerPanelWidget; }
SurfaceHighlightWidget* Gui::getSurfaceHighlightWidget() { return &surfaceHighlightWidget; }
TextureHighlightWidget* Gui::getTextureHighlightWidget() { return &textureHighlightWidget; }
TextureEditorWidget* Gui::getTextureEditorWidget() { return &textureEditorWidget; }
ProjectionEditorWidget* Gui::getProjectionEditorWidget() { return &projectionEditorWidget; }
SourcesEditorWidget* Gui::getSourcesEditorWidget() { return &sourcesEditorWidget; }

void Gui::notifyJointPressed(ofMouseEventArgs& args, int jointIndex) {
    // The record lives only for this call: a listener that needs it later has to copy it.
    GuiJointEvent event;
    event.args = args;
    event.jointIndex = jointIndex;
    ofNotifyEvent(jointPressedEvent, event, this);
}

void Gui::notifyJointReleased(ofMouseEventArgs& args, int jointIndex) {
    GuiJointEvent event;
    event.args = args;
    event.jointIndex = jointIndex;
    ofNotifyEvent(jointReleasedEvent, event, this);
}

void Gui::notifyJointDragged(ofMouseEventArgs& args, int jointIndex) {
    GuiJointEvent event;
    event.args = args;
    event.jointIndex = jointIndex;
    ofNotifyEvent(jointDraggedEvent, event, this);
}

void Gui::notifySurfacePressed(ofMouseEventArgs& args, BaseSurface* surface) {
    GuiSurfaceEvent event;
    event.args = args;
    event.surface = surface;
    ofNotifyEvent(surfacePressedEvent, event, this);
}

void Gui::notifySurfaceReleased(ofMouseEventArgs& args, BaseSurface* surface) {
    GuiSurfaceEvent event;
    event.args = args;
    event.surface = surface;
    ofNotifyEvent(surfaceReleasedEvent, event, this);
}

void Gui::notifySurfaceDragged(ofMouseEventArgs& args, BaseSurface* surface) {
    GuiSurfaceEvent event;
    event.args = args;
    event.surface = surface;
    ofNotifyEvent(surfaceDraggedEvent, event, this);
}

void Gui::notifyBackgroundPressed(ofMouseEventArgs& args) {
    GuiBackgroundEvent event;
    event.args = args;
    ofNotifyEvent(backgroundPressedEvent, event, this);
}

void Gui::onMousePressed(ofMouseEventArgs& args) { scaleWidget.onMousePressed(args); }
void Gui::onMouseReleased(ofMouseEventArgs& args) { scaleWidget.onMouseReleased(args); }
void Gui::onMouseDragged(ofMouseEventArgs& args) { scaleWidget.onMouseDragged(args); }

void Gui::onScaleWidgetEvent(GuiWidgetEvent& widgetEvent) {
    GuiEvent event;
    event.args = widgetEvent.args;
    // The address equals what getScaleWidget returns, so a listener can compare pointers to
    // recognise the sender.
    event.widget = &scaleWidget;
    ofNotifyEvent(guiEvent, event, this);
}

void Gui::onSurfaceDeleting(BaseSurface*& surface) {
    // These calls must finish before the deletion goes on, since a pointer kept past it would
    // dangle.
    textureEditorWidget.forgetSurface(surface);
    textureHighlightWidget.forgetSurface(surface);
    scaleWidget.forgetSurface(surface);
    projectionEditorWidget.forgetSurface(surface);
}

} // namespace velmora
} // namespace ofx
