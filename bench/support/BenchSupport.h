#pragma once
// Pieces the benchmarks share: a still picture shown as an image source, and running code with standard output silenced (every quad
// announces its destruction there). Header-only.

#include <cstdio>

#include <unistd.h>

#include "TestSources.h"
#include "ofPixels.h"
#include "ofTexture.h"

namespace velmora_bench {

/// A source of type image over a picture the benchmark owns (the tests' stand-in
/// for a loaded image).
using PictureSource = velmora_test::StandInSource;

/// A 640 x 360 opaque picture of ramps and squares. Needs the GL context.
inline ofTexture makePicture() {
    ofPixels pixels;
    pixels.allocate(640, 360, 4);
    for (int y = 0; y < 360; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::size_t at = pixels.getPixelIndex(x, y);
            pixels[at + 0] = static_cast<unsigned char>(x);
            pixels[at + 1] = static_cast<unsigned char>(y);
            pixels[at + 2] = static_cast<unsigned char>(((x / 16 + y / 16) % 2) * 255);
            pixels[at + 3] = 255;
        }
    }
    ofTexture texture;
    texture.allocate(pixels);
    return texture;
}

/// Runs `action` with standard output sent nowhere.
template <typename Action>
void quietly(Action action) {
    std::fflush(stdout);
    const int saved = dup(1);
    const bool silenced = std::freopen("/dev/null", "w", stdout) != nullptr;
    action();
    std::fflush(stdout);
    if (silenced) dup2(saved, 1);
    close(saved);
}

} // namespace velmora_bench
