// The XML settings document in memory: the printed layout byte for byte, text
// escaping, number formatting, and the reading rules of the tag stack.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofxXmlSettings.h"

namespace {

// Takes the document by const reference, so a test can print it between other steps without
// changing it.
std::string printed(const ofxXmlSettings& xml) {
    std::string text;
    xml.copyXmlToString(text);
    return text;
}

// Appends one point under the element the document currently stands in and comes back to that
// element, so calls in a row produce siblings. It is a void function because the gtest ASSERT
// macros return without a value.
void addPoint(ofxXmlSettings& xml, const std::string& tag, float x, float y) {
    const int index = xml.addTag(tag);
    // Entering by the index that addTag returned puts x and y into the element just made: the
    // third vertex is entered as index 2, not as the first one again. If the push fails, only this
    // helper returns. The calling test goes on with the failure recorded.
    ASSERT_TRUE(xml.pushTag(tag, index));
    // Widening a float to double keeps its exact value, so the printed decimals are those of the
    // single-precision number; 0.1f would print as 0.100000001.
    xml.addValue("x", static_cast<double>(x));
    xml.addValue("y", static_cast<double>(y));
    xml.popTag();
}

} // namespace

// Also pins the return values that callers rely on. addTag and addValue give the new element's
// index among siblings of the same name, so name, empty and list each get 0 while the three n
// elements get 0, 1 and 2. popTag gives the depth that is left.
TEST(ofxXmlSettingsPrint, SmallTreeHasIndentedLinesAndNoSelfClosedElement) {
    ofxXmlSettings xml;
    EXPECT_EQ(xml.addTag("root"), 0);
    // The last argument picks which root element receives the attribute, and that index is what
    // comes back. The attribute is set from outside, before the element is entered.
    EXPECT_EQ(xml.addAttribute("root", "type", 3, 0), 0);
    ASSERT_TRUE(xml.pushTag("root"));
    EXPECT_EQ(xml.addValue("name", "a"), 0);
    EXPECT_EQ(xml.addTag("empty"), 0);
    EXPECT_EQ(xml.addTag("list"), 0);
    ASSERT_TRUE(xml.pushTag("list"));
    EXPECT_EQ(xml.addValue("n", 1), 0);
    // The argument's type decides the format: the int 1 above prints plain, while this double
    // prints with nine decimals.
    EXPECT_EQ(xml.addValue("n", 2.5), 1);
    EXPECT_EQ(xml.addValue("n", std::string("three")), 2);
    EXPECT_EQ(xml.popTag(), 1);
    EXPECT_EQ(xml.popTag(), 0);
    // Both pops have brought the document back to the top, so this root becomes a sibling of the
    // first one and gets index 1. Had one pop been left out, it would have been added inside the
    // first root.
    EXPECT_EQ(xml.addTag("root"), 1);

    // Four spaces are added per level. An element holding only text, or nothing, stays on one line
    // with both its tags, while one holding elements puts its end tag on a line of its own.
    EXPECT_EQ(printed(xml),
              "<root type=\"3\">\n"
              "    <name>a</name>\n"
              "    <empty></empty>\n"
              "    <list>\n"
              "        <n>1</n>\n"
              "        <n>2.500000000</n>\n"
              "        <n>three</n>\n"
              "    </list>\n"
              "</root>\n"
              "<root></root>\n");
}

// Nothing is printed for a new document, not even an XML declaration, so the text starts directly
// with the first element added.
TEST(ofxXmlSettingsPrint, DefaultDocumentIsOneEmptySurfacesLine) {
    ofxXmlSettings xml;
    EXPECT_EQ(printed(xml), "");
    xml.addTag("surfaces");
    EXPECT_EQ(printed(xml), "<surfaces></surfaces>\n");
}

