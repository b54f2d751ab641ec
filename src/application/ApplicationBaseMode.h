#pragma once

#include "ofKeyEventArgs.h"
#include "ofMouseEventArgs.h"
#include "ofVec3f.h"

#include "gui/GuiBackgroundEvent.h"
#include "gui/GuiEvent.h"
#include "gui/GuiJointEvent.h"
#include "gui/GuiSurfaceEvent.h"

namespace ofx {
namespace velmora {

class Application;

/// The interface of the editor's four modes (presentation, texture mapping,
/// projection mapping, source selection): states of the application.
///
/// The application passes the current mode every frame's update and draw, the
/// keys it does not handle itself, all mouse events and the Gui hub's reports,
/// each with the application the mode works for; the mode decides what they
/// mean. Every operation but `onGuiEvent` has an empty default, so a mode
/// overrides only what it reacts to. Modes change only through
/// `SetApplicationModeCmd`, which also does the rest of a switch (canvas reset,
/// cursor, texture editor, source lists).
///
/// Each mode is a singleton behind a static `instance()`, created on the first
/// call and never deleted, which is why the destructor is neither virtual nor
/// public. Modes are compared by pointer identity with the `instance()`
/// results. Main thread only.
class ApplicationBaseMode {
public:
    /// One-time preparation, from `Application::setup`. Default: nothing.
    virtual void setup(Application* app);
    /// Per-frame update of the current mode. Default: nothing.
    virtual void update(Application* app);
    /// Per-frame drawing of the current mode. Default: nothing. Needs the GL context.
    virtual void draw(Application* app);
    /// Makes `mode` the application's current mode (`Application::setState`);
    /// no mode overrides it.
    virtual void setState(Application* app, ApplicationBaseMode* mode);

    /// A key the application did not take itself. Default: nothing.
    virtual void onKeyPressed(Application* app, ofKeyEventArgs& args);
    /// A mouse press. Default: nothing.
    virtual void onMousePressed(Application* app, ofMouseEventArgs& args);
    /// A mouse release. Default: nothing.
    virtual void onMouseReleased(Application* app, ofMouseEventArgs& args);
    /// A mouse drag. Default: nothing.
    virtual void onMouseDragged(Application* app, ofMouseEventArgs& args);

    /// The Gui hub's report of a press on a vertex joint. Default: nothing.
    virtual void onJointPressed(Application* app, GuiJointEvent& event);
    /// The Gui hub's report of a press on a surface. Default: nothing.
    virtual void onSurfacePressed(Application* app, GuiSurfaceEvent& event);
    /// The Gui hub's report of a press on the background. Default: nothing.
    virtual void onBackgroundPressed(Application* app, GuiBackgroundEvent& event);
    /// The Gui hub's widget report (the scale handle). Every mode defines it.
    virtual void onGuiEvent(Application* app, GuiEvent& event) = 0;

    /// Ends a mouse press this mode saw and no release has ended yet, without
    /// recording anything: the mode is being left or entered while a button
    /// may be held, and that button's release will not reach it. What the
    /// press did live without a command is put back; what a command of the
    /// press already records stays. Called by `SetApplicationModeCmd` on the
    /// mode left and the mode entered. Default: nothing.
    virtual void cancelPress(Application* app);
    /// Ends a mouse press this mode saw and no release has ended yet as its
    /// release would, recording what that release records. The application
    /// calls it before a key acts while a button is held, so that the key
    /// (an undo, say) finds every step of the drag recorded and no drag goes
    /// on past it. Default: when `takePress` holds a button, `onMouseReleased`
    /// with a release of that button (no release handling reads its position);
    /// otherwise nothing.
    virtual void finishPress(Application* app);

    /// The mode's canvas offset in window pixels. Default: (0, 0, 0), always.
    virtual ofVec3f getTranslation();
    /// Sets the canvas offset. Default: nothing (only texture mapping mode has one).
    virtual void setTranslation(ofVec3f translation);

protected:
    ApplicationBaseMode() = default;
    ~ApplicationBaseMode() = default;
    ApplicationBaseMode(const ApplicationBaseMode&) = delete;
    ApplicationBaseMode& operator=(const ApplicationBaseMode&) = delete;

    /// For the editing modes' presses: whether the press `args` begins a new
    /// drag, which then holds `heldButton`. A second button while one is held
    /// would start a second drag over the first, which then goes on with no
    /// command to record it: such presses are refused. The held button pressed
    /// again means its release never arrived; the drag it began is first ended
    /// through `onMouseReleased` as that release would have ended it.
    bool takePress(Application* app, ofMouseEventArgs& args);

    /// The button of the press seen here that no release has ended; -1 for none.
    int heldButton = -1;
};

} // namespace velmora
} // namespace ofx
