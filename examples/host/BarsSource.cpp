#include "BarsSource.h"

#include <velmora/platform/ofGraphics.h>

namespace {

constexpr int barCount = 4;
constexpr int barWidth = BarsSource::width / barCount;
constexpr int stepPerFrame = 2;
constexpr unsigned char palette[barCount][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

} // namespace

BarsSource::BarsSource() : offset(0) { name = "Bars"; }

void BarsSource::setup() { allocate(width, height); }

void BarsSource::update() { offset = (offset + stepPerFrame) % width; }

void BarsSource::draw() {
    ofPushStyle();
    ofFill();
    // Each bar is drawn twice, once a whole width to the left, so that the one
    // leaving on the right comes back in on the left.
    for (int i = 0; i < barCount; ++i) {
        ofSetColor(palette[i][0], palette[i][1], palette[i][2]);
        const float left = static_cast<float>(i * barWidth + offset);
        ofDrawRectangle(left, 0.0f, static_cast<float>(barWidth), static_cast<float>(height));
        ofDrawRectangle(left - static_cast<float>(width), 0.0f, static_cast<float>(barWidth), static_cast<float>(height));
    }
    ofPopStyle();
}

void BarsSource::reset() { offset = 0; }

void BarsSource::colourAt(int x, int& r, int& g, int& b) const {
    const int shifted = ((x - offset) % width + width) % width;
    const unsigned char* colour = palette[shifted / barWidth];
    r = colour[0];
    g = colour[1];
    b = colour[2];
}
