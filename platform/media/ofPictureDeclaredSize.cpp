// Declared sizes of the formats FreeImage cannot size without decoding,
// read from their fixed headers. Formats with variable, nested headers
// (IFF, MNG, JPEG 2000, PICT, XBM, WBMP) are left out: they are not decoded.
#include "ofPictureDeclaredSize.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

int clampedSide(std::uint64_t value) { return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX)); }

std::uint32_t littleEndian16(const unsigned char* at) { return at[0] | (at[1] << 8); }

std::uint32_t bigEndian16(const unsigned char* at) { return (at[0] << 8) | at[1]; }

std::uint32_t littleEndian32(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

ofDeclaredSize completeSize(std::uint64_t width, std::uint64_t height) {
    ofDeclaredSize size;
    size.readable = true;
    size.complete = true;
    size.width = clampedSide(width);
    size.height = clampedSide(height);
    return size;
}

ofDeclaredSize incomplete() {
    ofDeclaredSize size;
    size.readable = true;
    return size;
}

// "GIF87a"/"GIF89a", the logical screen, an optional global colour table,
// then extension blocks until the first image descriptor.
ofDeclaredSize gifSize(const unsigned char* bytes, std::size_t size) {
    if (size < 13) return incomplete();
    const std::uint32_t screenWidth = littleEndian16(bytes + 6);
    const std::uint32_t screenHeight = littleEndian16(bytes + 8);
    std::size_t at = 13;
    if (bytes[10] & 0x80) at += 3u * (2u << (bytes[10] & 0x07));
    while (at < size) {
        const unsigned char kind = bytes[at];
        if (kind == 0x2C) {
            if (size - at < 10) return incomplete();
            return completeSize(std::max(screenWidth, littleEndian16(bytes + at + 5)),
                                std::max(screenHeight, littleEndian16(bytes + at + 7)));
        }
        if (kind != 0x21 || size - at < 2) return incomplete();
        // An extension: its label, then sub-blocks each led by its length,
        // up to an empty one.
        at += 2;
        while (at < size && bytes[at] != 0) at += 1u + bytes[at];
        at += 1;
    }
    return incomplete();
}

// "DDS ", the header's length (124), its flags, then height and width.
ofDeclaredSize ddsSize(const unsigned char* bytes, std::size_t size) {
    if (size < 20) return incomplete();
    return completeSize(littleEndian32(bytes + 16), littleEndian32(bytes + 12));
}

// The magic 474, storage, bytes per channel, dimension, then x, y and z
// (channels) sizes, big-endian. The decoder keeps a table of rows times
// channels for run-length data, so the channels are bounded as well.
ofDeclaredSize sgiSize(const unsigned char* bytes, std::size_t size) {
    if (size < 12) return incomplete();
    const std::uint32_t channels = bigEndian16(bytes + 10);
    if (channels > 4) return incomplete();
    return completeSize(bigEndian16(bytes + 6), std::max<std::uint32_t>(bigEndian16(bytes + 8), 1));
}

} // namespace

ofDeclaredSize ofReadDeclaredSize(const std::string& format, const unsigned char* bytes, std::size_t size) {
    if (format == "GIF") return gifSize(bytes, size);
    if (format == "DDS") return ddsSize(bytes, size);
    if (format == "SGI") return sgiSize(bytes, size);
    // A Commodore 64 picture has one size only.
    if (format == "KOALA") return completeSize(320, 200);
    return ofDeclaredSize();
}
