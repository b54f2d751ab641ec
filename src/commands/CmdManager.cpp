#include "CmdManager.h"

#include <cassert>
#include <memory>

#include "ofLog.h"

#include "BaseCmd.h"
#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

CmdManager::CmdManager() = default;

CmdManager::~CmdManager() {
    for (auto command = undoStack.rbegin(); command != undoStack.rend(); ++command) delete *command;
}

void CmdManager::exec(BaseCmd* command) {
    assert(command != nullptr && "CmdManager::exec needs a command created with new");
    if (command == nullptr) return;
    try {
        command->exec();
    } catch (...) {
        // The issuer handed the command over and holds no pointer to it any more.
        if (command->isUndoable()) delete command;
        throw;
    }
    if (!command->isUndoable()) return;
    BaseUndoCmd* undoable = dynamic_cast<BaseUndoCmd*>(command);
    assert(undoable != nullptr && "a command that says it is undoable must derive from BaseUndoCmd");
    if (undoable != nullptr) undoStack.push_back(undoable);
}

void CmdManager::undo() {
    ofLogNotice("CmdManager", "undo");
    if (undoStack.empty()) {
        ofLogNotice("CmdManager", "Nothing to undo");
        return;
    }
    // Off the stack before its undo() runs, so that nothing the undo sets off
    // can reach it again; deleted afterwards even when undo() throws.
    std::unique_ptr<BaseUndoCmd> command(undoStack.back());
    undoStack.pop_back();
    command->undo();
}

} // namespace velmora
} // namespace ofx
