#pragma once
// Writes a project file for the benchmarks: `count` surfaces of mixed kinds or
// quads only, each 25 pixels wide, tiled over the 1024 x 768 window, showing
// their checkerboards, in one preset. Needs the window's GL context.

#include <string>

namespace velmora_bench {

/// Which surfaces the project holds.
enum class ProjectKinds { Quads, Mixed };

/// Saves the project to `fileName` through the project writer; false when it
/// cannot be saved.
bool writeProject(const std::string& fileName, int count, ProjectKinds kinds);

} // namespace velmora_bench
