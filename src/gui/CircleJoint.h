#pragma once

#include "BaseJoint.h"

namespace ofx {
namespace velmora {

/// The joint the editors create: a ring of radius 10 around `position`.
///
/// Unselected it shows as a white ring, selected as a red one (both fills are
/// transparent). A point strictly less than `radius` from the centre hits it,
/// whether or not the joint is shown. Main thread only.
class CircleJoint : public BaseJoint {
public:
    /// Radius of the ring and of the hit area, in pixels.
    float radius;

    /// The base's defaults, then radius 10.
    CircleJoint();

    /// Nothing.
    void update() override;
    /// When visible and enabled: switches alpha blending on (and leaves it on),
    /// draws the fill and then the outline of the circle in the colour pair
    /// chosen by `selected`, in the stroke width. Restores the rest of the
    /// drawing style. Needs the window's GL context.
    void draw() override;
    /// Whether `point` lies strictly less than `radius` from `position`.
    bool hitTest(const Vec2& point) const override;

    /// Sets `radius` to 10 and nothing else; `BaseJoint::setDefaultProperties`
    /// resets the rest.
    void setDefaultProperties();
};

} // namespace velmora
} // namespace ofx
