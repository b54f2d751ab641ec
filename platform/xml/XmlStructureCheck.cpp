// The tokenising of TinyXML 1 (2.6), repeated step for step without building
// a tree: every function below returns where TinyXML would go on, or null
// where TinyXML stops with an error. No C string function runs over the text:
// the address sanitizer's strict string checks measure the whole remaining
// text on every call, which would make the check quadratic in its builds.
#include "XmlStructureCheck.h"

#include <cctype>

namespace {

// TinyXML's own classes of bytes, from the C library's: every byte from 127
// up counts as a letter. The ASCII letters, digits and blanks are the same in
// every locale, so they are tested directly (these run for every byte).
bool isWhiteSpace(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) return byte == ' ' || (byte >= '\t' && byte <= '\r');
    return std::isspace(byte) != 0;
}

bool isAsciiLetter(unsigned char byte) { return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z'; }

bool isAlpha(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 127 ? isAsciiLetter(byte) : true;
}

bool isAlphaNum(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 127 ? isAsciiLetter(byte) || (byte >= '0' && byte <= '9') : true;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool startsWith(const char* p, const char* tag) {
    for (; *tag; ++p, ++tag) {
        if (*p != *tag) return false;
    }
    return true;
}

// The first `wanted` at or after `p`, or null at the end of the text.
const char* find(const char* p, char wanted) {
    for (; *p; ++p) {
        if (*p == wanted) return p;
    }
    return nullptr;
}

// The first `tag` at or after `p`, or null.
const char* find(const char* p, const char* tag) {
    for (; *p; ++p) {
        if (*p == *tag && startsWith(p, tag)) return p;
    }
    return nullptr;
}

size_t lengthOf(const char* tag) {
    size_t length = 0;
    while (tag[length]) ++length;
    return length;
}

// `tag` is lower-case ASCII.
bool startsWithIgnoringCase(const char* p, const char* tag) {
    for (; *tag; ++p, ++tag) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        if ((isAsciiLetter(byte) ? (byte | 0x20) : byte) != static_cast<unsigned char>(*tag)) return false;
    }
    return true;
}

class Scanner {
public:
    Scanner(bool utf8) : utf8(utf8) {}

    // In UTF-8 mode TinyXML also skips the byte-order mark and the two
    // non-characters U+FFFE and U+FFFF wherever it skips white space.
    // Indentation is most of a written file, so the common blanks come first.
    const char* skipWhiteSpace(const char* p) const {
        while (*p) {
            const unsigned char* bytes = reinterpret_cast<const unsigned char*>(p);
            if (bytes[0] == ' ' || bytes[0] == '\n') {
                ++p;
            } else if (utf8 && bytes[0] == 0xEF &&
                       ((bytes[1] == 0xBB && bytes[2] == 0xBF) ||
                        (bytes[1] == 0xBF && (bytes[2] == 0xBE || bytes[2] == 0xBF)))) {
                p += 3;
            } else if (isWhiteSpace(*p)) {
                ++p;
            } else {
                break;
            }
        }
        return p;
    }

    static const char* readName(const char* p) {
        if (!isAlpha(*p) && *p != '_') return nullptr;
        while (*p && (isAlphaNum(*p) || *p == '_' || *p == '-' || *p == '.' || *p == ':')) ++p;
        return p;
    }

    // A character reference runs to the next semicolon wherever that is, and
    // TinyXML accepts it when the bytes just before the semicolon, back to the
    // nearest 'x' (or '#'), are digits: "&#x<a>x;" is one reference that hides
    // an element. Named entities and a lone ampersand are one to six bytes.
    static const char* entity(const char* p) {
        if (p[1] == '#' && p[2]) {
            const bool hex = p[2] == 'x';
            if (hex && !p[3]) return nullptr;
            const char* semicolon = find(p + (hex ? 3 : 2), ';');
            if (!semicolon) return nullptr;
            for (const char* q = semicolon - 1; *q != (hex ? 'x' : '#'); --q) {
                if (!(hex ? isHexDigit(*q) : (*q >= '0' && *q <= '9'))) return nullptr;
            }
            return semicolon + 1;
        }
        for (const char* name : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
            if (startsWith(p, name)) return p + lengthOf(name);
        }
        return p + 1;
    }

    // Text up to the character `end` ('<' or a quote), with references; white
    // space is never special here, since skipping it or copying it leaves the
    // same position. Returns the position after `end`, or null when the text
    // stops before it.
    static const char* readText(const char* p, char end) {
        while (*p && *p != end) {
            p = *p == '&' ? entity(p) : p + 1;
            if (!p) return nullptr;
        }
        if (!*p) return nullptr;
        ++p;
        return *p ? p : nullptr;
    }

    const char* attribute(const char* p) const {
        p = skipWhiteSpace(p);
        if (!*p) return nullptr;
        p = readName(p);
        if (!p || !*p) return nullptr;
        p = skipWhiteSpace(p);
        if (*p != '=') return nullptr;
        p = skipWhiteSpace(p + 1);
        if (!*p) return nullptr;
        if (*p == '"') return readText(p + 1, '"');
        if (*p == '\'') return readText(p + 1, '\'');
        // An unquoted value ends at white space or the end of the tag.
        while (*p && !isWhiteSpace(*p) && *p != '/' && *p != '>') {
            if (*p == '"' || *p == '\'') return nullptr;
            ++p;
        }
        return p;
    }

    // The XML declaration reads its three known attributes with their quotes
    // (a '>' inside one does not end it) and passes over anything else up to
    // white space or the first '>'.
    const char* declaration(const char* p) const {
        p += 5;
        while (p && *p) {
            if (*p == '>') return p + 1;
            p = skipWhiteSpace(p);
            if (startsWithIgnoringCase(p, "version") || startsWithIgnoringCase(p, "encoding") ||
                startsWithIgnoringCase(p, "standalone")) {
                p = attribute(p);
            } else {
                while (*p && *p != '>' && !isWhiteSpace(*p)) ++p;
            }
        }
        return nullptr;
    }

    // Comments and other "<!" or "<?" constructs never fail; unclosed, they
    // run to the end of the text.
    static const char* until(const char* p, const char* end) {
        const char* found = find(p, end);
        return found ? found + lengthOf(end) : p + lengthOf(p);
    }

    static const char* cdata(const char* p) {
        const char* found = find(p + 9, "]]>");
        if (!found) return nullptr;
        p = found + 3;
        return *p ? p : nullptr;
    }

private:
    const bool utf8;
};

} // namespace

