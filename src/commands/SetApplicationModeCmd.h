#pragma once

#include "ofVec3f.h"

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class Application;
class ApplicationBaseMode;

/// Switches the application's mode, the one way modes change; undo returns to
/// the previous mode as it was left.
///
/// Exec, in this order: remembers the current mode; makes the new mode current
/// (`Application::setState`); puts the new mode's canvas at the origin;
/// remembers the previous mode's canvas translation (after that reset, so
/// entering the mode already current remembers the origin); gives the texture
/// editor the selected surface; refreshes the texture outlines' list of
/// surfaces sharing its source; hides the cursor for presentation mode and
/// shows it for any other; enables the source lists for source selection mode
/// and disables them for any other. Undo makes the previous mode current
/// again with the remembered translation, gives the texture editor the
/// selected surface, and sets the cursor and source lists for that mode; it
/// does not refresh the texture outlines. Logs only "undo", no "exec". The
/// application and modes are not owned. Main thread only.
class SetApplicationModeCmd : public BaseUndoCmd {
public:
    /// Stores the application and the mode to switch to (neither owned).
    SetApplicationModeCmd(Application* app, ApplicationBaseMode* mode);

    /// Switches to the new mode (above); no log line.
    void exec() override;
    /// Logs "undo", returns to the remembered mode and translation.
    void undo() override;

private:
    /// The cursor and the source lists as `mode` wants them.
    static void applyCursorAndSourceLists(ApplicationBaseMode* mode);

    Application* app;
    ApplicationBaseMode* mode;
    ApplicationBaseMode* previousMode;
    ofVec3f previousTranslation;
};

} // namespace velmora
} // namespace ofx
