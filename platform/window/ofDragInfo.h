#pragma once
// The record of files dropped onto the window.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

/// Files dropped onto the window and where the pointer was when they landed.
class ofDragInfo {
public:
    /// Absolute paths of the dropped files, in the order the desktop gave them.
    std::vector<std::string> files;
    /// Pointer position in window pixels (origin top-left, y down).
    glm::vec2 position{0.0f, 0.0f};
};
