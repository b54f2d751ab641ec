#pragma once

#include <vector>

namespace ofx {
namespace velmora {

class BaseCmd;
class BaseUndoCmd;

/// The undo manager: executes commands and keeps the undoable ones for undo.
///
/// Contract:
/// - `exec` takes a command created with `new`. An undoable command (a
///   `BaseUndoCmd`) belongs to the manager from that call on: it is pushed
///   onto the undo stack after a successful `exec()`, deleted when an
///   `exec()` that throws leaves the manager (the exception passes on
///   unchanged, nothing is pushed), deleted right after its `undo()` (also
///   when `undo()` throws: it is off the stack by then), and
///   deleted without being undone when the manager is destroyed. A command
///   that is not undoable is executed and then left to its issuer, neither
///   kept nor deleted.
/// - Undo is strictly last in, first out; the stack has no limit and there is
///   no redo.
/// - The manager never looks at what a command points to: a command whose
///   targets were destroyed behind its back (a project load deletes every
///   surface) must not be undone.
/// Main thread only; no locks.
class CmdManager {
public:
    /// An empty undo stack.
    CmdManager();
    /// Deletes the commands still on the stack, newest first, without undoing them.
    ~CmdManager();

    // The manager owns its commands; one manager per application, never copied.
    CmdManager(const CmdManager&) = delete;
    CmdManager& operator=(const CmdManager&) = delete;

    /// Runs `command->exec()`, then keeps the command when it is undoable
    /// (ownership as above). Logs nothing itself. `command` must not be null.
    void exec(BaseCmd* command);
    /// Logs the notice "undo" (module "CmdManager"); with an empty stack then
    /// the notice "Nothing to undo" and nothing else. Otherwise undoes the most
    /// recent command, deletes it and removes it from the stack.
    void undo();

private:
    /// Most recent command last; owned.
    std::vector<BaseUndoCmd*> undoStack;
};

} // namespace velmora
} // namespace ofx
