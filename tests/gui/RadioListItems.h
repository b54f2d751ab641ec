#pragma once
// The items of a radio list as the tests see them: where their toggles stand
// on screen (a header row, then one row per item) and which are on.

#include <string>

#include "ofVec3f.h"
#include "ofxBaseGui.h"
#include "ofxGuiGroup.h"

#include "gui/RadioList.h"

namespace gui_items {

/// A point well inside item `index` of `list`, in window pixels.
inline ofVec3f itemPoint(const ofx::velmora::RadioList& list, int index) {
    const float row = ofxBaseGui::defaultHeight + ofxGuiGroup::spacing;
    const ofVec3f origin = list.getPosition();
    return ofVec3f(origin.x + 40.0f, origin.y + row * static_cast<float>(index + 1) + ofxBaseGui::defaultHeight / 2.0f,
                   0.0f);
}

/// Which items of `list` are on, as 0s and 1s ("010": the second).
inline std::string onPattern(const ofx::velmora::RadioList& list) {
    std::string pattern;
    for (int i = 0; i < list.size(); ++i) pattern += list.isItemOn(i) ? '1' : '0';
    return pattern;
}
inline std::string onPattern(const ofx::velmora::RadioList* list) { return onPattern(*list); }

} // namespace gui_items