TEST(ofxXmlSettingsPrint, TwoPresetProjectMatchesTheThirtyEightLineLayout) {
    ofxXmlSettings xml;
    xml.addTag("surfaces");
    ASSERT_TRUE(xml.pushTag("surfaces", 0));
    // The index is kept because it is needed twice: to set the type from outside the element, and
    // then to enter that same element.
    const int surface = xml.addTag("surface");
    xml.addAttribute("surface", "type", 0, surface);
    ASSERT_TRUE(xml.pushTag("surface", surface));
    xml.addTag("vertices");
    ASSERT_TRUE(xml.pushTag("vertices"));
    addPoint(xml, "vertex", 0.0f, 0.0f);
    addPoint(xml, "vertex", 100.0f, 0.0f);
    addPoint(xml, "vertex", 0.0f, 100.0f);
    xml.popTag();
    xml.addTag("texCoords");
    ASSERT_TRUE(xml.pushTag("texCoords"));
    addPoint(xml, "texCoord", 0.0f, 0.0f);
    addPoint(xml, "texCoord", 1.0f, 0.0f);
    addPoint(xml, "texCoord", 0.0f, 1.0f);
    xml.popTag();
    xml.addTag("source");
    ASSERT_TRUE(xml.pushTag("source"));
    xml.addValue("source-type", std::string("video"));
    xml.addValue("source-name", std::string("clip.mp4"));
    xml.addValue("source-loop", 1);
    xml.popTag();
    // Pops have to match pushes. The one before left source, this one leaves surface, and the next
    // leaves surfaces and reports depth 0. Only then does the second surfaces element land at the
    // top level with index 1.
    xml.popTag();
    EXPECT_EQ(xml.popTag(), 0);
    EXPECT_EQ(xml.addTag("surfaces"), 1);

    const std::string golden =
        "<surfaces>\n"
        "    <surface type=\"0\">\n"
        "        <vertices>\n"
        "            <vertex>\n"
        "                <x>0.000000000</x>\n"
        "                <y>0.000000000</y>\n"
        "            </vertex>\n"
        "            <vertex>\n"
        "                <x>100.000000000</x>\n"
        "                <y>0.000000000</y>\n"
        "            </vertex>\n"
        "            <vertex>\n"
        "                <x>0.000000000</x>\n"
        "                <y>100.000000000</y>\n"
        "            </vertex>\n"
        "        </vertices>\n"
        "        <texCoords>\n"
        "            <texCoord>\n"
        "                <x>0.000000000</x>\n"
        "                <y>0.000000000</y>\n"
        "            </texCoord>\n"
        "            <texCoord>\n"
        "                <x>1.000000000</x>\n"
        "                <y>0.000000000</y>\n"
        "            </texCoord>\n"
        "            <texCoord>\n"
        "                <x>0.000000000</x>\n"
        "                <y>1.000000000</y>\n"
        "            </texCoord>\n"
        "        </texCoords>\n"
        "        <source>\n"
        "            <source-type>video</source-type>\n"
        "            <source-name>clip.mp4</source-name>\n"
        "            <source-loop>1</source-loop>\n"
        "        </source>\n"
        "    </surface>\n"
        "</surfaces>\n"
        "<surfaces></surfaces>\n";
    EXPECT_EQ(printed(xml), golden);

    // The printed text reads back into the same document.
    ofxXmlSettings reread;
    ASSERT_TRUE(reread.loadFromBuffer(golden));
    // Equal output also shows that the line breaks and indentation between elements are not taken
    // in as text; otherwise the second printing would differ from the first.
    EXPECT_EQ(printed(reread), golden);
}

