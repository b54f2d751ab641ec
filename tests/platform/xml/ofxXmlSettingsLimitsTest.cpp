// The shapes of document the reader refuses before TinyXML parses them (too
// deep, too many attributes on one element), the shapes only made to look
// like them, and long lists of children walked and built by index. How the
// time of each grows with the document is measured by bench/lists, against
// TinyXML on the same documents; a test here would only time this machine.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "FileContents.h"
#include "LogLines.h"
#include "TemporaryFolder.h"
#include "ofxXmlSettings.h"

namespace fs = std::filesystem;

namespace {

using velmora_test::captureStdout;
using velmora_test::readFile;
using velmora_test::writeFile;

std::string repeat(const std::string& text, int times) {
    std::string result;
    result.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// `depth` nested elements `<a>`, closed unless `closed` is false, with `inner` innermost.
std::string nested(int depth, bool closed = true, const std::string& inner = "") {
    return repeat("<a>", depth) + inner + (closed ? repeat("</a>", depth) : "");
}

std::string withAttributes(int count) {
    std::string text = "<e";
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return text + "/>";
}

class ofxXmlSettingsLimits : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(data.ok()) << "cannot make a temporary data folder"; }

    velmora_test::TemporaryDataFolder data;
};

TEST_F(ofxXmlSettingsLimits, RefusesWhatTinyXmlCannotReadSafelyNamingTheFileAndTheReason) {
    const std::string deep = "elements nested deeper than 256 levels";
    const std::string crowded = "an element with more than 64 attributes";
    const struct Row {
        const char* name;
        std::string text;
        std::string reason;
    } rows[] = {
        {"38,000 nested elements, never closed (114 kB)", nested(38000, false), deep + " at line 1"},
        {"13,000 nested elements", nested(13000), deep + " at line 1"},
        {"one level past the limit", nested(257), deep + " at line 1"},
        {"deep below a few lines", "<surfaces>\n\n" + nested(300) + "\n</surfaces>\n", deep + " at line 3"},
        {"20,000 attributes on one element (209 kB)", withAttributes(20000), crowded + " at line 1"},
        {"50,000 attributes on one element", withAttributes(50000), crowded + " at line 1"},
        {"one attribute past the limit", "<r>\n" + withAttributes(65) + "</r>", crowded + " at line 2"},
        // TinyXML reads "&#x" up to the next semicolon when an 'x' stands just
        // before it, so what looks like a comment opening is not one.
        {"nesting behind a character reference", "<r>&#x<!--x;" + nested(300) + "</r>-->", deep + " at line 1"},
        // A quoted version may hold '>', so the declaration goes on past it.
        {"nesting behind a declaration's value", "<?xml version=\"><!--\"?>" + nested(300) + "-->",
         deep + " at line 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(data.path() + "odd.xml", row.text);
        ofxXmlSettings xml;
        ASSERT_TRUE(xml.loadFromBuffer("<keep>1</keep>"));
        bool loaded = true;
        std::string output;
        output = captureStdout([&] { loaded = xml.load("odd.xml"); });
        EXPECT_FALSE(loaded);
        EXPECT_EQ(output, velmora_test::warningLine("ofxXmlSettings::load",
                                                    "Could not parse " + data.path() + "odd.xml: " + row.reason));
        EXPECT_EQ(xml.getValue("keep", 0), 1) << "the document stays as it was";
        EXPECT_EQ(readFile(data.path() + "odd.xml"), row.text) << "the file is left untouched";
    }
}

TEST_F(ofxXmlSettingsLimits, ReadsUpToTheLimitsAndWhatOnlyLooksDeepOrCrowded) {
    const struct Row {
        const char* name;
        std::string text;
    } rows[] = {
        {"exactly 256 levels", nested(256, true, "7")},
        {"exactly 64 attributes", "<a>" + withAttributes(64) + "</a>"},
        {"many siblings, each with 64 attributes", "<a>" + repeat(withAttributes(64), 500) + "</a>"},
        {"tags inside a comment", "<r><!--" + nested(2000) + "--></r>"},
        {"tags inside CDATA", "<r><![CDATA[" + nested(2000) + "]]></r>"},
        {"tags inside an attribute value", "<r v='" + nested(2000) + "'/>"},
        {"escaped tags in text", "<r>" + repeat("&lt;a&gt;", 2000) + "</r>"},
        {"a well-formed reference before nesting", "<r>&#x41;" + nested(200) + "</r>"},
        {"an unknown declaration", "<!DOCTYPE r><r>" + nested(250) + "</r>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ofxXmlSettings xml;
        std::string output;
        bool loaded = false;
        output = captureStdout([&] { loaded = xml.loadFromBuffer(row.text); });
        EXPECT_TRUE(loaded) << output;
        EXPECT_EQ(output, "");
    }
    // The innermost value at the deepest level allowed is there to read.
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFromBuffer(nested(256, true, "7")));
    for (int level = 0; level < 255; ++level) ASSERT_TRUE(xml.pushTag("a"));
    EXPECT_EQ(xml.getValue("a", 0), 7);
}

// Lists of points and of surfaces: each child found by index in order, as the
// project loader reads, and appended one by one, as it writes.
TEST_F(ofxXmlSettingsLimits, LongListsAreBuiltAndWalkedByIndexWhole) {
    const int count = 100000;
    ofxXmlSettings built;
    built.addTag("vertices");
    built.pushTag("vertices");
    for (int i = 0; i < count; ++i) {
        const int index = built.addTag("vertex");
        ASSERT_EQ(index, i);
        ASSERT_TRUE(built.pushTag("vertex", index));
        built.addValue("x", static_cast<double>(i));
        built.addValue("y", 0.5);
        built.popTag();
    }
    built.popTag();
    std::string text;
    built.copyXmlToString(text);
    ASSERT_GT(text.size(), 5000000u);

    ofxXmlSettings read;
    ASSERT_TRUE(read.loadFromBuffer(text));
    ASSERT_TRUE(read.pushTag("vertices"));
    const int found = read.getNumTags("vertex");
    double sum = 0.0;
    for (int i = 0; i < found; ++i) {
        ASSERT_TRUE(read.tagExists("vertex", i));
        ASSERT_TRUE(read.pushTag("vertex", i));
        sum += read.getValue("x", -1.0);
        read.popTag();
    }
    EXPECT_EQ(found, count);
    EXPECT_EQ(sum, static_cast<double>(count) * (count - 1) / 2);
    // Going back to an earlier index still finds the right child.
    EXPECT_EQ(read.getValue("vertex", std::string()), "");
    ASSERT_TRUE(read.pushTag("vertex", 3));
    EXPECT_EQ(read.getValue("x", -1.0), 3.0);
    read.popTag();
    EXPECT_FALSE(read.tagExists("vertex", count));
}

} // namespace
