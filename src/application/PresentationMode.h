#pragma once

#include "ApplicationBaseMode.h"

namespace ofx {
namespace velmora {

/// The mode that shows only the mapped output: the active preset's surfaces,
/// no joints, outlines or handles.
///
/// It takes no keys of its own (the application's global keys still work); a
/// mouse press anywhere, with any button, switches to projection mapping mode
/// through `SetApplicationModeCmd`, so one undo returns here. A singleton
/// created on the first `instance()` call and never deleted; it holds no data.
/// Main thread only.
class PresentationMode : public ApplicationBaseMode {
public:
    /// The mode, created on the first call; never null.
    static PresentationMode* instance();

    /// Draws the active preset in opaque white (the surfaces' own colours),
    /// leaving the style as found. Needs the GL context.
    void draw(Application* app) override;
    /// Executes the switch to projection mapping mode; the press goes no further.
    void onMousePressed(Application* app, ofMouseEventArgs& args) override;
    /// Does nothing.
    void onGuiEvent(Application* app, GuiEvent& event) override;

private:
    PresentationMode() = default;

    static PresentationMode* _instance;
};

} // namespace velmora
} // namespace ofx
