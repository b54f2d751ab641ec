#pragma once
// A still picture decoded from a file, kept as RGBA pixels and as a texture.

#include <string>

#include "ofFilePath.h"
#include "ofImageLoadSettings.h"
#include "ofPixels.h"
#include "ofTexture.h"

/// A picture loaded from a PNG or JPEG file (or any other format the decoder
/// reads), as 4-channel RGBA pixels in main memory and, by default, as a texture.
///
/// Every file is converted to 8-bit RGBA whatever its bit depth, palette or
/// grey levels; row 0 of the pixels is the top row of the picture, and the
/// texture shows it at v = 0. The texture object lives as long as the image,
/// so its address can be kept (sources hand it to surfaces); loading and
/// clearing change its contents, never its address. Main thread only.
class ofImage {
public:
    /// An empty image: not allocated, size 0.
    ofImage();
    ~ofImage();

    // The texture's address is the image's identity for the code that draws
    // it; a copy or a move would hand out a second, unrelated texture.
    ofImage(const ofImage&) = delete;
    ofImage& operator=(const ofImage&) = delete;

    /// Decodes the file at `path` (relative paths lie in the data folder,
    /// ofToDataPath) into RGBA pixels and, when textures are in use, uploads
    /// them (this needs a current GL context; without one the pixels are
    /// still decoded). Returns whether it worked. On failure (a missing,
    /// unreadable, special or undecodable file) the image is left cleared and
    /// one error line under "ofImage::load" says why; it never blocks on a
    /// FIFO or device. A picture larger than can be shown (see
    /// ofWhyPictureTooLarge) is refused from its header before any pixel is
    /// decoded, whatever its format or name, with one warning line under
    /// "ofImage::load" naming the file and its size; the image is left
    /// cleared. Formats whose size cannot be read before decoding (IFF, MNG,
    /// JPEG 2000, PICT, XBM, WBMP) are refused as undecodable. The format is
    /// taken from the file's content, never from its name.
    bool load(const of::filesystem::path& path, const ofImageLoadSettings& settings = ofImageLoadSettings());

    /// Frees pixels and texture: not allocated, size 0 (the texture object stays).
    void clear();
    /// Uploads the pixels into the texture again, after code changed them
    /// through getPixels(). Needs a GL context; nothing when textures are off
    /// or nothing is loaded.
    void update();

    /// Whether load is to upload a texture (true by default). Turning it off
    /// frees the texture; turning it on uploads the current pixels.
    void setUseTexture(bool use);
    bool isUsingTexture() const { return useTexture; }

    /// The texture; unallocated while nothing is loaded. Owned by the image,
    /// same object for the image's whole life.
    ofTexture& getTexture() { return texture; }
    const ofTexture& getTexture() const { return texture; }
    /// The decoded pixels, 4 channels RGBA, row 0 at the top. Owned by the image.
    ofPixels& getPixels() { return pixels; }
    const ofPixels& getPixels() const { return pixels; }

    /// Whether a picture is loaded.
    bool isAllocated() const { return pixels.isAllocated(); }
    /// Size in pixels (0 when nothing is loaded).
    float getWidth() const { return static_cast<float>(pixels.getWidth()); }
    float getHeight() const { return static_cast<float>(pixels.getHeight()); }

    /// Draws the texture at its own size with its top-left corner at (x, y).
    /// Needs a GL context; nothing when there is no texture.
    void draw(float x, float y) const;
    /// Draws the texture stretched over the rectangle (x, y, w, h).
    void draw(float x, float y, float w, float h) const;

private:
    void uploadTexture();

    ofPixels pixels;
    ofTexture texture;
    bool useTexture = true;
};
