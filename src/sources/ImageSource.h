#pragma once

#include <memory>
#include <string>

#include "BaseSource.h"

class ofImage;

namespace ofx {
namespace velmora {

/// A source that shows one still picture loaded from a file.
///
/// The media server creates one per path, calls `loadImage` once, shares it
/// between surfaces by reference count and calls `clear` before destroying it.
/// The decoded picture and its texture belong to the source; `getTexture`
/// hands out the picture's texture without giving it away. Loading needs a
/// current GL context for the texture (without one the pixels are decoded but
/// the texture stays unallocated). Main thread only.
class ImageSource : public BaseSource {
public:
    /// A source without picture: loadable, not loaded, type `SourceType::Image`,
    /// empty name and path.
    ImageSource();
    /// Releases a picture that is still held.
    ~ImageSource() override;

    /// Loads the picture at `path` (relative paths lie in the data folder): the
    /// path is kept, the name becomes its file name, and the texture becomes
    /// the picture's. A picture loaded before is released first. A file that
    /// cannot be decoded logs the warning "Could not load image" (module
    /// "ImageSource"); the source then still counts as loaded and keeps the
    /// picture's empty, unallocated texture.
    void loadImage(const std::string& path);

    /// Forgets the texture, releases the picture and marks the source as not
    /// loaded. Safe to call when nothing is loaded.
    void clear() override;

protected:
    /// The decoded picture, held from `loadImage` until `clear`.
    std::unique_ptr<ofImage> image;
};

} // namespace velmora
} // namespace ofx
