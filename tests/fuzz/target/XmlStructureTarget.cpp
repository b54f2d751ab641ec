// The XML structure check's fuzz target: whatever the check lets through,
// TinyXML must not nest deeper, nor put more attributes on one element, than
// the check's limits allow. Small limits here, so that inputs of a few
// kilobytes cross them; TinyXML then parses the same bytes (its partial tree
// too, when it stops with an error, shows how deep it went). The first byte
// asks for UTF-8, which the reader (and so this target) gives TinyXML only
// for well-formed UTF-8 text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "XmlStructureCheck.h"

namespace {

const XmlStructureCheck::Limits limits{12, 6};

[[noreturn]] void fail(const char* what, int found) {
    std::fprintf(stderr, "XML structure fuzz target: %s (%d)\n", what, found);
    std::fflush(stderr);
    std::abort();
}

// The deepest element and the most attributes on one, without recursion.
std::pair<int, int> shapeOf(const TiXmlDocument& document) {
    int deepest = 0;
    int crowded = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&document, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            const TiXmlElement* element = child->ToElement();
            if (!element) continue;
            int attributes = 0;
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++attributes;
            deepest = std::max(deepest, depth + 1);
            crowded = std::max(crowded, attributes);
            pending.emplace_back(child, depth + 1);
        }
    }
    return {deepest, crowded};
}

} // namespace

int fuzzXmlStructure(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    // The reader refuses NUL bytes before this check; here they are dropped.
    std::string text;
    for (size_t i = 1; i < size; ++i) {
        if (bytes[i] != 0) text += static_cast<char>(bytes[i]);
    }
    const bool utf8 = (bytes[0] & 1) && XmlStructureCheck::isWellFormedUtf8(text);
    text.append(4, '\0');
    if (!XmlStructureCheck::check(text.c_str(), utf8, limits).problem.empty()) return 0;
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
    const std::pair<int, int> shape = shapeOf(document);
    if (shape.first > limits.maxDepth) fail("TinyXML nested deeper than the check allowed", shape.first);
    if (shape.second > limits.maxAttributes) fail("TinyXML read more attributes than the check allowed", shape.second);
    return 0;
}

#ifdef VELMORA_FUZZ_ENTRY
// libFuzzer's entry point, in the fuzz program only.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) { return fuzzXmlStructure(bytes, size); }
#endif
