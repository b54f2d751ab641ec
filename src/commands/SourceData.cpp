/*
 * Turns a live source into a type and string pair, and turns such a pair back into the matching
 * sources editor call.
 */
#include "SourceData.h"

#include <utility>

#include "gui/SourcesEditorWidget.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"

namespace ofx {
namespace velmora {

SourceData::SourceData(int type, std::string id) : type(type), id(std::move(id)) {}

SourceData SourceData::of(const BaseSource* source) {
    // The identifier chosen here is the one applyThrough later hands to the editor: a path for
    // loadable sources, a name otherwise.
    return SourceData(source->getType(), source->isLoadable() ? source->getPath() : source->getName());
}

// Comparing the type keeps an image and an Fbo source with the same id apart.
bool SourceData::operator==(const SourceData& other) const { return type == other.type && id == other.id; }

void SourceData::applyThrough(SourcesEditorWidget* editor) const {
    switch (type) {
    case SourceType::Image:
        editor->setImageSource(id);
        break;
    case SourceType::Video:
        editor->setVideoSource(id);
        break;
    case SourceType::Fbo:
        editor->setFboSource(id);
        break;
    case SourceType::None:
        editor->clearSource();
        break;
    default:
        break;
    }
}

} // namespace velmora
} // namespace ofx
