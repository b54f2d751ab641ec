#pragma once

#include <cstddef>
#include <vector>

namespace ofx {
namespace velmora {

class BaseCmd;
class BaseSurface;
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
/// - `clear` deletes every command without undoing it: a project load calls
///   it, because the load replaces every surface the history points to.
/// - Surfaces deleted while commands are kept: the manager listens to
///   `SurfaceManager::surfaceDeletingEvent` and tells every kept command
///   (`BaseUndoCmd::letGoOf`), so that none keeps pointing at a freed surface;
///   such a command's undo then leaves that surface out.
/// Main thread only; no locks.
class CmdManager {
public:
    /// An empty undo stack; listens to the surfaces' deletion.
    CmdManager();
    /// Stops listening, then deletes the commands still on the stack, newest
    /// first, without undoing them.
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
    /// Deletes every kept command, newest first, without undoing it; the
    /// stack is empty afterwards. Surfaces the commands own (removed ones) are
    /// deleted with them; nothing else they point to is touched.
    void clear();
    /// How many commands are kept for undo.
    std::size_t size() const;

private:
    /// Listener of `SurfaceManager::surfaceDeletingEvent`: every kept command
    /// lets `surface` go.
    void onSurfaceDeleting(BaseSurface*& surface);

    /// Most recent command last; owned.
    std::vector<BaseUndoCmd*> undoStack;
};

} // namespace velmora
} // namespace ofx
