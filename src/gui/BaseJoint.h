#pragma once

#include "ofColor.h"

#include "geometry/Vec2.h"

class ofMouseEventArgs;

namespace ofx {
namespace velmora {

/// A draggable handle drawn over the output picture: the state every joint has.
///
/// The vertex editor shows one joint per vertex of the selected surface, the
/// texture editor one per texture coordinate. A joint knows its position,
/// its two colour pairs (unselected and selected), whether it is shown,
/// selected or dragging, and the offset from the pointer it keeps while
/// dragging. The editor that creates a joint owns and deletes it; a joint
/// holds no references to other objects. This base draws nothing and is hit
/// by nothing; `CircleJoint` is the kind the editors create.
/// Main thread only.
class BaseJoint {
public:
    /// Centre of the joint in the coordinates of its editor (window pixels for
    /// the vertex editor, texture pixels for the texture editor).
    Vec2 position;
    /// A joint that is not enabled is not drawn.
    bool enabled;
    /// A joint that is not visible is not drawn.
    bool visible;
    /// Chooses the selected colour pair when drawing.
    bool selected;
    /// Fill when not selected; alpha 0, so it does not show.
    ofColor fillColor;
    /// Outline when not selected: opaque white.
    ofColor strokeColor;
    /// Fill when selected; alpha 0, so it does not show.
    ofColor fillColorSelected;
    /// Outline when selected: opaque red.
    ofColor strokeColorSelected;
    /// Outline width in pixels.
    float strokeWidth;
    /// `position` minus the pointer, kept while dragging.
    Vec2 clickDistance;
    /// The joint follows the pointer while set.
    bool dragging;

    /// Default colours, then default properties.
    BaseJoint();
    virtual ~BaseJoint() = default;

    /// Nothing in the base.
    virtual void update();
    /// Draws nothing in the base. Kinds that draw need the window's GL context.
    virtual void draw();
    /// Whether `point` is on the joint; always false in the base.
    virtual bool hitTest(const Vec2& point) const;

    /// Fill (0, 255, 255, 0), stroke (255, 255, 255, 255), selected fill
    /// (255, 255, 0, 0), selected stroke (255, 0, 0, 255).
    void setDefaultColors();
    /// Enabled and visible, at (20, 20), click offset (0, 0), not dragging,
    /// not selected, stroke width 1.5.
    void setDefaultProperties();

    /// When the pointer hits the joint, records `position` minus the pointer
    /// as the click offset. Neither selects the joint nor starts a drag.
    void mousePressed(ofMouseEventArgs& args);
    /// While dragging, puts the joint at the pointer plus the click offset;
    /// otherwise nothing.
    void mouseDragged(ofMouseEventArgs& args);
    /// Stops the drag; the arguments are not used.
    void mouseReleased(int x, int y, int button);

    /// Starts following the pointer.
    void startDrag();
    /// Stops following the pointer.
    void stopDrag();
    /// Whether the joint follows the pointer.
    bool isDragged() const;

    /// Marks the joint selected (drawn in the selected colours).
    void select();
    /// Clears the selected mark.
    void unselect();
    /// Whether the joint is selected.
    bool isSelected() const;

    /// Sets the offset `position` keeps from the pointer while dragging.
    void setClickDistance(Vec2 newClickDistance);
};

} // namespace velmora
} // namespace ofx
