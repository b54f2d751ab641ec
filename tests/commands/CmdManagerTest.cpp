// The undo manager: what it keeps, in which order it undoes, what it deletes
// and what it logs.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureOutput.h"

#include "commands/BaseCmd.h"
#include "commands/BaseUndoCmd.h"
#include "commands/CmdManager.h"

namespace {

using ofx::velmora::BaseCmd;
using ofx::velmora::BaseUndoCmd;
using ofx::velmora::CmdManager;
using velmora_test::captureStdout;

/// What happened to the test's commands, in order ("exec A", "undo A", "delete A").
using Journal = std::vector<std::string>;

/// An undoable command that writes its life into a journal and announces
/// itself the way the editor's commands do.
class RecordingCmd : public BaseUndoCmd {
public:
    // The command holds a reference to the journal and writes to it even from its destructor, so
    // the journal must outlive every command. The tests therefore declare the Journal before the
    // CmdManager: locals are destroyed in reverse order, and the manager may still delete commands
    // as it goes.
    RecordingCmd(Journal& journal, std::string name, bool throwOnExec = false, bool throwOnUndo = false)
        : journal(journal), name(std::move(name)), throwOnExec(throwOnExec), throwOnUndo(throwOnUndo) {}
    ~RecordingCmd() override { journal.push_back("delete " + name); }

    // The entry is written before the throw, so a failing exec still shows up as "exec B" and a
    // test can tell "ran and failed" from "never ran".
    void exec() override {
        logExec("RecordingCmd");
        journal.push_back("exec " + name);
        if (throwOnExec) throw std::runtime_error("exec of " + name + " failed");
    }
    void undo() override {
        logUndo("RecordingCmd");
        journal.push_back("undo " + name);
        if (throwOnUndo) throw std::runtime_error("undo of " + name + " failed");
    }

private:
    Journal& journal;
    std::string name;
    bool throwOnExec;
    bool throwOnUndo;
};

/// A command that cannot be undone; silent, like most plain actions.
class PlainCmd : public BaseCmd {
public:
    // Takes the same journal reference as RecordingCmd, but logs no notice, so its exec leaves
    // stdout untouched.
    PlainCmd(Journal& journal, bool throwOnExec = false) : journal(journal), throwOnExec(throwOnExec) {}
    ~PlainCmd() override { journal.push_back("delete plain"); }
    void exec() override {
        journal.push_back("exec plain");
        if (throwOnExec) throw std::runtime_error("plain failed");
    }

private:
    Journal& journal;
    bool throwOnExec;
};

// These strings are compared with the whole captured output, so level padding, wording and newline
// must match exactly, and an additional line fails the test too.
const std::string managerUndo = "[notice ] CmdManager: undo\n";
const std::string nothingToUndo = "[notice ] CmdManager: Nothing to undo\n";
const std::string commandUndo = "[notice ] RecordingCmd: undo\n";
const std::string commandExec = "[notice ] RecordingCmd: exec\n";

TEST(CmdManager, UndoOnAFreshManagerLogsUndoThenNothingToUndo) {
    CmdManager manager;
    EXPECT_EQ(captureStdout([&] { manager.undo(); }), managerUndo + nothingToUndo);
}

TEST(CmdManager, UndoesLastInFirstOutAndDeletesEachCommandRightAfterItsUndo) {
    Journal journal;
    CmdManager manager;
    const std::string execOutput = captureStdout([&] {
        manager.exec(new RecordingCmd(journal, "A"));
        manager.exec(new RecordingCmd(journal, "B"));
    });
    // The manager adds nothing of its own to a command's exec notice.
    EXPECT_EQ(execOutput, commandExec + commandExec);
    EXPECT_EQ(journal, (Journal{"exec A", "exec B"}));

    // Concatenation order matters here: the manager's own notice comes first, then the one the
    // command logs from inside its undo.
    EXPECT_EQ(captureStdout([&] { manager.undo(); }), managerUndo + commandUndo);
    EXPECT_EQ(journal, (Journal{"exec A", "exec B", "undo B", "delete B"}));
    EXPECT_EQ(captureStdout([&] { manager.undo(); }), managerUndo + commandUndo);
    EXPECT_EQ(journal, (Journal{"exec A", "exec B", "undo B", "delete B", "undo A", "delete A"}));
    EXPECT_EQ(captureStdout([&] { manager.undo(); }), managerUndo + nothingToUndo);
    EXPECT_EQ(journal.size(), 6u) << "the third undo touched a command";
}

TEST(CmdManager, APlainCommandIsExecutedButNeitherKeptNorDeleted) {
    Journal journal;
    CmdManager manager;
    // Declared after the manager and the journal, so it is destroyed before both and its "delete
    // plain" entry still has a live journal to go to.
    auto plain = std::make_unique<PlainCmd>(journal);
    manager.exec(plain.get());
    EXPECT_EQ(journal, (Journal{"exec plain"}));
    EXPECT_EQ(captureStdout([&] { manager.undo(); }), managerUndo + nothingToUndo);
    EXPECT_EQ(journal, (Journal{"exec plain"})) << "the manager deleted a command it does not own";
    // The issuer still owns it: unique_ptr deletes it here, exactly once under ASan.
}

TEST(CmdManager, AnExceptionFromExecPassesThroughAndNothingIsPushed) {
    Journal journal;
    CmdManager manager;
    manager.exec(new RecordingCmd(journal, "A"));
    // A try block instead of EXPECT_THROW, because the message is checked as well: it shows that
    // the exception arriving here is the one B threw.
    try {
        manager.exec(new RecordingCmd(journal, "B", true));
        FAIL() << "the exception of exec did not reach the issuer";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "exec of B failed");
    }
    // The manager owned B from the call on and nobody else holds it.
    EXPECT_EQ(journal, (Journal{"exec A", "exec B", "delete B"}));

