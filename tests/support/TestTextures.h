#pragma once
// Textures of known texels for GL tests, sampled nearest so that every texel
// reads back exactly. They need the test window's GL context. Header-only.

#include <cstddef>
#include <initializer_list>

#include <glm/vec4.hpp>

#include "PixelProbe.h"
#include "ofGL.h"
#include "ofPixels.h"
#include "ofTexture.h"

namespace velmora_test {

/// A texture of w x h texels given row by row (top row first).
inline ofTexture makeTexture(int w, int h, std::initializer_list<glm::u8vec4> texels) {
    ofPixels pixels;
    pixels.allocate(w, h, 4);
    std::size_t i = 0;
    for (const glm::u8vec4& texel : texels) {
        pixels[i++] = texel.r;
        pixels[i++] = texel.g;
        pixels[i++] = texel.b;
        pixels[i++] = texel.a;
    }
    ofTexture texture;
    texture.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    texture.allocate(pixels);
    return texture;
}

/// A 2 x 2 texture: red and green on top, blue and white below.
inline ofTexture quadrantTexture() { return makeTexture(2, 2, {red, green, blue, white}); }

} // namespace velmora_test
