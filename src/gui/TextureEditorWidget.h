#pragma once

#include <vector>

#include "GuiBaseWidget.h"
#include "geometry/Vec2.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class CircleJoint;

/// The texture-coordinate editor of texture mapping mode: one draggable joint
/// per texture coordinate of one surface, drawn over the surface's source texture.
///
/// Joints sit in texture pixels: joint i is at texture coordinate i (0 to 1
/// units) times the width and height of the surface's current source texture,
/// so they land on the texture as the mode draws it (the mode applies its
/// canvas offset around `draw` and gives the mouse events in canvas pixels).
/// A grid warp surface gets only four joints, at the corners of its texture
/// area (top-left, top-right, bottom-right, bottom-left); its whole grid of
/// coordinates is spread evenly between them. Whenever there are exactly four
/// joints, `update` keeps them an axis-aligned rectangle that follows the joint
/// being moved or selected.
///
/// Moving joints (dragging, `moveSelection`) changes only the joints; the next
/// `update` writes the moved joint back into the surface. `moveTexCoords` and
/// `moveTexCoordTo` write at once. The widget owns its joints; the surface is
/// not owned: the Gui hub calls `forgetSurface` when a surface is about to be
/// deleted, and the widget lets it go. `widgetEvent` is never notified. Main thread only; `draw` needs the
/// window's GL context.
class TextureEditorWidget : public GuiBaseWidget {
public:
    /// No surface, no joints (runs `clear`).
    TextureEditorWidget();
    /// Deletes the joints.
    ~TextureEditorWidget();

    // The joints are owned through plain pointers; one editor per hub.
    TextureEditorWidget(const TextureEditorWidget&) = delete;
    TextureEditorWidget& operator=(const TextureEditorWidget&) = delete;

    /// Does nothing.
    void setup() override;
    /// Once per frame in texture mapping mode. Without a surface nothing.
    /// Creates the joints first when they were asked for before the source
    /// texture was allocated. Then, when a joint is dragging or selected (the
    /// first such one, k): with four joints, squares them up around joint k
    /// and writes all four corners (for a grid warp, the whole grid); with any
    /// other count, writes texture coordinate k from joint k.
    void update() override;
    /// With a surface: sets the colour to opaque white and draws the joints in
    /// list order (which leaves alpha blending on). Without a surface nothing.
    /// Needs the GL context.
    void draw() override;
    /// Gives the press to every joint, so that a joint under the pointer
    /// records its offset from it. Selecting and starting drags is the mode's.
    void onMousePressed(ofMouseEventArgs& args) override;
    /// Does nothing.
    void onMouseReleased(ofMouseEventArgs& args) override;
    /// Gives the drag to every joint; the dragging ones follow the pointer.
    void onMouseDragged(ofMouseEventArgs& args) override;
    /// Always false: the editor has no area of its own.
    bool inside(float x, float y) override;

    /// Edits `surface` (not owned) and rebuilds the joints for it; null edits
    /// nothing and deletes the joints (as `clear`).
    void setSurface(BaseSurface* surface);
    /// Forgets the surface and deletes the joints.
    void clear();
    /// The surface being edited (not owned); null when none.
    BaseSurface* getSurface() const;
    /// `surface` is about to be deleted: when it is the one being edited, the
    /// widget forgets it and deletes the joints (as `clear`); otherwise nothing.
    void forgetSurface(const BaseSurface* surface);
    /// Deletes the joints and builds them anew from the surface's texture
    /// coordinates and its source texture's size, unselected. Nothing without a
    /// surface. While the source texture is not allocated, leaves no joints and
    /// retries in the next `update` (so a video gets its joints once it has a frame).
    void createJoints();
    /// Deletes every joint, last first, and empties the list.
    void clearJoints();
    /// The joint list (owned by the editor; the pointers stay valid until the
    /// joints are next created or cleared).
    std::vector<CircleJoint*>* getJoints();

    /// The first joint in list order that `point` (texture pixels) hits, or
    /// null. Not owned by the caller.
    CircleJoint* hitTestJoints(const Vec2& point);
    /// Unselects every joint.
    void unselectAllJoints();
    /// Stops every joint's drag.
    void stopDragJoints();
    /// Index of the first selected joint; -1 when none is selected.
    int getSelectedTexCoord() const;
    /// Selects joint `index` alone; a negative index only unselects all. With
    /// no joints nothing; an index not below the joint count logs the error
    /// "Attempt to select non existent tex coord" and keeps the selection.
    void selectTexCoord(int index);
    /// Selects the joint after the selected one (the last wraps to 0); with
    /// none selected, joint 0. Nothing without joints.
    void selectNextTexCoord();
    /// Selects the joint before the selected one (0 wraps to the last); with
    /// none selected, the last joint. Nothing without joints.
    void selectPrevTexCoord();

    /// Moves the selected joint by `by` texture pixels (the next `update`
    /// writes it); with none selected, `moveTexCoords(by)`.
    void moveSelection(const Vec2& by);
    /// Moves every joint by `by` texture pixels and writes all texture
    /// coordinates at once, without squaring the joints up (a grid warp's grid
    /// is spread from its corner joints). Nothing without a surface.
    void moveTexCoords(const Vec2& by);
    /// Logs the notice "i, x, y" (module "TextureEditorWidget::moveTexCoordTo"),
    /// sets texture coordinate `index` of the surface to `texCoord` (0 to 1
    /// units) and puts joint `index` on it. Nothing without a surface.
    void moveTexCoordTo(int index, const Vec2& texCoord);
    /// Gives the surface back a whole list of texture coordinates and puts the
    /// joints on them, keeping which joints are selected. A drag of one of four
    /// joints moves the others too (the rectangle follows it; a grid warp's
    /// whole grid spreads between its corners), so undoing a drag must restore
    /// every coordinate, not only the dragged one. A list of another length
    /// than the surface's is refused by the surface (std::runtime_error).
    void restoreTexCoords(const std::vector<Vec2>& texCoords);
    /// Gives `target` back a whole list of texture coordinates, whatever the
    /// editor edits by then: through `restoreTexCoords` when it is the
    /// editor's surface (the joints follow), straight into the surface
    /// otherwise. Nothing for a null target. Undo uses it, so that it restores
    /// the surface its step changed.
    void restoreTexCoordsOf(BaseSurface* target, const std::vector<Vec2>& texCoords);

    /// Squares the four joints up into an axis-aligned rectangle around joint
    /// `movedJoint` (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left),
    /// which keeps its place: its row neighbour takes its y, its column
    /// neighbour its x. Any other index, or another joint count, changes nothing.
    void constrainJointsToQuad(int movedJoint);

    /// Calls `draw` on every joint, in list order. Needs the GL context.
    void drawJoints();

private:
    /// Width and height of the surface's source texture; (0, 0) without an
    /// allocated texture.
    Vec2 textureSize() const;
    /// Writes the surface's texture coordinates from joints 0 to n - 1.
    void writeTexCoordsFromJoints();
    /// Spreads a grid warp surface's coordinates evenly between its corner joints.
    void spreadGridFromJoints();

    BaseSurface* surface;
    std::vector<CircleJoint*> joints;
    bool jointsPending;
};

} // namespace velmora
} // namespace ofx