TEST(ofxXmlSettingsPrint, DoublesHaveNineFixedDecimalsAndIntsArePlain) {
    struct Row {
        const char* name;
        double value;
        const char* text;
    };
    // The two single-precision rows show digits that come from the float and not from the
    // formatting: 0.1f is about 0.10000000149, which gives 0.100000001, and 0.7f is about
    // 0.69999998808, which gives 0.699999988. 1e20 is exactly representable as a double, so its
    // long form ends in zeros only.
    const Row rows[] = {
        {"whole", 100.0, "100.000000000"},
        {"half", 0.5, "0.500000000"},
        {"negative", -12.25, "-12.250000000"},
        {"single nearest 0.1", static_cast<double>(0.1f), "0.100000001"},
        {"single nearest 0.7", static_cast<double>(0.7f), "0.699999988"},
        {"negative zero keeps its sign", -0.0, "-0.000000000"},
        {"rounds at the ninth decimal", 2.0000000005, "2.000000001"},
        {"large, no exponent", 1e20, "100000000000000000000.000000000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ofxXmlSettings xml;
        xml.addValue("v", row.value);
        xml.addTag("a");
        xml.addAttribute("a", "d", row.value, 0);
        // The same number goes in once as element text and once as an attribute, and both have to
        // come out with identical digits.
        EXPECT_EQ(printed(xml), std::string("<v>") + row.text + "</v>\n<a d=\"" + row.text + "\"></a>\n");
    }

    ofxXmlSettings xml;
    xml.addValue("i", -42);
    // INT_MIN is the longest int to print, eleven characters with its sign, and has no positive
    // counterpart in int.
    xml.addValue("i", INT_MIN);
    // A bool is written as a number, not as a word.
    xml.addValue("flag", true);
    EXPECT_EQ(printed(xml), "<i>-42</i>\n<i>-2147483648</i>\n<flag>1</flag>\n");
}

TEST(ofxXmlSettingsPrint, TextAndAttributesAreEscaped) {
    struct Row {
        const char* name;
        std::string value;
        const char* text;
    };
    // An ampersand that starts a hexadecimal reference is left alone, and the text after it is
    // copied up to the semicolon, or to the end when there is none. Other ampersands are escaped,
    // including the one that starts a decimal reference. Bytes from 0x7f upwards pass unchanged,
    // so UTF-8 text stays readable in the file.
    const Row rows[] = {
        {"ampersand", "a&b.png", "a&amp;b.png"},
        {"angle brackets", "<b>", "&lt;b&gt;"},
        {"double quotes", "say \"hi\"", "say &quot;hi&quot;"},
        {"apostrophe", "it's", "it&apos;s"},
        {"line feed", "two\nlines", "two&#x0A;lines"},
        {"control bytes", std::string("\x01\x1f\t", 3), "&#x01;&#x1F;&#x09;"},
        {"hex reference passes", "&#x41;&b", "&#x41;&amp;b"},
        {"hex reference without semicolon runs to the end", "x&#x41<", "x&#x41<"},
        {"decimal reference is escaped", "&#65;", "&amp;#65;"},
        {"UTF-8 and DEL unchanged", "caf\xc3\xa9\x7f", "caf\xc3\xa9\x7f"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ofxXmlSettings xml;
        xml.addValue("name", row.value);
        xml.addTag("a");
        xml.addAttribute("a", "v", row.value, 0);
        EXPECT_EQ(printed(xml), std::string("<name>") + row.text + "</name>\n<a v=\"" + row.text + "\"></a>\n");
    }
}

TEST(ofxXmlSettingsPrint, EscapedTextReadsBackAsWritten) {
    // None of these values contains a hexadecimal reference. Such text is written unescaped, so it
    // would read back as the character it names: the reference to hex 41 would return as the
    // letter A.
    const std::vector<std::string> values = {"a&b.png", "<b>", "say \"hi\"", "it's", "caf\xc3\xa9"};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        ofxXmlSettings xml;
        xml.addValue("name", value);
        xml.addTag("a");
        xml.addAttribute("a", "v", value, 0);
        ofxXmlSettings reread;
        ASSERT_TRUE(reread.loadFromBuffer(printed(xml)));
        // No value in the list is empty, so the empty default cannot be mistaken for a successful
        // read.
        EXPECT_EQ(reread.getValue("name", ""), value);
        EXPECT_EQ(reread.getAttribute("a", "v", ""), value);
    }
}

// An index counts only siblings with the same name. The y between the two x elements is skipped,
// so x number 1 is the third child of v.
TEST(ofxXmlSettingsRead, WhichSelectsAmongSameNamedSiblings) {
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFromBuffer("<v><x>1</x><y>5</y><x>2</x></v>"));
    ASSERT_TRUE(xml.pushTag("v"));
    EXPECT_EQ(xml.getNumTags("x"), 2);
    EXPECT_EQ(xml.getNumTags("z"), 0);
    // The default of -1 is not a value in the document, so an index past the end or below zero is
    // told apart from a real read.
    EXPECT_EQ(xml.getValue("x", -1), 1);
    EXPECT_EQ(xml.getValue("x", -1, 1), 2);
    EXPECT_EQ(xml.getValue("x", -1, 2), -1);
    EXPECT_EQ(xml.getValue("x", -1, -1), -1);
    EXPECT_TRUE(xml.tagExists("x", 1));
    EXPECT_FALSE(xml.tagExists("x", 2));
    // Names are looked up among the children of the entered element only. The document now stands
    // inside v, so v itself is not found.
    EXPECT_FALSE(xml.tagExists("v"));
    EXPECT_EQ(xml.getValue("y", -1), 5);
}

