// Conversion between source kinds and their text names, and the fatal end of
// the process on anything unknown.
#include <string>

#include <gtest/gtest.h>

#include "sources/SourceType.h"
#include "sources/SourceTypeHelper.h"

using ofx::velmora::SourceType;
using ofx::velmora::SourceTypeHelper;

// Each row ties a kind to its integer and its text, and the loop checks the name, the lookup and
// the two chained together. The integers are pinned as well, so renumbering the kinds fails here
// even if the names still round-trip.
TEST(SourceTypeHelper, NamesAndValuesRoundTrip) {
    struct Row {
        SourceType type;
        int value;
        const char* name;
    };
    const Row rows[] = {
        {SourceType::None, 0, "none"},
        {SourceType::Image, 1, "image"},
        {SourceType::Video, 2, "video"},
        {SourceType::Fbo, 3, "fbo"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<int>(row.type), row.value);
        EXPECT_EQ(SourceTypeHelper::GetSourceTypeHelperName(row.type), row.name);
        EXPECT_EQ(SourceTypeHelper::GetSourceTypeHelperEnum(row.name), row.type);
        EXPECT_EQ(SourceTypeHelper::GetSourceTypeHelperEnum(SourceTypeHelper::GetSourceTypeHelperName(row.type)),
                  row.type);
    }
}

// EXPECT_EXIT runs the call in a child process, so the exit leaves the test run alive. A row
// passes when the child ends with code 1 and its standard error matches the pattern. The rows show
// that lookup is exact: neither case nor trailing spaces are forgiven.
TEST(SourceTypeHelperDeathTest, UnknownNameEndsTheProcess) {
    struct Row {
        const char* name;
        const char* text;
        // A regular expression, hence the escaped brackets; the anchors at both ends reject extra
        // output.
        const char* message;
    };
    // The whole of standard error is the one fatal line.
    const Row rows[] = {
        {"capital letter", "Image", "^\\[ fatal \\] SourceTypeHelper: Invalid source type name: Image\n$"},
        {"trailing space", "fbo ", "^\\[ fatal \\] SourceTypeHelper: Invalid source type name: fbo \n$"},
        {"empty", "", "^\\[ fatal \\] SourceTypeHelper: Invalid source type name: \n$"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(SourceTypeHelper::GetSourceTypeHelperEnum(row.text), testing::ExitedWithCode(1), row.message);
    }
}

TEST(SourceTypeHelperDeathTest, UnknownValueEndsTheProcess) {
    struct Row {
        const char* name;
        // A plain int, because 4 and -1 lie outside the four named kinds; the cast happens at the
        // call.
        int value;
        const char* message;
    };
    const Row rows[] = {
        {"the gap after fbo", 4, "^\\[ fatal \\] SourceTypeHelper: Invalid source type: 4\n$"},
        {"negative", -1, "^\\[ fatal \\] SourceTypeHelper: Invalid source type: -1\n$"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(SourceTypeHelper::GetSourceTypeHelperName(static_cast<SourceType>(row.value)),
                    testing::ExitedWithCode(1), row.message);
    }
}
