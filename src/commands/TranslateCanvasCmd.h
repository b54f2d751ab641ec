#pragma once

#include "ofVec3f.h"

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class Application;

/// Records a pan of the texture mapping canvas; undo moves the canvas back.
///
/// Issued when a canvas drag ends with the canvas moved: the pan has put the
/// canvas there already, so exec (setting the current mode's translation to
/// the translation after) changes nothing visible. Undo sets the then current
/// mode's translation to the translation before; since a mode switch is
/// itself an undo step, that is texture mapping mode again. Logs "exec" and
/// "undo". The application is not owned. Main thread only.
class TranslateCanvasCmd : public BaseUndoCmd {
public:
    /// Stores the application (not owned) and the canvas translations before
    /// and after the pan (window pixels).
    TranslateCanvasCmd(Application* app, ofVec3f before, ofVec3f after);

    /// Logs "exec", puts the current mode's canvas at the translation after.
    void exec() override;
    /// Logs "undo", puts the current mode's canvas at the translation before.
    void undo() override;

private:
    Application* app;
    ofVec3f before;
    ofVec3f after;
};

} // namespace velmora
} // namespace ofx
