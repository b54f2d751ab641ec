#pragma once
// The drawing style: what ofPushStyle saves and ofPopStyle restores.

#include "ofColor.h"

/// Where the (x, y) of ofDrawRectangle lies on the rectangle.
enum ofRectMode {
    OF_RECTMODE_CORNER = 0, ///< (x, y) is the top-left corner.
    OF_RECTMODE_CENTER = 1  ///< (x, y) is the centre.
};

/// Whether shapes are drawn filled or as outlines.
enum ofFillFlag {
    OF_OUTLINE = 0,
    OF_FILLED = 1
};

/// How drawing combines with what is already in the frame buffer.
/// (s = source, d = destination, a = source alpha.)
enum ofBlendMode {
    OF_BLENDMODE_DISABLED = 0, ///< no blending: the source replaces the destination
    OF_BLENDMODE_ALPHA = 1,    ///< s * a + d * (1 - a)
    OF_BLENDMODE_ADD = 2,      ///< s * a + d
    OF_BLENDMODE_SUBTRACT = 3, ///< d - s * a
    OF_BLENDMODE_MULTIPLY = 4, ///< s * d + d * (1 - a)
    OF_BLENDMODE_SCREEN = 5    ///< s * (1 - d) + d
};

/// The state of the immediate-mode drawing functions.
///
/// The defaults are what a window opens with: opaque white, filled, line
/// width 1, corner rectangles, circles of 20 segments, alpha blending (the
/// window switches it on when it opens).
struct ofStyle {
    ofColor color{255, 255, 255, 255};
    ofFillFlag fill = OF_FILLED;
    float lineWidth = 1.0f;
    ofRectMode rectMode = OF_RECTMODE_CORNER;
    int circleResolution = 20;
    ofBlendMode blendMode = OF_BLENDMODE_ALPHA;
};
