/*
 * Gives the state shared by all sources its neutral starting values and hands it out through plain
 * accessors, with empty virtual operations so that callers can use a source without checking its
 * kind.
 */
#include "BaseSource.h"

#include <vector>

#include "SourceType.h"
#include "ofUtils.h"

namespace ofx {
namespace velmora {

BaseSource::BaseSource() {
    init();
    // `init` leaves this flag and the next one untouched, so each constructor must set both or
    // they would hold indeterminate values.
    active = false;
    runInBackground = false;
}

BaseSource::BaseSource(ofTexture* texture) {
    init();
    active = false;
    runInBackground = false;
    // Must follow `init`, which sets the pointer to null; `this->` is needed because the parameter
    // hides the member.
    this->texture = texture;
}

BaseSource::~BaseSource() = default;

void BaseSource::clear() {}

void BaseSource::togglePause() {}

void BaseSource::reset() {}

ofTexture* BaseSource::getTexture() const { return texture; }

std::string& BaseSource::getName() { return name; }

const std::string& BaseSource::getName() const { return name; }

std::string& BaseSource::getPath() { return path; }

const std::string& BaseSource::getPath() const { return path; }

bool BaseSource::isLoadable() const { return loadable; }

bool BaseSource::isLoaded() const { return loaded; }

int BaseSource::getType() const { return type; }

void BaseSource::setActive(bool active) { this->active = active; }

bool BaseSource::isActive() const { return active; }

bool BaseSource::runsInBackground() const { return runInBackground; }

void BaseSource::init() {
    texture = nullptr;
    name.clear();
    path.clear();
    loadable = false;
    loaded = false;
    type = SourceType::None;
    referenceCount = 1;
}

void BaseSource::setNameFromPath(const std::string& path) {
    // Empty pieces are kept, so a trailing "/" leaves an empty last piece and
    // with it an empty name.
    std::vector<std::string> pieces = ofSplitString(path, "/", false, false);
    // For "clips/a/intro.png" the pieces are "clips", "a" and "intro.png", and the last becomes
    // the name; the check is there because `back` on an empty vector is undefined.
    name = pieces.empty() ? std::string() : pieces.back();
}

} // namespace velmora
} // namespace ofx
