#pragma once
// Timing pieces the drawing benchmarks share: one frame's time, and the median
// of many. Header-only, so that benchmarks on the platform layer alone can use
// it without the system's library.

#include <algorithm>
#include <chrono>
#include <vector>

#include "ofGL.h"

namespace velmora_bench {

/// Milliseconds of one frame: clear, `draw`, then wait for the renderer to
/// finish. Needs the GL context.
template <typename Draw>
double frameMilliseconds(const Draw& draw) {
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The middle value of `values` (the upper one of the two middles for an even
/// count); `values` must not be empty.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace velmora_bench