    // With B never pushed, this undo reaches A directly. Had B been kept, "undo B" would appear in
    // the journal instead.
    manager.undo();
    EXPECT_EQ(journal, (Journal{"exec A", "exec B", "delete B", "undo A", "delete A"})) << "B was pushed";

    // A plain command that throws is still its issuer's.
    auto plain = std::make_unique<PlainCmd>(journal, true);
    EXPECT_THROW(manager.exec(plain.get()), std::runtime_error);
    // A manager that deleted the failed plain command would have left "delete plain" as the last
    // entry.
    EXPECT_EQ(journal.back(), "exec plain");
}

TEST(CmdManager, ACommandWhoseUndoThrowsLeavesTheStackAndIsDeleted) {
    Journal journal;
    CmdManager manager;
    manager.exec(new RecordingCmd(journal, "A"));
    manager.exec(new RecordingCmd(journal, "B", false, true));
    EXPECT_THROW(manager.undo(), std::runtime_error);
    // "delete B" after "undo B" shows that the command is freed even though its undo left by an
    // exception.
    EXPECT_EQ(journal, (Journal{"exec A", "exec B", "undo B", "delete B"}));
    manager.undo();
    EXPECT_EQ(journal.back(), "delete A") << "the next undo must reach the command before B";
}

TEST(CmdManager, DestroyingTheManagerDeletesWhatIsLeftWithoutUndoingIt) {
    Journal journal;
    {
        // The inner scope ends the manager's life while the journal can still be read afterwards.
        CmdManager manager;
        manager.exec(new RecordingCmd(journal, "A"));
        manager.exec(new RecordingCmd(journal, "B"));
        manager.exec(new RecordingCmd(journal, "C"));
        manager.undo();
    }
    // C is gone through its undo; the destructor then deletes the remaining two newest first, B
    // before A, with no "undo" entry for either.
    EXPECT_EQ(journal, (Journal{"exec A", "exec B", "exec C", "undo C", "delete C", "delete B", "delete A"}));
}

TEST(CmdManager, TheStackHasNoLimit) {
    constexpr int count = 1000;
    Journal journal;
    CmdManager manager;
    for (int i = 0; i < count; ++i) manager.exec(new RecordingCmd(journal, std::to_string(i)));
    // Drops the 1000 "exec" entries, so that index 0 is the first undo.
    journal.clear();
    const std::string output = captureStdout([&] {
        for (int i = 0; i < count; ++i) manager.undo();
    });
    // Fatal on purpose, since the loop below indexes the journal up to 2 * count - 1.
    ASSERT_EQ(journal.size(), 2u * count);
    for (int i = 0; i < count; ++i) {
        // Each undo leaves two entries, newest command first: i = 0 expects "undo 999" and "delete
        // 999" at 0 and 1, i = 999 expects command "0" at 1998 and 1999.
        const std::string name = std::to_string(count - 1 - i);
        ASSERT_EQ(journal[2 * i], "undo " + name);
        ASSERT_EQ(journal[2 * i + 1], "delete " + name);
    }
    EXPECT_EQ(output.find("Nothing to undo"), std::string::npos) << "a command was dropped from the stack";
    EXPECT_EQ(captureStdout([&] { manager.undo(); }), managerUndo + nothingToUndo);
}

} // namespace
