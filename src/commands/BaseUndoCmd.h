#pragma once

#include "BaseCmd.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// A command that can revert what its `exec` did, once.
///
/// The shape every editor command follows:
/// - the constructor only stores its arguments and sets what it will capture
///   to the empty form (null pointers, index -1, flags false);
/// - `exec()` logs `logExec(module)` when the command announces itself (most
///   do), captures into members whatever `undo()` needs, before changing
///   anything, then performs the change;
/// - `undo()` always starts with `logUndo(module)`, then restores what `exec`
///   captured, through the same objects' operations.
/// The module is the command's class name. A command captures its target at
/// exec time and never relies on what happens to be selected at undo time.
///
/// Ownership: from `CmdManager::exec` on the command belongs to the manager,
/// which deletes it right after `undo()` (Main thread only).
class BaseUndoCmd : public BaseCmd {
public:
    /// True: the manager pushes the command onto its undo stack after `exec`.
    bool isUndoable() const override { return true; }
    /// Reverts what `exec()` did. Called at most once, and only after `exec()`
    /// and after every command executed later has been undone.
    virtual void undo() = 0;
    /// `surface` is about to be deleted (the manager relays
    /// `SurfaceManager::surfaceDeletingEvent`): a command that keeps a pointer
    /// to it drops that pointer, and its undo then leaves the surface out.
    /// Nothing by default.
    virtual void letGoOf(const BaseSurface* surface) { (void)surface; }

protected:
    /// Logs the notice "exec" under `module` (the command's class name).
    static void logExec(const char* module);
    /// Logs the notice "undo" under `module` (the command's class name).
    static void logUndo(const char* module);
};

} // namespace velmora
} // namespace ofx
