#pragma once
// The command line that starts one of our own programs (a test program, the
// host program) from a test, on any machine the tests run on.
//
// Our programs are built for the target. When the tests run on another kind
// of machine, CTest starts each test program through the cross-compiling
// emulator (qemu-user), and the kernel of that machine cannot execute a
// target program by itself (exec fails with ENOEXEC where no binfmt handler
// is registered): a program that a test starts has to go through the same
// emulator. The build gives the emulator as VELMORA_TEST_EMULATOR, its words
// separated by the unit separator '\037' (tests/CMakeLists.txt), empty when
// the programs run here. Host tools (xdotool, gst-launch-1.0, Xvfb) are this
// machine's own and are started directly.

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#ifndef VELMORA_TEST_EMULATOR
#error "VELMORA_TEST_EMULATOR is set by tests/CMakeLists.txt"
#endif

namespace velmora_test {

/// The words of a command that runs `program` with `arguments`, and the
/// argument vector exec takes, made before any fork.
///
/// Thread safety: build it before fork; between fork and exec use only
/// file() and argv(), which do not allocate.
class ProgramCommand {
public:
    /// The command for `program` (a path) with `arguments`, behind the
    /// emulator's words when there is one. An emulator named without a
    /// folder is looked up in PATH here, so that exec needs no search.
    explicit ProgramCommand(const std::string& program, const std::vector<std::string>& arguments = {}) {
        words = emulatorWords();
        if (!words.empty()) words.front() = inPath(words.front());
        words.push_back(program);
        words.insert(words.end(), arguments.begin(), arguments.end());
        for (std::string& word : words) pointers.push_back(word.data());
        pointers.push_back(nullptr);
    }

    ProgramCommand(const ProgramCommand&) = delete;
    ProgramCommand& operator=(const ProgramCommand&) = delete;

    /// The file to exec: the emulator, or the program itself.
    const char* file() const { return pointers.front(); }
    /// The null-ended argument vector for execv/execve; valid while this lives.
    char* const* argv() const { return pointers.data(); }
    /// The words, for a message.
    const std::vector<std::string>& command() const { return words; }

    /// The emulator's words; empty when our programs run on this machine.
    static std::vector<std::string> emulatorWords() {
        std::vector<std::string> found;
        const std::string all = VELMORA_TEST_EMULATOR;
        std::string::size_type start = 0;
        while (start < all.size()) {
            std::string::size_type end = all.find('\037', start);
            if (end == std::string::npos) end = all.size();
            if (end > start) found.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return found;
    }

private:
    static std::string inPath(const std::string& name) {
        if (name.find('/') != std::string::npos) return name;
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/bin:/bin";
        std::string::size_type start = 0;
        while (start <= folders.size()) {
            std::string::size_type end = folders.find(':', start);
            if (end == std::string::npos) end = folders.size();
            const std::string folder = end > start ? folders.substr(start, end - start) : ".";
            const std::string candidate = folder + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            start = end + 1;
        }
        return name;
    }

    std::vector<std::string> words;
    std::vector<char*> pointers;
};

} // namespace velmora_test
