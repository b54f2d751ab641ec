#pragma once

#include <string>

namespace ofx {
namespace velmora {

/// The help overlay: a block of text on the modes and keys, over the whole frame.
///
/// The application owns one, draws it last in every frame and toggles it with
/// the key 'i'; a host may replace the text. Hidden at construction, with the
/// built-in help text. Main thread only.
class Info {
public:
    /// Hidden, with the built-in help text (33 lines, 1319 characters, no line
    /// feed after the last line).
    Info();
    ~Info();

    /// When visible: the text in the bitmap font, its first baseline at
    /// (10, 20) in window pixels, white at alpha 200 over a black box at alpha
    /// 100, so the picture stays visible behind it. Otherwise nothing. Leaves
    /// the blend mode and the current colour as found. Needs the window's GL
    /// context.
    void draw();
    /// Shows the overlay when hidden, hides it when shown.
    void toggle();
    /// Replaces the text, as given (a line feed starts a new line); the
    /// visibility does not change.
    void setText(std::string text);

    /// Whether `draw` draws.
    bool isVisible() const;
    /// The text `draw` shows.
    const std::string& getText() const;

private:
    bool visible;
    std::string text;
};

} // namespace velmora
} // namespace ofx
