#include "ImageSource.h"

#include "SourceType.h"
#include "ofImage.h"
#include "ofImageLoadSettings.h"
#include "ofLog.h"

namespace ofx {
namespace velmora {

ImageSource::ImageSource() {
    loadable = true;
    loaded = false;
    type = SourceType::Image;
}

ImageSource::~ImageSource() = default;

void ImageSource::loadImage(const std::string& path) {
    this->path = path;
    setNameFromPath(path);
    // Replacing the pointer destroys an earlier picture, so a second load
    // does not leak the first one.
    image = std::make_unique<ofImage>();
    if (!image->load(of::filesystem::path(path), ofImageLoadSettings())) {
        ofLogWarning("ImageSource") << "Could not load image";
    }
    texture = &image->getTexture();
    loaded = true;
}

void ImageSource::clear() {
    texture = nullptr;
    if (image) {
        image->clear();
        image.reset();
    }
    loaded = false;
}

} // namespace velmora
} // namespace ofx
