#pragma once

#include <vector>

#include "ofVec3f.h"

#include "ApplicationBaseMode.h"
#include "geometry/Vec2.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// The mode in which the user chooses which part of its source each surface shows.
///
/// It draws the selected surface's whole source texture on a canvas that can
/// be panned, the texture editor's joints (one per texture coordinate) and the
/// texture outlines over it, and, by the draw mode, the surfaces themselves
/// in window coordinates so the result can be judged in place: 0 in white at
/// alpha 150 with their outlines, 1 opaque with their outlines, 2 not at all.
///
/// Two coordinate spaces meet here: window pixels (mouse events, the
/// surfaces) and canvas pixels, window pixels minus the canvas translation
/// (the texture, its outlines and the joints, which sit in texture pixels).
/// Mouse presses are hit-tested here (joints first, then the texture area;
/// anything else goes to the Gui hub as a background press, which comes back
/// to `onBackgroundPressed` and starts a pan). Each drag becomes one undo
/// step: a pan executes `TranslateCanvasCmd` at its release, a joint drag
/// `SaveTexCoordPosCmd` at its release, a drag of the whole texture area
/// `MvAllTexCoordsCmd` at its press; only a pan of nothing or a joint put back
/// where it was adds no step. The selection changes made at a press are
/// undo steps of their own.
///
/// The texture editor edits the selected surface: the selection may change
/// inside this mode (tab with nothing selected, an undo, the facade), so before
/// each key, press and update the editor is handed the selected surface when
/// it holds another one.
///
/// A singleton created on the first `instance()` call and never deleted. The
/// canvas translation is reset to (0, 0, 0) each time the mode is entered
/// (by `SetApplicationModeCmd`); the draw mode keeps its value across visits.
/// Main thread only; `draw` needs the window's GL context.
class TextureMappingMode : public ApplicationBaseMode {
public:
    /// The mode, created on the first call; never null.
    static TextureMappingMode* instance();

    /// Gives the application's surface manager to the texture outlines widget.
    void setup(Application* app) override;
    /// Hands the texture editor the selected surface when it holds another,
    /// then the editor's update, which writes a dragged or selected joint back
    /// into the surface's texture coordinates.
    void update(Application* app) override;
    /// The texture at the canvas offset, the surfaces (draw modes 0 and 1) and
    /// their outlines, then the texture outlines and the joints at the canvas
    /// offset. Needs the GL context.
    void draw(Application* app) override;

    /// tab: next source; space: pause or resume the selected video; '0' and
    /// '9': next and previous draw mode (`SetTexMapDrawModeCmd`); '<' and '>':
    /// previous and next texture coordinate; the arrows move the selected
    /// texture coordinate (all of them when none is selected) by 1 texture
    /// pixel, 10 with the application's shift flag. Other keys do nothing.
    void onKeyPressed(Application* app, ofKeyEventArgs& args) override;
    /// With a surface selected: a press on a joint selects it (`SelTexCoordCmd`
    /// unless it is selected) and starts its drag; a press inside the texture
    /// area deselects the joints (`DeselectTexCoordCmd` when one is selected),
    /// records all texture coordinates (`MvAllTexCoordsCmd`) and starts moving
    /// them; any other press is reported to the Gui hub as a background press.
    /// `args` is turned into canvas pixels in place. Nothing without a
    /// selection, and nothing while another button is held; the held button
    /// pressed again (its release never came) first ends its drag as that
    /// release would.
    void onMousePressed(Application* app, ofMouseEventArgs& args) override;
    /// The release of the held button: ends the pan, the texture-area drag and
    /// the joint drags, executing `TranslateCanvasCmd` when a pan begun by a
    /// background press moved the canvas and `SaveTexCoordPosCmd` when a joint
    /// press was followed by a change of the surface's texture coordinates.
    /// Any other release, and one whose press this mode did not see, records
    /// nothing.
    void onMouseReleased(Application* app, ofMouseEventArgs& args) override;
    /// While a press seen here is held: during a pan moves the canvas with the
    /// pointer (window pixels, `args` untouched); otherwise turns `args` into
    /// canvas pixels in place, lets the dragging joints follow and, during a
    /// texture-area drag, moves all texture coordinates by the pointer's step.
    void onMouseDragged(Application* app, ofMouseEventArgs& args) override;
    /// Ends a held press unrecorded: a pan puts the canvas back where the
    /// press found it, a joint drag the surface's texture coordinates; a
    /// texture-area drag stops where it is (its press recorded it).
    void cancelPress(Application* app) override;
    /// A press that met no joint and not the texture area: deselects the
    /// joints (`DeselectTexCoordCmd` when one is selected) and starts a pan.
    void onBackgroundPressed(Application* app, GuiBackgroundEvent& event) override;
    /// Does nothing.
    void onGuiEvent(Application* app, GuiEvent& event) override;

    /// The canvas offset in window pixels (z is 0).
    ofVec3f getTranslation() override;
    /// Puts the canvas at `translation`, also as the start of the next pan.
    void setTranslation(ofVec3f translation) override;

    /// Sets the draw mode: 0 surfaces at alpha 150, 1 opaque, 2 none. Not checked.
    void setDrawMode(int mode);
    /// The draw mode.
    int getDrawMode();
    /// The draw mode after the current one: 0, 1, 2, then 0 again.
    int getNextDrawMode();
    /// The draw mode before the current one: 2, 1, 0, then 2 again.
    int getPrevDrawMode();

    /// Draws the selected surface's whole source texture, unwarped, opaque,
    /// with its top-left corner at the current origin, with normalised texture
    /// coordinates switched on for the call (and back off unless they were on).
    /// Leaves the drawing colour white. Nothing without a selection. Needs the GL context.
    void drawTexture(Application* app);
    /// With a surface selected, `Application::moveTexCoord` with the texture
    /// editor's selected texture coordinate (-1: all of them) and `by` texture
    /// pixels; one undo step. Nothing without a selection.
    void moveSelectedTexCoord(Application* app, Vec2 by);

private:
    TextureMappingMode();
    /// Hands the texture editor the selected surface (or none) when it holds
    /// another one; the joints are rebuilt then.
    void followSelection(Application* app);

    static TextureMappingMode* _instance;

    /// From a background press until the next release: drags pan the canvas.
    bool canvasPanning;
    /// From a press inside the texture area until the next release: drags
    /// move all texture coordinates.
    bool texCoordsDragging;
    int drawMode;
    /// Pointer at the press (window pixels); during a texture-area drag, the
    /// pointer at the previous step (canvas pixels).
    ofVec3f clickPosition;
    /// Canvas offset in window pixels.
    ofVec3f canvasTranslation;
    /// `canvasTranslation` at the last press.
    ofVec3f canvasTranslationAtPress;
    /// `canvasTranslation` when the current pan started; equal to it between pans.
    ofVec3f canvasTranslationBeforePan;
    /// Texture coordinate (0 to 1 units) of the pressed joint at the press.
    Vec2 texCoordAtPress;
    // Every texture coordinate of the surface at the joint press, for undo.
    std::vector<Vec2> texCoordsAtPress;
    /// The surface whose joint the held press met (not owned, compared with
    /// the texture editor's before use); null when the press met no joint.
    BaseSurface* jointPressSurface;
    /// The index of the joint the held press met.
    int pressedJoint;
};

} // namespace velmora
} // namespace ofx
