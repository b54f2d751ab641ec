#pragma once
// An 8-bit RGBA colour.

#include <iosfwd>

/// A colour of four 8-bit channels: red, green, blue and alpha, 0 to 255.
///
/// Plain value type. The constructors take ints and clamp each channel into
/// 0..255, so arithmetic that overshoots saturates instead of wrapping. Needs
/// no GL context; `ofSetColor` (ofGraphics.h) makes one the drawing colour.
class ofColor {
public:
    /// Opaque white (255, 255, 255, 255).
    constexpr ofColor() = default;
    /// A grey level with `alpha`: (gray, gray, gray, alpha).
    constexpr explicit ofColor(int gray, int alpha = 255)
        : r(clamp(gray)), g(clamp(gray)), b(clamp(gray)), a(clamp(alpha)) {}
    /// Red, green, blue and alpha (opaque unless given).
    constexpr ofColor(int red, int green, int blue, int alpha = 255)
        : r(clamp(red)), g(clamp(green)), b(clamp(blue)), a(clamp(alpha)) {}
    /// `color`'s red, green and blue with another alpha.
    constexpr ofColor(const ofColor& color, int alpha) : r(color.r), g(color.g), b(color.b), a(clamp(alpha)) {}
    constexpr ofColor(const ofColor&) = default;
    constexpr ofColor& operator=(const ofColor&) = default;

    /// Sets all four channels (clamped into 0..255).
    constexpr void set(int red, int green, int blue, int alpha = 255) {
        r = clamp(red);
        g = clamp(green);
        b = clamp(blue);
        a = clamp(alpha);
    }

    /// The largest channel value, 255.
    static constexpr int limit() { return 255; }

    constexpr bool operator==(const ofColor& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    constexpr bool operator!=(const ofColor& other) const { return !(*this == other); }

    unsigned char r = 255;
    unsigned char g = 255;
    unsigned char b = 255;
    unsigned char a = 255;

private:
    static constexpr unsigned char clamp(int value) {
        return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
};

/// Prints "ofColor(r, g, b, a)", for logs and test failure messages.
std::ostream& operator<<(std::ostream& out, const ofColor& color);