TEST(ofxXmlSettingsRead, SeveralTopLevelElementsParseAndPrintInOrder) {
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFromBuffer("<surfaces><surface type=\"1\"/></surfaces>\n<surfaces/>"
                                   "<project>p</project><surfaces></surfaces>"));
    // The project element between them does not affect the count, and self-closed elements count
    // like the others.
    EXPECT_EQ(xml.getNumTags("surfaces"), 3);
    EXPECT_TRUE(xml.tagExists("project"));
    ASSERT_TRUE(xml.pushTag("surfaces", 0));
    EXPECT_EQ(xml.getNumTags("surface"), 1);
    xml.popTag();
    // The self-closed elements come out with separate start and end tags, and elements that shared
    // a line in the source get lines of their own.
    EXPECT_EQ(printed(xml),
              "<surfaces>\n"
              "    <surface type=\"1\"></surface>\n"
              "</surfaces>\n"
              "<surfaces></surfaces>\n"
              "<project>p</project>\n"
              "<surfaces></surfaces>\n");
}

TEST(ofxXmlSettingsRead, TextIsCondensedAndEntitiesDecoded) {
    struct Row {
        const char* name;
        const char* document;
        const char* value;
    };
    // The value is the first text child alone: a comment before it is passed over, and text after
    // a nested element is not joined on, so the result is "text" and not "textmore". White space
    // by itself makes no text child, which is why that row gives the default just as an empty
    // element does.
    const Row rows[] = {
        {"outer white space dropped, inner runs condensed", "<n>\n  two   words\t\there  </n>", "two words here"},
        {"CR LF is white space", "<n>a\r\n\r\nb</n>", "a b"},
        {"named entities", "<n>a&amp;b &lt;&gt; &quot;&apos;</n>", "a&b <> \"'"},
        {"character references", "<n>&#x41;&#66;</n>", "AB"},
        {"first text child is the value", "<n><!-- note -->text<b>inner</b>more</n>", "text"},
        {"no text child gives the default", "<n><b>inner</b></n>", "default"},
        {"white space only gives the default", "<n>   </n>", "default"},
        {"empty element gives the default", "<n></n>", "default"},
        {"missing element gives the default", "<m>x</m>", "default"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ofxXmlSettings xml;
        ASSERT_TRUE(xml.loadFromBuffer(row.document));
        // The default is passed once as a literal and once as a std::string, because both forms
        // must resolve to reading text.
        EXPECT_EQ(xml.getValue("n", "default"), row.value);
        EXPECT_EQ(xml.getValue("n", std::string("default")), row.value);
    }
}

TEST(ofxXmlSettingsRead, NumbersAreReadFromTheStartOfTheText) {
    struct Row {
        const char* name;
        const char* text;
        int asInt;
        double asDouble;
    };
    // The integer is read from the text itself and not by converting the double: "1e3" gives 1,
    // since reading stops at the e, but 1000.0 as a double. Text with no leading number gives 0.
    // 99999999999 exceeds an int and is held at INT_MAX, while the double keeps it exactly.
    const Row rows[] = {
        {"integer", "12", 12, 12.0},
        {"decimal stops the integer", "2.0", 2, 2.0},
        {"letters", "abc", 0, 0.0},
        {"negative", "-12.25", -12, -12.25},
        {"plus sign", "+3.5", 3, 3.5},
        {"trailing text", "7px", 7, 7.0},
        {"leading point", ".5", 0, 0.5},
        {"exponent", "1e3", 1, 1000.0},
        {"incomplete exponent", "1e", 1, 1.0},
        {"hexadecimal is not decimal", "0x10", 0, 0.0},
        {"infinity is not a number", "inf", 0, 0.0},
        {"nan is not a number", "nan", 0, 0.0},
        {"integer saturates", "99999999999", INT_MAX, 99999999999.0},
        {"negative integer saturates", "-99999999999", INT_MIN, -99999999999.0},
        {"nine decimals as written", "0.100000001", 0, 0.100000001},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ofxXmlSettings xml;
        ASSERT_TRUE(xml.loadFromBuffer(std::string("<n>") + row.text + "</n><e a=\"" + row.text + "\"/>"));
        // No row expects -99, so a result of 0 for "abc" proves that the text was found and read
        // as zero instead of being replaced by the default.
        EXPECT_EQ(xml.getValue("n", -99), row.asInt);
        EXPECT_EQ(xml.getValue("n", -99.0), row.asDouble);
        EXPECT_EQ(xml.getAttribute("e", "a", -99), row.asInt);
        EXPECT_EQ(xml.getAttribute("e", "a", -99.0), row.asDouble);
    }

    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFromBuffer("<n></n><e a=\"\"/>"));
    // An empty element has no text child, so it gives the default just as a missing element does.
    EXPECT_EQ(xml.getValue("n", 17), 17);
    EXPECT_EQ(xml.getValue("n", 1.5), 1.5);
    EXPECT_EQ(xml.getValue("missing", 17), 17);
    EXPECT_EQ(xml.getAttribute("e", "a", 17), 0) << "an attribute that is there reads from its (empty) text";
}

