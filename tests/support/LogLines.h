#pragma once
// Captured log output in tests: the lines the log prints, as a test expects
// them, and finding lines and pieces of text in what was captured. Header-only.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace velmora_test {

/// The line the log prints for a notice of `module`, line feed included.
inline std::string noticeLine(const std::string& module, const std::string& message) {
    return "[notice ] " + module + ": " + message + "\n";
}

/// The line the log prints for a warning of `module`, line feed included.
inline std::string warningLine(const std::string& module, const std::string& message) {
    return "[warning] " + module + ": " + message + "\n";
}

/// The lines of `text`, without their line feeds.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

/// How many lines of `text` equal `line` exactly.
inline int countLines(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = linesOf(text);
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

/// Whether `text` holds `line` as a whole line.
inline bool hasLine(const std::string& text, const std::string& line) { return countLines(text, line) > 0; }

/// Whether `part` occurs anywhere in `text`.
inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// How many times `part` occurs in `text`, without overlaps.
inline int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

} // namespace velmora_test
