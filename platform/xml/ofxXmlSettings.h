#pragma once
// XML settings: one XML document walked through a stack of current elements.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

/// A stack of current elements over one XML document, with typed reads and writes.
///
/// The stack starts at the document itself (level 0), whose children are the
/// top-level elements; `pushTag` enters a child element and `popTag` leaves it.
/// Every read and write names an element among the children of the current
/// element by its tag and `which`, its index among the same-named siblings.
///
/// Reading: a value is the first text child of the named element. An integer is
/// read from the start of that text ("2.0" gives 2, "abc" gives 0), a double as a
/// decimal floating-point number from the start of the text (no number gives 0).
/// A missing element, or one without text, gives the default. The parser drops
/// leading and trailing white space of every text, condenses inner runs of
/// white space to one blank, and decodes entities and character references
/// (to UTF-8 when the text is well-formed UTF-8, else to their low byte).
/// A document may hold several top-level elements.
///
/// Writing: `save` prints every element on a line of its own, indented by four
/// blanks per depth; an element holding only text stays on one line; an empty
/// element is written as a start tag directly followed by its end tag, never
/// self-closed; every top-level element is followed by a line feed. Text and
/// attribute values are escaped (`&amp;`, `&lt;`, `&gt;`, `&quot;`, `&apos;`,
/// bytes below 32 as `&#xHH;`; an existing "&#x...;" reference passes as it is).
/// Doubles are written in fixed notation with 9 decimals, integers plainly.
///
/// Reading refuses a document nested deeper than `maxDepth` levels or with
/// more than `maxAttributes` attributes on one element, so that no file can
/// overflow the parser's stack or take more than linear time.
///
/// Cost: walking the children of an element in order, by index, costs one
/// step per child, and so does appending children, so reading or building a
/// document is linear in its size. Going back to an earlier index walks from
/// the first child again.
///
/// Not thread-safe: one object belongs to one thread at a time. Bad input
/// (missing, strange or malformed files, unknown tags) never throws; it gives
/// the failure value or the default, and file failures log one line.
class ofxXmlSettings {
public:
    /// The deepest nesting a document may have (a top-level element is at
    /// depth 1). A project needs 5. TinyXML parses each level by recursion
    /// with a few hundred bytes of stack (a few kilobytes under the address
    /// sanitizer), so 256 levels stay below 1 MB where 38,000 levels overflow
    /// the 8 MB stack of a small ARM board.
    static constexpr int maxDepth = 256;
    /// The most attributes one element may carry. A project uses 1. TinyXML
    /// checks each attribute against all earlier ones of its element, so this
    /// bounds that work per element to a fixed amount.
    static constexpr int maxAttributes = 64;

    /// An empty document at level 0.
    ofxXmlSettings();
    ~ofxXmlSettings();

    ofxXmlSettings(const ofxXmlSettings&) = delete;
    ofxXmlSettings& operator=(const ofxXmlSettings&) = delete;

    /// Reads and parses `file` (relative to the data folder) into a new document
    /// and makes it current at level 0. A missing, empty, non-regular (folder,
    /// FIFO, device) or malformed file, or one past `maxDepth` or
    /// `maxAttributes`, gives false with one log line naming the file and the
    /// reason ("Could not parse PATH: elements nested deeper than 256 levels
    /// at line 3"), and the current document and stack stay as they were.
    /// Never blocks; time and memory linear in the file's size.
    bool load(const std::string& file);
    /// Writes the document to `file` (relative to the data folder) as a whole:
    /// through a temporary file in the same folder renamed over the target. The
    /// folder must exist (it is not created). On any failure the previous file
    /// stays byte for byte, a line is logged and the result is false.
    bool save(const std::string& file) const;
    /// Parses `text` as `load` parses a file's contents (same refusals, same
    /// log line); on success it becomes the document at level 0.
    bool loadFromBuffer(const std::string& text);
    /// Why the last `load` or `loadFromBuffer` refused its text, as its log line
    /// says it after the file's name ("elements nested deeper than 256 levels at
    /// line 3"); empty when nothing was refused yet or the last one succeeded.
    const std::string& getLoadProblem() const;
    /// The document as `save` would write it.
    void copyXmlToString(std::string& text) const;
    /// Empties the document and returns to level 0.
    void clear();

    /// Enters the `which`-th child element named `tag` of the current element;
    /// false, with the stack unchanged, when there is none.
    bool pushTag(const std::string& tag, int which = 0);
    /// Leaves the current element and returns the new level; at level 0 it
    /// stays there (and logs a warning).
    int popTag();
    /// The number of elements entered: 0 at the document.
    int getPushLevel() const;

