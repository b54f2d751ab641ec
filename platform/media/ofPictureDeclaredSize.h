#pragma once
// The size a picture file declares, for formats whose decoder cannot be asked
// for it without decoding the pixels.

#include <cstddef>
#include <string>

/// What the first bytes of a picture file say about its size.
///
/// FreeImage reads only some formats header-first; for the rest the size is
/// known once the pixels are decoded, after the decoder has allocated for
/// whatever the header claims. ofReadDeclaredSize reads the size itself from
/// the formats whose headers are simple and fixed, so that a picture too
/// large can be refused before decoding; every other such format is not
/// decoded at all.
struct ofDeclaredSize {
    /// Whether the format's size can be read here at all; false for formats
    /// that must not be decoded, since nothing bounds them beforehand.
    bool readable = false;
    /// Whether the header was whole; false when it ends before the size or
    /// holds values the decoder would not bound (for SGI, more than 4 channels).
    bool complete = false;
    /// The largest width and height the decoder may allocate for, clamped
    /// to the int range; 0 unless complete.
    int width = 0;
    int height = 0;
};

/// Reads the declared size of a file in `format` (FreeImage's name for it:
/// "GIF", "DDS", "SGI", "KOALA"; any other name gives a result that is not
/// readable) from its first `size` bytes. For a GIF this is the larger of the
/// logical screen and the first frame, each side, since either may be
/// allocated. Pure; any thread.
ofDeclaredSize ofReadDeclaredSize(const std::string& format, const unsigned char* bytes, std::size_t size);