TEST(ofxXmlSettingsRead, AttributesOfTheChosenElement) {
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFromBuffer("<surfaces><surface type=\"2.0\" name=\"a &amp; b\"/>"
                                   "<surface/><surface type=\"abc\"/></surfaces>"));
    ASSERT_TRUE(xml.pushTag("surfaces"));
    EXPECT_TRUE(xml.attributeExists("surface", "type"));
    EXPECT_FALSE(xml.attributeExists("surface", "type", 1));
    EXPECT_FALSE(xml.attributeExists("surface", "type", 3));
    EXPECT_FALSE(xml.attributeExists("none", "type"));
    EXPECT_EQ(xml.getNumAttributes("surface"), 2);
    EXPECT_EQ(xml.getNumAttributes("surface", 1), 0);
    EXPECT_EQ(xml.getNumAttributes("none"), 0);
    // The default of 4 separates three cases: "2.0" reads as 2, the second surface has no such
    // attribute and gives 4, and "abc" is present but not numeric and gives 0.
    EXPECT_EQ(xml.getAttribute("surface", "type", 4), 2);
    EXPECT_EQ(xml.getAttribute("surface", "type", 4, 1), 4);
    EXPECT_EQ(xml.getAttribute("surface", "type", 4, 2), 0);
    EXPECT_EQ(xml.getAttribute("surface", "name", "none"), "a & b");
    EXPECT_EQ(xml.getAttribute("surface", "name", std::string("none"), 1), "none");

    // Setting an attribute again replaces it; a missing element is refused.
    EXPECT_EQ(xml.addAttribute("surface", "type", 5, 1), 1);
    // The result is 1 again because it is the element's index, not a number of attributes. The
    // count checked below stays at 1, since the 3 took the place of the 5.
    EXPECT_EQ(xml.addAttribute("surface", "type", 3, 1), 1);
    EXPECT_EQ(xml.getAttribute("surface", "type", -1, 1), 3);
    EXPECT_EQ(xml.getNumAttributes("surface", 1), 1);
    EXPECT_EQ(xml.addAttribute("surface", "type", 3, 7), -1);
    EXPECT_EQ(xml.addAttribute("nothing", "type", std::string("x")), -1);
    // The refused call must not have created the element it was asked to change.
    EXPECT_EQ(xml.getNumTags("nothing"), 0);
}

TEST(ofxXmlSettingsRead, TagStackEntersAndLeavesElements) {
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFromBuffer("<a><b><c>deep</c></b></a><a><b><c>second</c></b></a>"));
    EXPECT_EQ(xml.getPushLevel(), 0);
    // At the top level only the two a elements can be entered, so b is not found from here. A
    // failed push leaves the depth alone and therefore must not be matched by a pop.
    EXPECT_FALSE(xml.pushTag("b"));
    EXPECT_FALSE(xml.pushTag("a", 2));
    EXPECT_EQ(xml.getPushLevel(), 0);
    ASSERT_TRUE(xml.pushTag("a", 1));
    ASSERT_TRUE(xml.pushTag("b"));
    EXPECT_EQ(xml.getPushLevel(), 2);
    // The two branches differ only in this text, so "second" shows that the index given to pushTag
    // was followed.
    EXPECT_EQ(xml.getValue("c", ""), "second");
    EXPECT_EQ(xml.popTag(), 1);
    EXPECT_EQ(xml.popTag(), 0);
    // Popping at the top level does nothing and reports 0 again.
    EXPECT_EQ(xml.popTag(), 0);

    // A successful parse starts again at the document; clear empties it.
    ASSERT_TRUE(xml.pushTag("a"));
    ASSERT_TRUE(xml.loadFromBuffer("<z/>"));
    EXPECT_EQ(xml.getPushLevel(), 0);
    EXPECT_TRUE(xml.tagExists("z"));
    // Entering z first gives clear a depth of 1 to reset; at depth 0 the check would prove
    // nothing.
    ASSERT_TRUE(xml.pushTag("z"));
    xml.clear();
    EXPECT_EQ(xml.getPushLevel(), 0);
    EXPECT_EQ(printed(xml), "");
}

