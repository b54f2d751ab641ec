#pragma once
// How ofImage decodes a file.

/// Decoder options for ofImage::load. The defaults suit pictures shown as
/// textures.
struct ofImageLoadSettings {
    /// Decode JPEG files with the slower, exact DCT instead of the fast one.
    bool accurate = false;
    /// Turn JPEG files upright by their EXIF orientation tag.
    bool exifRotate = false;
};
