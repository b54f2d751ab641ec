#pragma once
// A generated source of the host's own: vertical bars that scroll sideways.

#include <velmora/sources/FboSource.h>

/// Four coloured bars, red, green, blue and yellow, drawn into the source's
/// frame buffer and moved one step to the right every frame.
///
/// Registered with the editor under the name "Bars" before its setup, it can
/// be given to any surface in source selection mode and is saved with the
/// project like a picture or a video. Needs the GL context, main thread only.
class BarsSource : public ofx::velmora::FboSource {
public:
    /// The frame buffer's size in pixels.
    static constexpr int width = 400;
    static constexpr int height = 300;

    /// A source named "Bars"; its frame buffer is made by `setup`.
    BarsSource();

    /// Allocates the frame buffer (called once, at registration).
    void setup() override;
    /// Moves the bars one step.
    void update() override;
    /// Draws the bars into the frame buffer.
    void draw() override;
    /// Puts the bars back at their starting place (a preset that shows them
    /// became active).
    void reset() override;

    /// The bar colour at frame buffer position `x` (0 to width - 1) for the
    /// current step, as r, g, b each 0 to 255.
    void colourAt(int x, int& r, int& g, int& b) const;

private:
    int offset;
};
