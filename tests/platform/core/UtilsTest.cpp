/*
 * Pins down how ofSplitString cuts text and how ofToString prints numbers, by comparing results
 * with literal values. The split cases are rows of a table that vary the delimiter and the two
 * flags, for dropping empty pieces and for trimming white space.
 */
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofUtils.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(CoreSplitString, SplitsAtEveryDelimiter) {
    struct Row {
        const char* name;
        std::string source;
        std::string delimiter;
        bool ignoreEmpty;
        // Trimming comes before dropping: with both flags set, a piece of two spaces becomes empty
        // and then disappears.
        bool trim;
        Pieces expected;
    };
    // With empty pieces kept, n delimiters give n + 1 pieces: "/a//b/" has four slashes and gives
    // five. The search goes from left to right, so ", " cuts "a, b,, c" at the second comma of the
    // pair and leaves "b,".
    const std::vector<Row> rows = {
        {"path", "data/sources/images/a.png", "/", false, false, {"data", "sources", "images", "a.png"}},
        {"no delimiter in source", "a.png", "/", false, false, {"a.png"}},
        {"trailing delimiter gives an empty last piece", "sources/images/", "/", false, false, {"sources", "images", ""}},
        {"empty source gives one empty piece", "", "/", false, false, {""}},
        {"empty source, empty pieces dropped", "", "/", true, false, {}},
        {"empty pieces kept", "/a//b/", "/", false, false, {"", "a", "", "b", ""}},
        {"empty pieces dropped", "/a//b/", "/", true, false, {"a", "b"}},
        {"source is the delimiter", "/", "/", false, false, {"", ""}},
        {"delimiter of several characters", "a, b,, c", ", ", false, false, {"a", "b,", "c"}},
        {"delimiter longer than the source", "ab", "abc", false, false, {"ab"}},
        {"empty delimiter gives the whole source", "a/b c", "", false, false, {"a/b c"}},
        {"empty delimiter on an empty source", "", "", false, false, {""}},
        {"pieces not trimmed by default", " a | b ", "|", false, false, {" a ", " b "}},
        {"pieces trimmed", " a |\tb\n|  | c ", "|", false, true, {"a", "b", "", "c"}},
        {"trimmed, then empty pieces dropped", " a |\tb\n|  | c ", "|", true, true, {"a", "b", "c"}},
        {"space as delimiter", "one two  three", " ", false, false, {"one", "two", "", "three"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ofSplitString(row.source, row.delimiter, row.ignoreEmpty, row.trim), row.expected);
    }
}

// back() needs at least one piece, which is certain here because empty pieces are kept.
TEST(CoreSplitString, LastPieceOfAPathIsTheFileName) {
    EXPECT_EQ(ofSplitString("data/sources/videos/clip.mp4", "/").back(), "clip.mp4");
    EXPECT_EQ(ofSplitString("sources/images/", "/").back(), "");
}

// 0.5 and 60.25 are exact in binary, so the text shows the format alone, without the padding zeros
// of std::to_string.
TEST(CoreToString, PrintsNumbersInTheClassicForm) {
    EXPECT_EQ(ofToString(2), "2");
    EXPECT_EQ(ofToString(-17), "-17");
    EXPECT_EQ(ofToString(std::size_t(12345678)), "12345678") << "no digit grouping";
    EXPECT_EQ(ofToString(0.5f), "0.5");
    EXPECT_EQ(ofToString(60.25), "60.25");
}

} // namespace