    /// Whether the current element has a `which`-th child element named `tag`.
    bool tagExists(const std::string& tag, int which = 0) const;
    /// The number of child elements named `tag` of the current element.
    int getNumTags(const std::string& tag) const;

    /// The integer at the start of the `which`-th `tag`'s text, or `defaultValue`.
    int getValue(const std::string& tag, int defaultValue, int which = 0) const;
    /// The decimal number at the start of the `which`-th `tag`'s text, or `defaultValue`.
    double getValue(const std::string& tag, double defaultValue, int which = 0) const;
    /// The text of the `which`-th `tag`, or `defaultValue`.
    std::string getValue(const std::string& tag, const std::string& defaultValue, int which = 0) const;
    /// The text of the `which`-th `tag`, or `defaultValue` (a string default gives a string).
    std::string getValue(const std::string& tag, const char* defaultValue, int which = 0) const;

    /// Appends an empty child element `tag` to the current element; returns its
    /// index among the same-named children.
    int addTag(const std::string& tag);
    /// Appends a child element `tag` holding `value` as text; returns its index
    /// among the same-named children.
    int addValue(const std::string& tag, int value);
    /// As above; the value is written in fixed notation with 9 decimals.
    int addValue(const std::string& tag, double value);
    /// As above; an empty text gives an element without content.
    int addValue(const std::string& tag, const std::string& value);
    /// As above, for a string literal.
    int addValue(const std::string& tag, const char* value);

    /// Sets `attribute` of the `which`-th child element `tag` (replacing an
    /// earlier value) and returns `which`; -1, with a warning, when there is no
    /// such element.
    int addAttribute(const std::string& tag, const std::string& attribute, int value, int which = 0);
    /// As above; the value is written in fixed notation with 9 decimals.
    int addAttribute(const std::string& tag, const std::string& attribute, double value, int which = 0);
    /// As above, with a text value.
    int addAttribute(const std::string& tag, const std::string& attribute, const std::string& value, int which = 0);
    /// As above, for a string literal.
    int addAttribute(const std::string& tag, const std::string& attribute, const char* value, int which = 0);

    /// Whether the `which`-th child element `tag` has `attribute`.
    bool attributeExists(const std::string& tag, const std::string& attribute, int which = 0) const;
    /// The number of attributes of the `which`-th child element `tag` (0 without it).
    int getNumAttributes(const std::string& tag, int which = 0) const;
    /// The integer at the start of the attribute's text, or `defaultValue` when
    /// the element or the attribute is missing.
    int getAttribute(const std::string& tag, const std::string& attribute, int defaultValue, int which = 0) const;
    /// The decimal number at the start of the attribute's text, or `defaultValue`.
    double getAttribute(const std::string& tag, const std::string& attribute, double defaultValue, int which = 0) const;
    /// The attribute's text, or `defaultValue`.
    std::string getAttribute(const std::string& tag, const std::string& attribute, const std::string& defaultValue,
                             int which = 0) const;
    /// The attribute's text, or `defaultValue`.
    std::string getAttribute(const std::string& tag, const std::string& attribute, const char* defaultValue,
                             int which = 0) const;

private:
    // One element entered (or the document), with what is known of its
    // children. Only appends ever change an element's children, and only
    // while it is the current level, so what is known stays true while the
    // level is on the stack.
    struct Level {
        explicit Level(TiXmlNode* node) : node(node) {}
        TiXmlNode* node;
        // The child last found or appended: the `foundIndex`-th named `foundTag`.
        std::string foundTag;
        int foundIndex = -1;
        TiXmlElement* found = nullptr;
        // The number of children by tag, for the tags counted so far.
        std::unordered_map<std::string, int> counts;
    };

    TiXmlElement* findChild(const std::string& tag, int which) const;
    int countChildren(const std::string& tag) const;
    int appendChild(const std::string& tag, const std::string& text);
    int setAttributeText(const std::string& tag, const std::string& attribute, const std::string& value, int which);
    const std::string* valueText(const std::string& tag, int which) const;
    const std::string* attributeText(const std::string& tag, const std::string& attribute, int which) const;
    bool parse(const std::string& text, const std::string& origin, const char* module);
    /// Logs "WHAT ORIGIN: PROBLEM" as a warning of `module`, keeps the problem
    /// for getLoadProblem and gives false.
    bool refuse(const char* module, const char* what, const std::string& origin, std::string problem);

    std::unique_ptr<TiXmlDocument> document;
    // levels[0] is the document; each further entry is an element entered
    // with pushTag. Mutable: reads remember where they found a child.
    mutable std::vector<Level> levels;
    std::string loadProblem;
};
