#pragma once
// A linear pre-scan of XML text for the shapes TinyXML 1 cannot read safely.

#include <cstddef>
#include <string>

/// Refuses XML text nested too deep or with too many attributes on one
/// element, before TinyXML parses it.
///
/// TinyXML 1 parses an element by recursion, several stack frames per level,
/// so deep nesting overflows the stack; it also compares each new attribute
/// with every earlier one of its element, so many attributes on one element
/// take quadratic time. This check walks the text the way TinyXML tokenises
/// it (its rules for character references, declarations, comments, CDATA,
/// attribute values and end tags included) without building anything, so the
/// depth and attribute counts it finds are never below those TinyXML would
/// reach. Where TinyXML would stop with an error the check stops as well and
/// leaves the report to TinyXML. Linear time, constant memory, no recursion.
class XmlStructureCheck {
public:
    /// The largest shape accepted.
    struct Limits {
        /// Elements open around and including any one element; a top-level
        /// element is at depth 1.
        int maxDepth;
        /// Attributes on any one element (the XML declaration excepted).
        int maxAttributes;
    };

    /// What the check found.
    struct Result {
        /// Empty when the text is within the limits; otherwise the reason,
        /// as a phrase such as "elements nested deeper than 256 levels".
        std::string problem;
        /// Byte offset into the text where the limit was passed.
        size_t offset = 0;
    };

    /// Whether `text` is well-formed UTF-8 (no stray or missing continuation
    /// bytes, no overlong forms, no surrogates, nothing above U+10FFFF): only
    /// such text may be given to TinyXML as UTF-8, whose reader otherwise takes
    /// a lead byte's sequence whole, '<' and all, or runs past the end.
    static bool isWellFormedUtf8(const std::string& text);

    /// Checks `text`, which must end with a NUL byte and hold no other (as
    /// TinyXML reads it). `utf8` says whether TinyXML is told to read it as
    /// UTF-8 (which makes it skip byte-order marks between tokens); true only
    /// for text that `isWellFormedUtf8` accepts.
    static Result check(const char* text, bool utf8, const Limits& limits);
};
