#include "CmdManager.h"

#include <cassert>
#include <memory>

#include "ofEvent.h"
#include "ofLog.h"

#include "BaseCmd.h"
#include "BaseUndoCmd.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

CmdManager::CmdManager() {
    ofAddListener(SurfaceManager::surfaceDeletingEvent(), this, &CmdManager::onSurfaceDeleting);
}

CmdManager::~CmdManager() {
    ofRemoveListener(SurfaceManager::surfaceDeletingEvent(), this, &CmdManager::onSurfaceDeleting);
    clear();
}

void CmdManager::clear() {
    // Taken off the stack first: a command deleting the surface it owns
    // announces it, and the announcement must not reach the commands being
    // deleted.
    std::vector<BaseUndoCmd*> dropped;
    dropped.swap(undoStack);
    for (auto command = dropped.rbegin(); command != dropped.rend(); ++command) delete *command;
}

std::size_t CmdManager::size() const { return undoStack.size(); }

void CmdManager::onSurfaceDeleting(BaseSurface*& surface) {
    for (BaseUndoCmd* command : undoStack) command->letGoOf(surface);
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
