#pragma once

#include "ofEvent.h"
#include "ofMouseEventArgs.h"

#include "GuiBackgroundEvent.h"
#include "GuiEvent.h"
#include "GuiJointEvent.h"
#include "GuiSurfaceEvent.h"
#include "GuiWidgetEvent.h"
#include "LayerPanelWidget.h"
#include "ProjectionEditorWidget.h"
#include "ScaleWidget.h"
#include "SourcesEditorWidget.h"
#include "SurfaceHighlightWidget.h"
#include "TextureEditorWidget.h"
#include "TextureHighlightWidget.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// The hub of the editor's on-screen widgets: owns them and announces mouse
/// actions on them.
///
/// The editing modes hit-test the mouse themselves and report what a press
/// met (a joint, a surface, the background) through the notify operations;
/// the application listens to the hub and hands each report back to the
/// current mode, which then executes commands. The scale handle reports its
/// own presses, drags and releases, which the hub re-sends as `guiEvent`
/// carrying the handle. All events are notified synchronously, with the hub
/// as sender: a command a listener executes has run before the notify call
/// returns. Listeners of the system's own register with priority 200.
///
/// The hub is also where the widgets let go of a surface: it listens to
/// `SurfaceManager::surfaceDeletingEvent` and, before any surface is deleted,
/// has every widget that keeps a pointer to it forget it.
///
/// A singleton created on the first `instance()` call (the application's
/// constructor) and never destroyed; the widgets live as long as the process.
/// Main thread only.
class Gui {
public:
    /// A press on a joint of the vertex editor; heard by the application.
    ofEvent<GuiJointEvent> jointPressedEvent;
    /// Never notified by the system.
    ofEvent<GuiJointEvent> jointReleasedEvent;
    /// Never notified by the system.
    ofEvent<GuiJointEvent> jointDraggedEvent;
    /// A press on a surface; heard by the application.
    ofEvent<GuiSurfaceEvent> surfacePressedEvent;
    /// Never notified by the system.
    ofEvent<GuiSurfaceEvent> surfaceReleasedEvent;
    /// Never notified by the system.
    ofEvent<GuiSurfaceEvent> surfaceDraggedEvent;
    /// A press that met neither a joint nor a surface; heard by the application.
    ofEvent<GuiBackgroundEvent> backgroundPressedEvent;
    /// The scale handle's press (type 0), drag steps (3) and release (2), with
    /// `widget` the scale widget; heard by the application.
    ofEvent<GuiEvent> guiEvent;

    /// The hub, created with its widgets on the first call; never null.
    static Gui* instance();

    // The widgets and events are identities that others hold pointers to.
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    /// The scale handle (owned by the hub; stable for the process's life).
    ScaleWidget* getScaleWidget();
    /// The layer panel (owned by the hub).
    LayerPanelWidget* getLayerPanelWidget();
    /// The surface outlines (owned by the hub).
    SurfaceHighlightWidget* getSurfaceHighlightWidget();
    /// The texture-area outlines (owned by the hub).
    TextureHighlightWidget* getTextureHighlightWidget();
    /// The texture-coordinate editor (owned by the hub).
    TextureEditorWidget* getTextureEditorWidget();
    /// The vertex editor (owned by the hub).
    ProjectionEditorWidget* getProjectionEditorWidget();
    /// The source lists (owned by the hub).
    SourcesEditorWidget* getSourcesEditorWidget();

    /// Notifies `jointPressedEvent` with a copy of `args` and `jointIndex`.
    void notifyJointPressed(ofMouseEventArgs& args, int jointIndex);
    /// Notifies `jointReleasedEvent` the same way.
    void notifyJointReleased(ofMouseEventArgs& args, int jointIndex);
    /// Notifies `jointDraggedEvent` the same way.
    void notifyJointDragged(ofMouseEventArgs& args, int jointIndex);
    /// Notifies `surfacePressedEvent` with a copy of `args` and `surface` (not owned).
    void notifySurfacePressed(ofMouseEventArgs& args, BaseSurface* surface);
    /// Notifies `surfaceReleasedEvent` the same way.
    void notifySurfaceReleased(ofMouseEventArgs& args, BaseSurface* surface);
    /// Notifies `surfaceDraggedEvent` the same way.
    void notifySurfaceDragged(ofMouseEventArgs& args, BaseSurface* surface);
    /// Notifies `backgroundPressedEvent` with a copy of `args`.
    void notifyBackgroundPressed(ofMouseEventArgs& args);

    /// Passes a press to the scale widget and to nothing else (projection
    /// mapping mode calls it before its own handling of the press).
    void onMousePressed(ofMouseEventArgs& args);
    /// Passes a release to the scale widget only.
    void onMouseReleased(ofMouseEventArgs& args);
    /// Passes a drag to the scale widget only.
    void onMouseDragged(ofMouseEventArgs& args);

    /// Listener of the scale widget's `widgetEvent`: notifies `guiEvent` with a
    /// copy of the event's `args` and the scale widget as `widget`.
    void onScaleWidgetEvent(GuiWidgetEvent& event);
    /// Listener of `SurfaceManager::surfaceDeletingEvent`: the texture
    /// editor, the texture outlines, the scale handle and the vertex editor
    /// forget `surface` before it is deleted.
    void onSurfaceDeleting(BaseSurface*& surface);

private:
    /// Constructs the widgets, listens to the scale widget (priority 200) and
    /// to the announcement of surfaces about to be deleted.
    Gui();
    /// Stops listening to the scale widget; never runs for the singleton.
    ~Gui();

    static Gui* _instance;

    ScaleWidget scaleWidget;
    LayerPanelWidget layerPanelWidget;
    SurfaceHighlightWidget surfaceHighlightWidget;
    TextureHighlightWidget textureHighlightWidget;
    TextureEditorWidget textureEditorWidget;
    ProjectionEditorWidget projectionEditorWidget;
    SourcesEditorWidget sourcesEditorWidget;
};

} // namespace velmora
} // namespace ofx
