#pragma once

#include <string>

#include "SourceType.h"

namespace ofx {
namespace velmora {

/// Conversion between a `SourceType` and the text name the project file stores:
/// "none", "image", "video", "fbo".
///
/// Both directions treat an unknown value as fatal: they log one fatal line
/// under the module "SourceTypeHelper" and end the process with status 1.
/// No state.
class SourceTypeHelper {
public:
    SourceTypeHelper() = delete;

    /// The text name of `type`. Any value outside the enumeration logs
    /// "Invalid source type: <value>" and ends the process with status 1.
    static std::string GetSourceTypeHelperName(SourceType type);

    /// The `SourceType` whose text name equals `name` exactly (case-sensitive,
    /// nothing trimmed). Any other text logs "Invalid source type name: <name>"
    /// and ends the process with status 1.
    static SourceType GetSourceTypeHelperEnum(std::string name);
};

} // namespace velmora
} // namespace ofx
