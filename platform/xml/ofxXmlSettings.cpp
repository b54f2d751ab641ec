// ofxXmlSettings on TinyXML 1: TinyXML parses and holds the tree, the printer is
// our own (TinyXML's self-closes empty elements). Tag paths such as "a:b" are left out.
#include "ofxXmlSettings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tinyxml.h>

#include "XmlStructureCheck.h"
#include "ofAtomicFile.h"
#include "ofFilePath.h"
#include "ofLog.h"

namespace {

// The same six characters that isspace accepts in the "C" locale, spelled out so that the process
// locale has no say and a byte above 127 is no special case.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// ASCII digits only, so `c - '0'` is a value from 0 to 9 for every character accepted here.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The integer at the start of `text`, as strtol reads it in base 10 (leading
// white space and a sign allowed), clamped to int; 0 when no digit starts it.
int parseLeadingInt(const std::string& text) {
    // One index moves over blanks, then at most one sign, then digits. " -12px" gives -12, while
    // "- 5" gives 0 because the blank after the sign is not a digit.
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Wider than int, so that a magnitude already at the limit can take one more digit (about 21
    // thousand million) without overflow before it is clamped again.
    long long magnitude = 0;
    // INT_MIN is widened before it is negated, as its magnitude 2147483648 is one more than an int
    // can hold. Each sign thus has its own limit.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Clamping inside the loop keeps the magnitude bounded however many digits follow.
        // "3000000000" passes the limit at its tenth digit and gives 2147483647; further digits
        // leave it there.
        if (magnitude > limit) {
            magnitude = limit;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// Created at the first call and shared afterwards. It is null if newlocale failed, which the
// caller has to test before use.
locale_t classicLocale() {
    // Never freed: it must outlive every reader, including static ones.
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The decimal number at the start of `text`: optional blanks and sign, digits
// with an optional point, an optional exponent. Hexadecimal, "inf" and "nan" are
// not decimal numbers and read as 0, as does a text without a leading number.
double parseLeadingDouble(const std::string& text) {
    // The scan only finds where the number begins and ends; the conversion is left to the C
    // library. For "  -1.5e3mm" it cuts out "-1.5e3", which gives -1500.
    size_t i = 0;
    const size_t size = text.size();
    while (i < size && isBlank(text[i])) ++i;
    // Taken before the sign is skipped, so that the sign is part of the text handed to the
    // conversion.
    const size_t start = i;
    if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts the digits on both sides of the point together, so "5." and ".5" are numbers while
    // "-" and "." are not.
    size_t digits = 0;
    // In "0x1F" this stops at the 'x' after one digit, so the text reads as 0 and strtod never
    // sees the hexadecimal form it would accept.
    while (i < size && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < size && text[i] == '.') {
        ++i;
        while (i < size && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return 0.0;
    // The number ends after the mantissa unless a complete exponent follows. The exponent is tried
    // with a separate index, so "2em" and "1e+" read as 2 and 1.
    size_t end = i;
    if (i < size && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < size && (text[j] == '+' || text[j] == '-')) ++j;
        size_t exponentDigits = 0;
        while (j < size && isDigit(text[j])) {
            ++j;
            ++exponentDigits;
        }
        // An 'e' belongs to the number only when at least one digit follows it and its optional
        // sign.
        if (exponentDigits > 0) end = j;
    }
    // strtod rounds correctly and saturates like every C reader; the "C" locale
    // keeps the point as decimal separator whatever the process locale is.
    const std::string number = text.substr(start, end - start);
    const locale_t locale = classicLocale();
    // Without the locale object the conversion still takes place, then under the rules of the
    // process locale.
    if (locale == static_cast<locale_t>(nullptr)) return std::strtod(number.c_str(), nullptr);
    return strtod_l(number.c_str(), nullptr, locale);
}

// Nine decimals are always written: 1.5 becomes "1.500000000", and a magnitude well below
// 0.000000001 becomes zero.
std::string formatDouble(double value) {
    // to_chars never looks at the locale; the largest double in fixed notation
    // has 309 digits before the point.
    char buffer[400];
    // The longest result is a sign, 309 digits, the point and 9 decimals, 320 characters in all,
    // so the buffer has room to spare.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 9);
    if (result.ec != std::errc()) return "0.000000000";
    // to_chars writes no terminating NUL, so the end comes from the result pointer.
    return std::string(buffer, result.ptr);
}

// Appends to `out` and serves both element text and attribute values, which is why both kinds of
// quote are escaped even where plain text would not need it.
void appendEscaped(const std::string& text, std::string& out) {
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        // Unsigned, so that the bytes of a multi-byte UTF-8 character count as 128 and above and
        // do not fall into the control character branch below.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Only the hexadecimal form counts as a reference. "&#65;" and "&amp;" are taken as
        // literal text and come out as "&amp;#65;" and "&amp;amp;".
        if (c == '&' && i + 2 < size && text[i + 1] == '#' && text[i + 2] == 'x') {
            // A character reference written by the caller passes unchanged.
            const size_t semicolon = text.find(';', i);
            const size_t end = semicolon == std::string::npos ? size : semicolon + 1;
            out.append(text, i, end - i);
            // Set to the last byte copied, since the loop adds one. In "&#x41;B" the semicolon is
            // at 5, `end` is 6, and the loop goes on at 6 with the 'B'.
            i = end - 1;
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // Two hexadecimal digits are enough below 32, the first being 0 or 1. A line feed (10)
            // has the halves 0 and 10 and becomes "&#x0A;", so it is not taken for layout when the
            // text is parsed again.
            if (c < 32) {
                static const char hexDigits[] = "0123456789ABCDEF";
                out += "&#x";
                out += hexDigits[c >> 4];
                out += hexDigits[c & 0xF];
                out += ';';
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

// `depth` must not be negative: the cast would turn it into a huge count.
void appendIndent(int depth, std::string& out) { out.append(static_cast<size_t>(depth) * 4, ' '); }

// Declared ahead because appendElement and appendNode call each other, one round per level of
// nesting.
void appendNode(const TiXmlNode& node, int depth, std::string& out);

// The caller has already placed the indentation, so `depth` matters only to the lines below the
// start tag. An element `a` holding `b` with the text 1 prints as three lines, the middle one
// indented by four more blanks.
void appendElement(const TiXmlElement& element, int depth, std::string& out) {
    out += '<';
    out += element.ValueStr();
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
        out += ' ';
        out += attribute->NameTStr();
        out += "=\"";
        appendEscaped(attribute->ValueStr(), out);
        out += '"';
    }
    out += '>';
    const TiXmlNode* first = element.FirstChild();
    // A lone text child, CDATA included, stays between the tags on the same line. Text that has
    // siblings, such as a comment, is laid out with them, one node per line.
    if (first && first == element.LastChild() && first->ToText()) {
        appendNode(*first, 0, out);
    } else if (first) {
        // The line feed goes before each child and once more before the end tag, so no child has
        // to know whether it is the last.
        for (const TiXmlNode* child = first; child; child = child->NextSibling()) {
            out += '\n';
            appendIndent(depth + 1, out);
            appendNode(*child, depth + 1, out);
        }
        out += '\n';
        appendIndent(depth, out);
    }
    // Reached with no children as well, which gives an empty element its separate end tag.
    out += "</";
    out += element.ValueStr();
    out += '>';
}

// Writes `node` without its leading indentation or a trailing line feed.
void appendNode(const TiXmlNode& node, int depth, std::string& out) {
    switch (node.Type()) {
    case TiXmlNode::TINYXML_ELEMENT:
        appendElement(*node.ToElement(), depth, out);
        break;
    case TiXmlNode::TINYXML_TEXT:
        // A CDATA section is written verbatim, because the parser decodes no entities inside one
        // and escapes would become part of the text.
        if (node.ToText()->CDATA()) {
            out += "<![CDATA[";
            out += node.ValueStr();
            out += "]]>";
        } else {
            appendEscaped(node.ValueStr(), out);
        }
        break;
    case TiXmlNode::TINYXML_COMMENT:
        out += "<!--";
        out += node.ValueStr();
        out += "-->";
        break;
    case TiXmlNode::TINYXML_DECLARATION: {
        const TiXmlDeclaration& declaration = *node.ToDeclaration();
        out += "<?xml ";
        // The order is the one XML prescribes for a declaration. A field that is not set comes
        // back as an empty string and is left out below.
        const std::pair<const char*, const char*> fields[] = {{"version", declaration.Version()},
                                                              {"encoding", declaration.Encoding()},
                                                              {"standalone", declaration.Standalone()}};
        for (const auto& field : fields) {
            if (*field.second == '\0') continue;
            out += field.first;
            out += "=\"";
            out += field.second;
            out += "\" ";
        }
        out += "?>";
        break;
    }
    // TinyXML keeps what it does not interpret, a DOCTYPE for instance, as the raw text between
    // the angle brackets, so it goes back out unescaped.
    case TiXmlNode::TINYXML_UNKNOWN:
        out += '<';
        out += node.ValueStr();
        out += '>';
        break;
    default:
        break;
    }
}

// Looks past comments and child elements, so a comment in front of the value does not hide it. The
// result points into the tree and is null when the element has no direct text.
const TiXmlText* firstTextChild(const TiXmlElement& element) {
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlText* text = child->ToText()) return text;
    }
    return nullptr;
}


// Reads a whole regular file without ever blocking: a FIFO or device is refused
// before it is opened, and the open itself is non-blocking in case the path was
// swapped for one in between.
bool readRegularFile(const std::string& path, std::string& contents, std::string& problem) {
    // The overload taking an error code reports failures through it instead of throwing. It
    // follows symbolic links, so a link to a regular file is accepted.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        problem = "no such file";
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        problem = "it is a folder";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        problem = "not a regular file";
        return false;
    }
    // O_NONBLOCK lets the open return at once even on a FIFO without a writer; O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        problem = std::generic_category().message(errno);
        return false;
    }
    // Asks the open descriptor, not the path, so the answer is about the very file that will be
    // read.
    struct stat info {};
    bool ok = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) problem = "not a regular file";
    std::string data;
    char buffer[65536];
    // Reads until end of file without relying on a size reported beforehand. From here every
    // outcome runs on to the close, so the descriptor is not leaked.
    while (ok) {
        const ssize_t count = ::read(descriptor, buffer, sizeof(buffer));
        if (count > 0) {
            data.append(buffer, static_cast<size_t>(count));
        } else if (count == 0) {
            // An interrupted read (EINTR) matches no branch and is simply tried again.
            break;
        } else if (errno != EINTR) {
            problem = std::generic_category().message(errno);
            ok = false;
        }
    }
    ::close(descriptor);
    // `contents` changes only on success; a partly read file is dropped with `data`.
    if (ok) contents.swap(data);
    return ok;
}

// Lines count from 1, and `position` must lie in the text that starts at `begin`. Counting line
// feeds alone is enough because parse has turned the other line ends into them.
int lineOf(const char* begin, const char* position) {
    return 1 + static_cast<int>(std::count(begin, position, '\n'));
}

// TinyXML keeps an end tag found between top-level elements as an unknown node.
bool hasStrayEndTag(const TiXmlDocument& document) {
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        // The value of such a node begins with the slash: "</b>" is kept as "/b". Other unknown
        // nodes, such as a DOCTYPE, begin differently and pass.
        if (node->Type() == TiXmlNode::TINYXML_UNKNOWN && !node->ValueStr().empty() && node->ValueStr()[0] == '/') {
            return true;
        }
    }
    return false;
}

// XML line ends: CR LF and a lone CR both read as LF.
std::string normalizeLineEnds(const std::string& text) {
    if (text.find('\r') == std::string::npos) return text;
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            // Skips the LF of a CR LF pair so that it counts once. "\r\r\n" gives two line feeds:
            // one for the lone CR, one for the pair.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

// Level 0 takes its pointer from `document`, which works because the header declares `document`
// before `levels` and members are initialised in that order.
ofxXmlSettings::ofxXmlSettings() : document(new TiXmlDocument), levels{Level(document.get())} {}

// Defined here, where TiXmlDocument is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
ofxXmlSettings::~ofxXmlSettings() = default;

// Callers return its result directly, so a refusal is logged, remembered and reported in one
// statement. The text is logged before it is moved away.
bool ofxXmlSettings::refuse(const char* module, const char* what, const std::string& origin, std::string problem) {
    ofLogWarning(module) << what << " " << origin << ": " << problem;
    loadProblem = std::move(problem);
    return false;
}

// The new tree is built aside and replaces the current one only after the last test, so every
// refusal leaves `document` and `levels` untouched.
bool ofxXmlSettings::parse(const std::string& text, const std::string& origin, const char* module) {
    if (text.empty()) {
        return refuse(module, "Could not load", origin, "it is empty");
    }
    if (text.find('\0') != std::string::npos) {
        // TinyXML would stop at the first NUL and accept whatever came before it.
        return refuse(module, "Could not load", origin, "it holds a NUL byte");
    }
    std::unique_ptr<TiXmlDocument> parsed(new TiXmlDocument);
    std::string normalized = normalizeLineEnds(text);
    // Well-formed UTF-8 is read as UTF-8 from the start, so that a character
    // reference such as "&#xE9;" gives its UTF-8 bytes whether or not the text
    // declares its encoding (left to guess, TinyXML keeps only the low byte of
    // the code point until a declaration says UTF-8). In UTF-8 mode a truncated
    // multi-byte sequence would make TinyXML read past the end of the buffer,
    // so other text is parsed byte by byte, and a few trailing NULs keep any
    // step past the end inside the buffer all the same.
    const bool utf8 = XmlStructureCheck::isWellFormedUtf8(normalized);
    const TiXmlEncoding encoding = utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
    // In byte mode TinyXML does not skip a byte-order mark and would take it for text outside any
    // element, so a leading one is removed first.
    if (!utf8 && normalized.compare(0, 3, "\xEF\xBB\xBF") == 0) normalized.erase(0, 3);
    normalized.append(4, '\0');
    // Taken after the last change to the string, since an append can move its buffer. The offset
    // of the check and the stop position of the parser are both measured against it.
    const char* const begin = normalized.c_str();
    // Has to come before Parse, which is where the recursion and the attribute comparisons it
    // bounds take place.
    const XmlStructureCheck::Result shape = XmlStructureCheck::check(begin, utf8, {maxDepth, maxAttributes});
    if (!shape.problem.empty()) {
        return refuse(module, "Could not parse", origin,
                      shape.problem + " at line " + std::to_string(lineOf(begin, begin + shape.offset)));
    }
    const char* const stop = parsed->Parse(begin, nullptr, encoding);
    if (parsed->Error()) {
        // TinyXML knows the place of some errors only; its rows count from 1.
        std::string place;
        if (parsed->ErrorRow() > 0) {
            place = " at line " + std::to_string(parsed->ErrorRow()) + ", column " + std::to_string(parsed->ErrorCol());
        }
        std::string description = parsed->ErrorDesc();
        // Drops the full stop so that the place can follow in the same phrase.
        if (!description.empty() && description.back() == '.') description.pop_back();
        return refuse(module, "Could not parse", origin, description + place);
    }
    // For "<a></a>more" the parser reports no error and stops at the 'm'; a parse that used
    // everything stops at the appended NUL.
    if (stop && *stop != '\0') {
        // TinyXML stops quietly at top-level text and drops all that follows.
        return refuse(module, "Could not parse", origin,
                      "text outside any element at line " + std::to_string(lineOf(begin, stop)));
    }
    if (hasStrayEndTag(*parsed)) {
        return refuse(module, "Could not parse", origin, "an end tag without its start tag");
    }
    document = std::move(parsed);
    // The old tree went with the assignment above, and every old level pointed into it, so the
    // stack must be rebuilt at once.
    levels.assign(1, Level(document.get()));
    loadProblem.clear();
    return true;
}

bool ofxXmlSettings::load(const std::string& file) {
    const std::string path = ofToDataPath(file, true);
    std::string contents;
    std::string problem;
    if (!readRegularFile(path, contents, problem)) {
        return refuse("ofxXmlSettings::load", "Could not load", path, problem);
    }
    return parse(contents, path, "ofxXmlSettings::load");
}

const std::string& ofxXmlSettings::getLoadProblem() const { return loadProblem; }

bool ofxXmlSettings::loadFromBuffer(const std::string& text) {
    return parse(text, "the buffer", "ofxXmlSettings::loadFromBuffer");
}

bool ofxXmlSettings::save(const std::string& file) const {
    const std::string path = ofToDataPath(file, true);
    // A settings file goes into a folder that is there already; the atomic
    // writer would create missing folders.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // An empty folder means that the path has no folder part, so there is nothing to test. The
    // error code keeps a failing lookup from throwing; it counts as no folder.
    if (!folder.empty() && !std::filesystem::is_directory(std::filesystem::status(folder, error))) {
        ofLogError("ofxXmlSettings::save") << "Could not save " << path << ": there is no folder " << folder.string();
        return false;
    }
    std::string contents;
    // The whole text is built in memory before any file is touched.
    copyXmlToString(contents);
    // The atomic writer logs its own line on failure.
    return ofWriteFileAtomically(path, contents);
}

// Starts with the children of the document, as appendNode prints nothing for a document node
// itself. The previous content of `text` is replaced, and an empty document gives an empty string.
void ofxXmlSettings::copyXmlToString(std::string& text) const {
    std::string out;
    for (const TiXmlNode* node = document->FirstChild(); node; node = node->NextSibling()) {
        appendNode(*node, 0, out);
        out += '\n';
    }
    text.swap(out);
}

void ofxXmlSettings::clear() {
    document->Clear();
    // Clear deletes the nodes that deeper levels point to, and makes the counts of level 0 stale,
    // so all levels go and a fresh one starts.
    levels.assign(1, Level(document.get()));
}

bool ofxXmlSettings::pushTag(const std::string& tag, int which) {
    TiXmlElement* element = findChild(tag, which);
    if (!element) return false;
    // The new level starts with nothing known of its children. Adding it can move the vector's
    // storage, so no reference to a Level may be held across this call.
    levels.emplace_back(element);
    return true;
}

int ofxXmlSettings::popTag() {
    // The entry for the document is never removed, so `levels.back()` is valid in every method.
    if (levels.size() > 1) {
        // What was known of the element's children goes with it, but the parent level still
        // remembers the element itself, so entering its next sibling takes one step.
        levels.pop_back();
    } else {
        ofLogWarning("ofxXmlSettings::popTag") << "Already at the top level";
    }
    return getPushLevel();
}

int ofxXmlSettings::getPushLevel() const { return static_cast<int>(levels.size()) - 1; }

bool ofxXmlSettings::tagExists(const std::string& tag, int which) const { return findChild(tag, which) != nullptr; }

int ofxXmlSettings::getNumTags(const std::string& tag) const { return countChildren(tag); }

int ofxXmlSettings::getValue(const std::string& tag, int defaultValue, int which) const {
    const std::string* text = valueText(tag, which);
    // The default stands in only for missing text. Text that is there but holds no number gives 0.
    return text ? parseLeadingInt(*text) : defaultValue;
}

double ofxXmlSettings::getValue(const std::string& tag, double defaultValue, int which) const {
    const std::string* text = valueText(tag, which);
    return text ? parseLeadingDouble(*text) : defaultValue;
}

std::string ofxXmlSettings::getValue(const std::string& tag, const std::string& defaultValue, int which) const {
    const std::string* text = valueText(tag, which);
    return text ? *text : defaultValue;
}

std::string ofxXmlSettings::getValue(const std::string& tag, const char* defaultValue, int which) const {
    const std::string* text = valueText(tag, which);
    // A null default is read as an empty string, since a std::string must not be built from a null
    // pointer.
    return text ? *text : std::string(defaultValue ? defaultValue : "");
}

int ofxXmlSettings::addTag(const std::string& tag) { return appendChild(tag, std::string()); }

int ofxXmlSettings::addValue(const std::string& tag, int value) { return appendChild(tag, std::to_string(value)); }

int ofxXmlSettings::addValue(const std::string& tag, double value) { return appendChild(tag, formatDouble(value)); }

int ofxXmlSettings::addValue(const std::string& tag, const std::string& value) { return appendChild(tag, value); }

int ofxXmlSettings::addValue(const std::string& tag, const char* value) {
    // A null value is treated like an empty one and gives an element without a text child.
    return appendChild(tag, value ? value : "");
}

int ofxXmlSettings::addAttribute(const std::string& tag, const std::string& attribute, int value, int which) {
    return setAttributeText(tag, attribute, std::to_string(value), which);
}

int ofxXmlSettings::addAttribute(const std::string& tag, const std::string& attribute, double value, int which) {
    return setAttributeText(tag, attribute, formatDouble(value), which);
}

int ofxXmlSettings::addAttribute(const std::string& tag, const std::string& attribute, const std::string& value,
                                 int which) {
    return setAttributeText(tag, attribute, value, which);
}

int ofxXmlSettings::addAttribute(const std::string& tag, const std::string& attribute, const char* value,
                                 int which) {
    return setAttributeText(tag, attribute, value ? value : "", which);
}

bool ofxXmlSettings::attributeExists(const std::string& tag, const std::string& attribute, int which) const {
    return attributeText(tag, attribute, which) != nullptr;
}

int ofxXmlSettings::getNumAttributes(const std::string& tag, int which) const {
    const TiXmlElement* element = findChild(tag, which);
    int count = 0;
    if (element) {
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
            ++count;
        }
    }
    return count;
}

int ofxXmlSettings::getAttribute(const std::string& tag, const std::string& attribute, int defaultValue,
                                 int which) const {
    const std::string* text = attributeText(tag, attribute, which);
    return text ? parseLeadingInt(*text) : defaultValue;
}

double ofxXmlSettings::getAttribute(const std::string& tag, const std::string& attribute, double defaultValue,
                                    int which) const {
    const std::string* text = attributeText(tag, attribute, which);
    return text ? parseLeadingDouble(*text) : defaultValue;
}

std::string ofxXmlSettings::getAttribute(const std::string& tag, const std::string& attribute,
                                         const std::string& defaultValue, int which) const {
    const std::string* text = attributeText(tag, attribute, which);
    return text ? *text : defaultValue;
}

std::string ofxXmlSettings::getAttribute(const std::string& tag, const std::string& attribute,
                                         const char* defaultValue, int which) const {
    const std::string* text = attributeText(tag, attribute, which);
    return text ? *text : std::string(defaultValue ? defaultValue : "");
}

TiXmlElement* ofxXmlSettings::findChild(const std::string& tag, int which) const {
    // A negative index would otherwise pass the loop below without a step and match the first
    // child.
    if (which < 0) return nullptr;
    // A reference, so that the position found is stored in the stack itself; `levels` is mutable
    // to allow this from const readers.
    Level& level = levels.back();
    // Readers walk the children in order: go on from the last one found.
    const bool goOn = level.found != nullptr && level.foundIndex <= which && level.foundTag == tag;
    // After index 3 of a tag was found, asking for 5 takes two steps from there and asking for 3
    // again takes none. Asking for 2, or for another tag, starts at the first child.
    TiXmlElement* element = goOn ? level.found : level.node->FirstChildElement(tag);
    int index = goOn ? level.foundIndex : 0;
    for (; element && index < which; ++index) {
        element = element->NextSiblingElement(tag);
    }
    // A miss leaves the remembered position alone, so probing one past the last child does not
    // lose the place.
    if (element) {
        level.foundTag = tag;
        level.foundIndex = index;
        level.found = element;
    }
    return element;
}

int ofxXmlSettings::countChildren(const std::string& tag) const {
    Level& level = levels.back();
    const auto known = level.counts.find(tag);
    // A count of 0 is remembered too, so a tag without children is not searched for again.
    // appendChild keeps the entries up to date.
    if (known != level.counts.end()) return known->second;
    int count = 0;
    for (const TiXmlElement* child = level.node->FirstChildElement(tag); child; child = child->NextSiblingElement(tag)) {
        ++count;
    }
    level.counts.emplace(tag, count);
    return count;
}

int ofxXmlSettings::appendChild(const std::string& tag, const std::string& text) {
    // Counted before the new element is linked: with two children of that name present the new one
    // gets index 2, and the count becomes 3.
    const int index = countChildren(tag);
    TiXmlElement* element = new TiXmlElement(tag);
    // Without a text child, valueText later finds no text and the readers give their default.
    // LinkEndChild takes ownership of the node, as it does of the element below.
    if (!text.empty()) element->LinkEndChild(new TiXmlText(text));
    Level& level = levels.back();
    level.node->LinkEndChild(element);
    // Must follow every append; otherwise the next one would return the same index again.
    level.counts[tag] = index + 1;
    // A writer enters what it has just appended.
    level.foundTag = tag;
    // Set so that an immediate pushTag or addAttribute with the returned index finds the element
    // without a walk.
    level.foundIndex = index;
    level.found = element;
    return index;
}

int ofxXmlSettings::setAttributeText(const std::string& tag, const std::string& attribute, const std::string& value,
                                     int which) {
    TiXmlElement* element = findChild(tag, which);
    if (!element) {
        ofLogWarning("ofxXmlSettings::addAttribute")
            << "No element \"" << tag << "\" number " << which << " for attribute \"" << attribute << "\"";
        return -1;
    }
    element->SetAttribute(attribute, value);
    return which;
}

// Null stands for both a missing element and one without text. The pointer leads into the tree, so
// callers copy or parse the string before anything can change it.
const std::string* ofxXmlSettings::valueText(const std::string& tag, int which) const {
    const TiXmlElement* element = findChild(tag, which);
    if (!element) return nullptr;
    const TiXmlText* text = firstTextChild(*element);
    return text ? &text->ValueStr() : nullptr;
}

const std::string* ofxXmlSettings::attributeText(const std::string& tag, const std::string& attribute,
                                                 int which) const {
    const TiXmlElement* element = findChild(tag, which);
    // An attribute that is present but empty gives a pointer to an empty string, not null, so
    // readers return "" or 0 instead of the default.
    return element ? element->Attribute(attribute) : nullptr;
}
