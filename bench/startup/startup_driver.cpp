// Times programs from their start to their first frame: starts each one, reads
// the "first-frame-ns" line it prints, and reports the median of the runs for
// each program side by side, alternating the programs from run to run. A
// program may be given with arguments, separated by spaces. GOAL_MS is the
// most that A may take beyond B (50 ms by default).
//
//     bench_startup_driver RUNS PROGRAM_A PROGRAM_B [GOAL_MS]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

/// Milliseconds from starting `program` to its first frame; negative on failure.
double timeToFirstFrame(const std::string& program) {
    int fds[2];
    if (pipe(fds) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= program.size();) {
        const std::size_t end = std::min(program.find(' ', start), program.size());
        if (end > start) words.push_back(program.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const long long started = monotonicNanoseconds();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1.0;
    }
    std::string output;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(count));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t at = output.find("first-frame-ns ");
    if (at == std::string::npos) return -1.0;
    const long long shown = std::atoll(output.c_str() + at + std::strlen("first-frame-ns "));
    return static_cast<double>(shown - started) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM_A PROGRAM_B [GOAL_MS]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const double goal = argc == 5 ? std::atof(argv[4]) : 50.0;
    const std::string programs[2] = {argv[2], argv[3]};
    std::vector<double> times[2];
    // One unmeasured start each, so that both find the libraries in the page cache.
    for (const std::string& program : programs) timeToFirstFrame(program);
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < 2; ++i) {
            const int which = (run % 2 == 0) ? i : 1 - i;
            const double ms = timeToFirstFrame(programs[which]);
            if (ms < 0.0) {
                std::fprintf(stderr, "%s did not report its first frame\n", programs[which].c_str());
                return 1;
            }
            times[which].push_back(ms);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const auto range = std::minmax_element(times[i].begin(), times[i].end());
        std::printf("%-40s median %7.1f ms  (min %.1f, max %.1f, %d runs)\n",
                    programs[i].substr(programs[i].rfind('/', programs[i].find(' ')) + 1).c_str(), median(times[i]), *range.first,
                    *range.second, runs);
    }
    const double a = median(times[0]);
    const double b = median(times[1]);
    std::printf("difference %.1f ms, ratio %.2f; goal: within %.0f ms: %s\n", a - b, a / b, goal,
                a - b <= goal ? "met" : "NOT met");
    return 0;
}
