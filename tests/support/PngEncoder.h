#pragma once
// PNG files the tests make for themselves, from a small encoder of our own:
// every colour type and bit depth, stored (uncompressed) deflate blocks and no
// filtering, so that the bytes are known exactly. Header-only.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora_test {

/// One 8-bit RGBA colour.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

/// What a PNG file holds. `rows` has `height` rows of width x channels
/// samples each (channels by colour type: grey 1, RGB 3, palette index 1,
/// grey+alpha 2, RGBA 4), each sample below 2^bitDepth.
struct PngPicture {
    int width = 0;
    int height = 0;
    int colourType = 6; // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;   // 1, 2, 4, 8 or 16 as the colour type allows
    std::vector<std::vector<std::uint16_t>> rows;
    std::vector<std::array<std::uint8_t, 3>> palette; // colour type 3 only
    std::vector<std::uint8_t> transparency;           // tRNS alphas for palette entries
};

namespace png_detail {

inline void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

inline void putChunk(std::vector<std::uint8_t>& out, const char* kind, const std::vector<std::uint8_t>& body) {
    putBigEndian(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), kind, kind + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

/// A zlib stream of `raw` in stored (uncompressed) deflate blocks.
inline std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t offset = 0;
    do {
        const std::size_t size = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + size == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(size & 0xFF));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        out.push_back(static_cast<std::uint8_t>(~size & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~size >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                   raw.begin() + static_cast<std::ptrdiff_t>(offset + size));
        offset += size;
    } while (offset < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

inline int channelsOf(int colourType) {
    switch (colourType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
    }
}

/// One row of samples at `bitDepth` bits each, big-endian, packed into bytes.
inline std::vector<std::uint8_t> packRow(const std::vector<std::uint16_t>& samples, int bitDepth) {
    std::vector<std::uint8_t> row;
    if (bitDepth == 16) {
        for (std::uint16_t s : samples) {
            row.push_back(static_cast<std::uint8_t>(s >> 8));
            row.push_back(static_cast<std::uint8_t>(s));
        }
    } else if (bitDepth == 8) {
        for (std::uint16_t s : samples) row.push_back(static_cast<std::uint8_t>(s));
    } else {
        int used = 0;
        std::uint8_t current = 0;
        for (std::uint16_t s : samples) {
            current = static_cast<std::uint8_t>(current | (s << (8 - bitDepth - used)));
            used += bitDepth;
            if (used == 8) {
                row.push_back(current);
                current = 0;
                used = 0;
            }
        }
        if (used > 0) row.push_back(current);
    }
    return row;
}

} // namespace png_detail

/// The path of `name` in `folder`, with one "/" between them.
inline std::string fileIn(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

/// Encodes `picture` as the bytes of a PNG file. A row of the wrong length is
/// recorded as a test failure.
inline std::vector<std::uint8_t> encodePng(const PngPicture& picture) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    png_detail::putBigEndian(header, static_cast<std::uint32_t>(picture.width));
    png_detail::putBigEndian(header, static_cast<std::uint32_t>(picture.height));
    header.push_back(static_cast<std::uint8_t>(picture.bitDepth));
    header.push_back(static_cast<std::uint8_t>(picture.colourType));
    header.insert(header.end(), {0, 0, 0}); // deflate, adaptive filtering, no interlace
    png_detail::putChunk(out, "IHDR", header);
    if (!picture.palette.empty()) {
        std::vector<std::uint8_t> palette;
        for (const auto& entry : picture.palette) palette.insert(palette.end(), entry.begin(), entry.end());
        png_detail::putChunk(out, "PLTE", palette);
    }
    if (!picture.transparency.empty()) png_detail::putChunk(out, "tRNS", picture.transparency);
    std::vector<std::uint8_t> raw;
    for (const auto& samples : picture.rows) {
        EXPECT_EQ(samples.size(),
                  static_cast<std::size_t>(picture.width * png_detail::channelsOf(picture.colourType)));
        raw.push_back(0); // filter type None
        const std::vector<std::uint8_t> packed = png_detail::packRow(samples, picture.bitDepth);
        raw.insert(raw.end(), packed.begin(), packed.end());
    }
    png_detail::putChunk(out, "IDAT", png_detail::zlibStored(raw));
    png_detail::putChunk(out, "IEND", {});
    return out;
}

/// Writes a width x height RGBA PNG whose pixel (x, y), row 0 at the top, is
/// colourAt(x, y) to `name` in `folder`. Returns the file's path, or an
/// empty string when it cannot be written.
inline std::string writePng(const std::string& folder, const std::string& name, int width, int height,
                            const std::function<Rgba(int x, int y)>& colourAt) {
    if (width < 1 || height < 1) return std::string();
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rows.reserve(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint16_t> row;
        row.reserve(4 * static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            row.insert(row.end(), {c.r, c.g, c.b, c.a});
        }
        picture.rows.push_back(std::move(row));
    }
    const std::vector<std::uint8_t> file = encodePng(picture);

    const std::string path = fileIn(folder, name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    return out ? path : std::string();
}

} // namespace velmora_test
