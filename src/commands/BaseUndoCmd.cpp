/*
 * Gives commands one shared wording for their exec and undo notices, logged under the module name
 * passed in.
 */
#include "BaseUndoCmd.h"

#include "ofLog.h"

namespace ofx {
namespace velmora {

void BaseUndoCmd::logExec(const char* module) { ofLogNotice(module, "exec"); }

void BaseUndoCmd::logUndo(const char* module) { ofLogNotice(module, "undo"); }

} // namespace velmora
} // namespace ofx
