#pragma once

#include <string>

namespace ofx {
namespace velmora {

class BaseSource;
class SourcesEditorWidget;

/// One source as the source commands remember it: its kind and identifier.
///
/// `type` holds a `SourceType` value; `id` is the path of a loadable source
/// (image, video) and the name of any other (a generated source; the empty
/// name of a surface's default source). A plain value: copies and moves copy
/// both members, and it never points into a source, so it stays valid after
/// the source it describes was unloaded and destroyed.
struct SourceData {
    /// A `SourceType` value; `SourceType::None` (0) by default.
    int type = 0;
    /// A file path or a generated source's name; empty by default.
    std::string id;

    SourceData() = default;
    /// A source of `type` identified by `id`.
    SourceData(int type, std::string id);

    /// The kind and identifier of `source` (not null), copied out of it.
    static SourceData of(const BaseSource* source);

    /// Whether both the kind and the identifier are equal.
    bool operator==(const SourceData& other) const;
    bool operator!=(const SourceData& other) const { return !(*this == other); }

    /// Gives the selected surface this source through `editor` (not null):
    /// `setImageSource`, `setVideoSource` or `setFboSource` with `id` for an
    /// image, video or generated source, `clearSource` for none; any other type
    /// value does nothing.
    void applyThrough(SourcesEditorWidget* editor) const;
};

} // namespace velmora
} // namespace ofx
