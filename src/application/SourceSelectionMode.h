#pragma once

#include "ApplicationBaseMode.h"

namespace ofx {
namespace velmora {

/// The mode in which the selected surface gets its source from the image,
/// video and generated-source lists.
///
/// The lists belong to the Gui hub's sources editor widget; their toggles hear
/// the platform's mouse events themselves, and a choice executes a source
/// command. The mode itself takes no keys or mouse events. A singleton created
/// on the first `instance()` call and never deleted; it holds no data. Main
/// thread only.
class SourceSelectionMode : public ApplicationBaseMode {
public:
    /// The mode, created on the first call; never null.
    static SourceSelectionMode* instance();

    /// Gives the sources editor widget the application's surface manager,
    /// media server and command manager, then builds its lists.
    void setup(Application* app) override;
    /// Draws the active preset in opaque white, then the source lists, then the
    /// surface outlines (the selected one brighter). Needs the GL context.
    void draw(Application* app) override;
    /// Does nothing.
    void onGuiEvent(Application* app, GuiEvent& event) override;

private:
    SourceSelectionMode() = default;

    static SourceSelectionMode* _instance;
};

} // namespace velmora
} // namespace ofx
