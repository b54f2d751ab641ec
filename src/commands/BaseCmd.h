#pragma once

namespace ofx {
namespace velmora {

/// An editing action that can be executed through the command manager.
///
/// Every keyboard and mouse edit is carried by a small command object: its
/// issuer creates it on the heap with the plain, non-owning pointers it acts on
/// and hands it to `CmdManager::exec` at once. A command that is only a
/// `BaseCmd` is not undoable and stays its issuer's; the editor's own commands
/// all derive from `BaseUndoCmd`, which the manager keeps and deletes.
/// Main thread only.
class BaseCmd {
public:
    BaseCmd() = default;
    /// Frees only what the command itself captured (lists, strings); the
    /// objects it points to belong to others.
    virtual ~BaseCmd() = default;

    // A command is an identity on the undo stack; it is never copied.
    BaseCmd(const BaseCmd&) = delete;
    BaseCmd& operator=(const BaseCmd&) = delete;

    /// Performs the action once. May throw; the exception passes through
    /// `CmdManager::exec` unchanged.
    virtual void exec() = 0;
    /// Whether the manager keeps the command for undo after `exec`: false here.
    virtual bool isUndoable() const { return false; }
};

} // namespace velmora
} // namespace ofx