bool XmlStructureCheck::isWellFormedUtf8(const std::string& text) {
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (size - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (next < min || next > max) return false;
        }
        i += length;
    }
    return true;
}

XmlStructureCheck::Result XmlStructureCheck::check(const char* text, bool utf8, const Limits& limits) {
    const Scanner scanner(utf8);
    Result result;
    // Depth 0 is the document; TinyXML's document loop and an element's
    // content loop differ only in what they do with text and end tags.
    int depth = 0;
    const char* p = scanner.skipWhiteSpace(text);
    while (p && *p) {
        if (*p != '<') {
            // The document stops at text; an element reads it as a text node.
            if (depth == 0) break;
            p = Scanner::readText(p, '<');
            if (p) p = p - 1;
            continue;
        }
        if (depth > 0 && p[1] == '/') {
            // The end tag of the open element: "</", its name, blanks, '>'.
            p += 2;
            while (*p && (isAlphaNum(*p) || *p == '_' || *p == '-' || *p == '.' || *p == ':')) ++p;
            p = scanner.skipWhiteSpace(p);
            if (*p != '>') break;
            ++p;
            --depth;
        } else if (startsWithIgnoringCase(p, "<?xml")) {
            p = scanner.declaration(p);
        } else if (startsWith(p, "<!--")) {
            p = Scanner::until(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[")) {
            p = Scanner::cdata(p);
        } else if (isAlpha(p[1]) || p[1] == '_') {
            if (depth + 1 > limits.maxDepth) {
                result.problem = "elements nested deeper than " + std::to_string(limits.maxDepth) + " levels";
                result.offset = static_cast<size_t>(p - text);
                return result;
            }
            const char* const start = p;
            p = Scanner::readName(scanner.skipWhiteSpace(p + 1));
            int attributes = 0;
            while (p && *p) {
                p = scanner.skipWhiteSpace(p);
                if (*p == '/') {
                    p = p[1] == '>' ? p + 2 : nullptr;
                    break;
                }
                if (*p == '>') {
                    ++p;
                    ++depth;
                    break;
                }
                if (++attributes > limits.maxAttributes) {
                    result.problem =
                        "an element with more than " + std::to_string(limits.maxAttributes) + " attributes";
                    result.offset = static_cast<size_t>(start - text);
                    return result;
                }
                p = scanner.attribute(p);
            }
        } else {
            // "<!" and anything else TinyXML does not know, "</" at the top
            // level included: up to the first '>'.
            p = Scanner::until(p + 1, ">");
        }
        if (p) p = scanner.skipWhiteSpace(p);
    }
    return result;
}
