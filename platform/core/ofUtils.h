#pragma once
// Text helpers: splitting a string at a delimiter and printing numbers.

#include <locale>
#include <sstream>
#include <string>
#include <vector>

/// Splits `source` at every occurrence of `delimiter`.
///
/// Pieces are returned in order. Empty pieces (between two delimiters, or
/// before a leading or after a trailing one) are kept unless `ignoreEmpty` is
/// true, so "" gives one empty piece and "a/" split at "/" gives "a" and "".
/// With `trim` true each piece loses its leading and trailing white space
/// (space, tab, line feed, carriage return, form feed, vertical tab) before
/// the empty test. An empty delimiter gives `source` as the one piece (under
/// the same two rules).
/// Any thread.
std::vector<std::string> ofSplitString(const std::string& source, const std::string& delimiter,
                                       bool ignoreEmpty = false, bool trim = false);

/// The text a std::ostream prints for `value` (numbers in the classic "C"
/// form, whatever the global locale: 3.5, not 3,5).
template <typename T>
std::string ofToString(const T& value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}
