// Text helpers.
#include "ofUtils.h"

#include <utility>

namespace {

const char* const whiteSpace = " \t\n\r\f\v";

std::string trimmed(const std::string& source) {
    const size_t first = source.find_first_not_of(whiteSpace);
    // Text that is empty or all white space has no first character to keep, so it returns before
    // the length is computed.
    if (first == std::string::npos) return std::string();
    const size_t last = source.find_last_not_of(whiteSpace);
    // For " ab " first is 1 and last is 2, so the length is 2.
    return source.substr(first, last - first + 1);
}

} // namespace

std::vector<std::string> ofSplitString(const std::string& source, const std::string& delimiter,
                                       bool ignoreEmpty, bool trim) {
    std::vector<std::string> pieces;
    auto take = [&](std::string piece) {
        if (trim) piece = trimmed(piece);
        if (ignoreEmpty && piece.empty()) return;
        pieces.push_back(std::move(piece));
    };
    // An empty delimiter would match at begin every time without moving it, so the loop below
    // would never end.
    if (delimiter.empty()) {
        take(source);
        return pieces;
    }
    size_t begin = 0;
    for (;;) {
        const size_t end = source.find(delimiter, begin);
        if (end == std::string::npos) {
            // For "a/" begin is now 2, the string's size, which substr accepts and answers with
            // the empty last piece.
            take(source.substr(begin));
            break;
        }
        take(source.substr(begin, end - begin));
        begin = end + delimiter.size();
    }
    return pieces;
}
