#pragma once
// A picture in main memory: 8-bit channels, rows top to bottom, tightly packed.

#include <cstddef>
#include <vector>

/// An image's pixels in main memory, 1 (grey), 2 (grey and alpha), 3 (RGB) or
/// 4 (RGBA) channels of one byte each.
///
/// Row 0 is the top of the picture; rows follow each other without padding,
/// so pixel (x, y) starts at byte (y * width + x) * channels. Uploaded into an
/// ofTexture, row 0 lands at texture coordinate v = 0. Plain value type:
/// copies are deep. Reallocating at the size and channel count it already has
/// keeps the memory, so pixels refilled every frame do not allocate. Needs no
/// GL context; not thread-safe (one thread at a time per object).
class ofPixels {
public:
    /// Empty pixels: not allocated, size 0.
    ofPixels() = default;

    /// Makes room for width x height pixels of `channels` bytes each; the
    /// contents are undefined until written. Bad input (a size below 1 or a
    /// channel count outside 1..4) logs an error under "ofPixels::allocate"
    /// and leaves the pixels cleared; returns whether they are allocated.
    bool allocate(int width, int height, int channels);
    /// Copies width x height pixels of `channels` bytes from `data` (tightly
    /// packed rows, top row first). A null `data` or bad dimensions log an
    /// error under "ofPixels::setFromPixels" and leave the pixels cleared.
    bool setFromPixels(const unsigned char* data, int width, int height, int channels);
    /// Frees the memory: not allocated, width, height and channels 0.
    void clear();

    /// Sets every byte of every channel to `value`.
    void set(unsigned char value);
    /// Sets channel `channel` (0-based) of every pixel to `value`; nothing
    /// when the channel does not exist.
    void set(int channel, unsigned char value);

    /// Exchanges the first and third channel of every pixel (BGR to RGB and
    /// back); nothing for fewer than 3 channels.
    void swapRgb();
    /// Mirrors the picture in place: `vertically` turns it upside down,
    /// `horizontally` swaps left and right.
    void mirror(bool vertically, bool horizontally);

    /// The first byte of row 0 (null when not allocated). Owned by the pixels;
    /// valid until the next allocate, setFromPixels or clear.
    unsigned char* getData() { return pixels.empty() ? nullptr : pixels.data(); }
    const unsigned char* getData() const { return pixels.empty() ? nullptr : pixels.data(); }
    /// Index of the first byte of pixel (x, y); no bounds check.
    std::size_t getPixelIndex(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(channels);
    }
    /// Byte `index` of the data; no bounds check.
    unsigned char& operator[](std::size_t index) { return pixels[index]; }
    unsigned char operator[](std::size_t index) const { return pixels[index]; }

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    /// Bytes per pixel: 1, 2, 3 or 4; 0 when not allocated.
    int getNumChannels() const { return channels; }
    /// Bytes per row (width * channels).
    int getBytesStride() const { return width * channels; }
    /// Whether the pixels hold a picture of at least 1 x 1.
    bool isAllocated() const { return !pixels.empty(); }
    /// Number of bytes: width * height * channels.
    std::size_t size() const { return pixels.size(); }

private:
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    int channels = 0;
};
