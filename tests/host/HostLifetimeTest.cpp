// Hosts that keep a surface manager or the facade in a global holder, filled
// in main or in the app's setup, end cleanly: each pattern is a program
// of its own (programs/), run here in a process of its own, because what can
// go wrong happens after main has returned, when the globals are destroyed.
// In the sanitizer build a use of a destroyed process-wide object there makes
// the program end with a report and a failing status.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FileContents.h"
#include "ProgramCommand.h"
#include "TemporaryFolder.h"

namespace {

struct Ending {
    int status = -1; // the exit status; -1 when ended by a signal
    std::string err;
};

Ending run(const std::string& program, const std::vector<std::string>& arguments, const std::string& errFile) {
    const velmora_test::ProgramCommand command(program, arguments);
    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        ::execv(command.file(), command.argv());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Ending ending;
    ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ending.err = velmora_test::readFile(errFile);
    return ending;
}

TEST(HostLifetime, GlobalsHoldingTheEditorEndCleanly) {
    struct Row {
        const char* name;
        const char* program;
        bool needsDataFolder;
        const char* pattern;
    };
    const Row rows[] = {
        {"manager in a namespace-scope holder", VELMORA_ManagerInGlobal_PATH, false, "namespace"},
        {"manager in a function's static holder", VELMORA_ManagerInGlobal_PATH, false, "function"},
        {"facade in a holder filled in main", VELMORA_FacadeInGlobal_PATH, true, "early"},
        {"facade in a holder filled in setup", VELMORA_FacadeInGlobal_PATH, true, "late"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        velmora_test::TemporaryFolder folder;
        std::vector<std::string> arguments;
        // A data folder that does not exist yet: the facade makes it.
        if (row.needsDataFolder) arguments.push_back((folder.path() / "data").string());
        arguments.push_back(row.pattern);
        const Ending ending = run(row.program, arguments, (folder.path() / "err.txt").string());
        EXPECT_EQ(ending.status, 0) << ending.err;
        EXPECT_EQ(ending.err.find("Sanitizer"), std::string::npos) << ending.err;
        EXPECT_EQ(ending.err.find("runtime error"), std::string::npos) << ending.err;
    }
}

} // namespace
