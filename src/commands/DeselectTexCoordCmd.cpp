#include "DeselectTexCoordCmd.h"

#include <cstddef>
#include <vector>

#include "gui/CircleJoint.h"
#include "gui/TextureEditorWidget.h"

namespace ofx {
namespace velmora {

DeselectTexCoordCmd::DeselectTexCoordCmd(TextureEditorWidget* textureEditor)
    : textureEditor(textureEditor), previousSelection(-1) {}

void DeselectTexCoordCmd::exec() {
    logExec("DeselectTexCoordCmd");
    previousSelection = -1;
    const std::vector<CircleJoint*>& joints = *textureEditor->getJoints();
    for (std::size_t i = 0; i < joints.size(); ++i) {
        if (joints[i]->isSelected()) previousSelection = static_cast<int>(i);
    }
    textureEditor->unselectAllJoints();
}

void DeselectTexCoordCmd::undo() {
    logUndo("DeselectTexCoordCmd");
    if (previousSelection == -1) return;
    const std::vector<CircleJoint*>& joints = *textureEditor->getJoints();
    // The joints are rebuilt only by commands that are undone before this one,
    // so the index is normally still there; never reach past the list.
    if (static_cast<std::size_t>(previousSelection) < joints.size()) {
        joints[static_cast<std::size_t>(previousSelection)]->select();
    }
}

} // namespace velmora
} // namespace ofx
