#pragma once
// Shared pieces of the GL resource tests: a fixture that starts every test
// from the same screen setup, textures of known texels and colour checks
// (all from tests/support).

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "PixelProbe.h"
#include "TestTextures.h"
#include "WindowPixelsTest.h"
#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofPixels.h"
#include "ofTexture.h"

namespace graphics_gl_test {

using velmora_test::black;
using velmora_test::blue;
using velmora_test::colourNear;
using velmora_test::green;
using velmora_test::makeTexture;
using velmora_test::quadrantTexture;
using velmora_test::readPixel;
using velmora_test::red;
using velmora_test::white;

/// Window pixels, origin top-left, y down; white colour; pixel texture
/// coordinates; and the same again after the test, whatever it changed.
using GraphicsGlTest = velmora_test::WindowPixelsTest;

} // namespace graphics_gl_test
