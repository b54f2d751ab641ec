#include "SourceTypeHelper.h"

#include <cstdlib>

#include "ofLog.h"

namespace ofx {
namespace velmora {

std::string SourceTypeHelper::GetSourceTypeHelperName(SourceType type) {
    if (type == SourceType::Image) return "image";
    if (type == SourceType::Video) return "video";
    if (type == SourceType::None) return "none";
    if (type == SourceType::Fbo) return "fbo";
    // The log line is a temporary: it is printed at the end of its statement,
    // before the process ends.
    ofLogFatalError("SourceTypeHelper") << "Invalid source type: " << static_cast<int>(type);
    std::exit(1);
}

SourceType SourceTypeHelper::GetSourceTypeHelperEnum(std::string name) {
    if (name == "image") return SourceType::Image;
    if (name == "video") return SourceType::Video;
    if (name == "none") return SourceType::None;
    if (name == "fbo") return SourceType::Fbo;
    ofLogFatalError("SourceTypeHelper") << "Invalid source type name: " << name;
    std::exit(1);
}

} // namespace velmora
} // namespace ofx
