// The frame loop with an application whose frames do nothing, at the default
// 60 frames per second: the rate it holds against the rate that was set (goal:
// within a few percent), and the share of the wall time its thread spends on
// the CPU (goal: well under half; a loop that spins would use all of it).
// The CPU figure is the loop's own thread, without the GL driver's workers.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofExit.h"

namespace {

constexpr unsigned long long firstFrame = 10; // after start-up costs
constexpr unsigned long long frames = 300;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// The figures, kept outside the application, which the run deletes.
struct Figures {
    double wall = 0.0;
    double cpu = 0.0;
};

class IdleApp : public ofBaseApp {
public:
    explicit IdleApp(Figures& figures) : figures(figures) {}

    void update() override {
        if (ofGetFrameNum() == firstFrame) {
            start = std::chrono::steady_clock::now();
            startCpu = cpuSeconds();
        } else if (ofGetFrameNum() == firstFrame + frames) {
            figures.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            figures.cpu = cpuSeconds() - startCpu;
            ofExit(0);
        }
    }

private:
    Figures& figures;
    std::chrono::steady_clock::time_point start;
    double startCpu = 0.0;
};

} // namespace

int main() {
    if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) return 1;
    Figures figures;
    const double target = ofGetTargetFrameRate();
    if (ofRunApp(new IdleApp(figures)) != 0 || figures.wall <= 0.0) return 1;
    const double wall = figures.wall;
    const double cpu = figures.cpu;
    const double rate = static_cast<double>(frames) / wall;
    std::printf("idle frame loop: %llu frames in %.3f s: %.2f frames/s against %.0f set (ratio %.3f)\n", frames, wall,
                rate, target, rate / target);
    std::printf("loop thread CPU: %.3f s of %.3f s wall (share %.3f)\n", cpu, wall, cpu / wall);
    return 0;
}