TEST(ofxXmlSettingsRead, ByteOrderMarkAndOtherEncodingsAreRead) {
    struct Row {
        const char* name;
        std::string document;
        std::string value;
    };
    // The references become UTF-8 by code point: hex E9 gives the two bytes C3 A9, hex 141 gives
    // C5 81, and decimal 8364, which is hex 20AC, gives the three bytes E2 82 AC. A raw E9 byte is
    // not valid UTF-8 here, yet it is kept even when a byte-order mark announces UTF-8.
    const Row rows[] = {
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF<n>caf\xC3\xA9</n>", "caf\xC3\xA9"},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><n>caf\xC3\xA9</n>", "caf\xC3\xA9"},
        {"Latin-1 bytes kept as they are", "<n>caf\xE9</n>", "caf\xE9"},
        {"Latin-1 bytes after a byte-order mark", "\xEF\xBB\xBF<n>caf\xE9</n>", "caf\xE9"},
        // A reference to a code point above 127 gives its UTF-8 bytes, not the
        // code point's low byte, with or without a declaration.
        {"references in undeclared UTF-8", "<n>caf&#xE9; &#x141;&#8364;</n>", "caf\xC3\xA9 \xC5\x81\xE2\x82\xAC"},
        {"references in declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><n>&#xE9;</n>", "\xC3\xA9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ofxXmlSettings xml;
        ASSERT_TRUE(xml.loadFromBuffer(row.document));
        EXPECT_EQ(xml.getValue("n", ""), row.value);
    }

    // A multi-byte sequence cut off by the end of the text must not make the
    // parser read past it.
    const std::string cut[] = {"\xEF\xBB\xBF<n>x\xF0", "\xEF\xBB\xBF<n>\xE2\x82", "\xEF\xBB\xBF<n a=\"\xF0"};
    // F0 opens a four-byte sequence and E2 a three-byte one, and the text ends before either is
    // complete, in element text twice and once inside an attribute value. The elements are also
    // left unclosed, so a refusal is the expected result.
    for (const std::string& text : cut) {
        ofxXmlSettings xml;
        EXPECT_FALSE(xml.loadFromBuffer(text));
    }
}

TEST(ofxXmlSettingsRead, MalformedTextIsRefusedAndTheDocumentKept) {
    struct Row {
        const char* name;
        std::string text;
    };
    // The last row gives its length because a std::string made from the bare literal would stop at
    // the NUL and hold just the seven characters of a valid document. With a length of 10, the NUL
    // and two more characters are included.
    const Row rows[] = {
        {"empty", ""},
        {"white space only", " \n\t "},
        {"unclosed element", "<a><b></b>"},
        {"crossed end tag", "<a><b></a></b>"},
        {"unterminated attribute value", "<a type=\"1></a>"},
        {"text before any element", "text"},
        {"text after an element", "<a></a>junk<b></b>"},
        {"stray end tag", "<a></a></b>"},
        {"NUL byte after a document", std::string("<a></a>\0<b>", 10)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ofxXmlSettings xml;
        ASSERT_TRUE(xml.loadFromBuffer("<keep><inner>1</inner></keep>"));
        // The document is entered before the bad text is loaded, so the checks below cover the
        // position as well as the content. A successful load would have reset the depth to 0.
        ASSERT_TRUE(xml.pushTag("keep"));
        EXPECT_FALSE(xml.loadFromBuffer(row.text));
        EXPECT_EQ(xml.getPushLevel(), 1);
        // Reading without a new push shows that the entered element still belongs to the old
        // document and can be used.
        EXPECT_EQ(xml.getValue("inner", 0), 1);
        xml.popTag();
        EXPECT_EQ(printed(xml), "<keep>\n    <inner>1</inner>\n</keep>\n");
    }
}
