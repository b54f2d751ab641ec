// ofPixels: byte pictures in main memory. No colour conversion beyond the
// red/blue swap that decoders handing out BGR need.

#include "ofPixels.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "ofLog.h"

namespace {

// The largest accepted picture is INT_MAX bytes: 30000 x 30000 x 3 comes to 2,700,000,000 and is
// refused, with 2 channels 1,800,000,000 passes. The signs are checked before the casts, since a
// negative int would turn into a huge unsigned value.
bool validDimensions(int width, int height, int channels) {
    if (width < 1 || height < 1 || channels < 1 || channels > 4) return false;
    // Reject sizes whose byte count would not fit (a corrupt header, say).
    const auto bytes = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) *
                       static_cast<unsigned long long>(channels);
    return bytes <= static_cast<unsigned long long>(std::numeric_limits<int>::max());
}

} // namespace

// On refusal the old picture is dropped too, so size and buffer never disagree. On success the
// bytes are not reset: resize keeps old values and zeroes only those it adds.
bool ofPixels::allocate(int newWidth, int newHeight, int newChannels) {
    if (!validDimensions(newWidth, newHeight, newChannels)) {
        ofLogError("ofPixels::allocate") << "cannot allocate " << newWidth << " x " << newHeight << " pixels of "
                                         << newChannels << " channels";
        clear();
        return false;
    }
    width = newWidth;
    height = newHeight;
    channels = newChannels;
    // resize keeps the capacity, so refilling pixels of one size never allocates.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                  static_cast<std::size_t>(channels));
    return true;
}

// `data` must hold newWidth * newHeight * newChannels tightly packed bytes and must not point into
// this object's own buffer, which allocate may move.
bool ofPixels::setFromPixels(const unsigned char* data, int newWidth, int newHeight, int newChannels) {
    if (data == nullptr) {
        ofLogError("ofPixels::setFromPixels") << "no data given";
        clear();
        return false;
    }
    if (!validDimensions(newWidth, newHeight, newChannels)) {
        ofLogError("ofPixels::setFromPixels") << "cannot hold " << newWidth << " x " << newHeight
                                              << " pixels of " << newChannels << " channels";
        clear();
        return false;
    }
    // Cannot be refused here, as the same check has just passed; checking first lets the error
    // carry this function's name.
    allocate(newWidth, newHeight, newChannels);
    std::memcpy(pixels.data(), data, pixels.size());
    return true;
}

void ofPixels::clear() {
    // Swapping with an empty temporary gives the memory back; vector's own clear would keep the
    // capacity.
    std::vector<unsigned char>().swap(pixels);
    width = 0;
    height = 0;
    channels = 0;
}

void ofPixels::set(unsigned char value) {
    std::fill(pixels.begin(), pixels.end(), value);
}

void ofPixels::set(int channel, unsigned char value) {
    // After clear() channels is 0, so every channel is turned away here and the loop never runs
    // with a step of 0.
    if (channel < 0 || channel >= channels) return;
    // With 4 channels, channel 3 touches bytes 3, 7, 11 and so on.
    for (std::size_t i = static_cast<std::size_t>(channel); i < pixels.size(); i += static_cast<std::size_t>(channels)) {
        pixels[i] = value;
    }
}

void ofPixels::swapRgb() {
    // With three or more channels i + 2 stays inside the pixel; a fourth byte is left alone.
    if (channels < 3) return;
    for (std::size_t i = 0; i < pixels.size(); i += static_cast<std::size_t>(channels)) {
        std::swap(pixels[i], pixels[i + 2]);
    }
}

void ofPixels::mirror(bool vertically, bool horizontally) {
    if (pixels.empty()) return;
    const std::size_t stride = static_cast<std::size_t>(getBytesStride());
    const std::size_t pixelBytes = static_cast<std::size_t>(channels);
    if (vertically) {
        // Rows are swapped from the outside in: with height 5, 0 and 4, then 1 and 3, while row 2
        // stays.
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                             pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                             pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
        }
    }
    if (horizontally) {
        for (int y = 0; y < height; ++y) {
            unsigned char* row = pixels.data() + static_cast<std::size_t>(y) * stride;
            for (int left = 0, right = width - 1; left < right; ++left, --right) {
                // Swaps whole pixels, not single bytes, so the channel order within each survives.
                std::swap_ranges(row + static_cast<std::size_t>(left) * pixelBytes,
                                 row + static_cast<std::size_t>(left + 1) * pixelBytes,
                                 row + static_cast<std::size_t>(right) * pixelBytes);
            }
        }
    }
}
