// The help overlay's size of text (33 lines of 40 characters) drawn with
// ofDrawBitmapStringHighlight, against the time of one frame at 60 frames per
// second (16.7 ms). Goal: a small part of a frame (under a third on the
// software renderer). Each figure is the median of many frames, each ended
// with glFinish, so it includes the rendering itself.

#include <cstdio>
#include <string>
#include <vector>

#include "FrameTiming.h"
#include "ofAppRunner.h"
#include "ofColor.h"
#include "ofGraphics.h"

namespace {

constexpr int frames = 60;
constexpr double framePeriodMilliseconds = 1000.0 / 60.0;

} // namespace

int main() {
    if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) return 1;
    std::string text;
    for (int line = 0; line < 33; ++line) text += std::string(40, static_cast<char>('A' + line % 26)) + "\n";
    const auto draw = [&] {
        ofDrawBitmapStringHighlight(text, 10, 20, ofColor(0, 0, 0, 100), ofColor(255, 255, 255, 200));
    };
    // The first draws build what the font keeps (its texture, its batches).
    for (int warmUp = 0; warmUp < 5; ++warmUp) velmora_bench::frameMilliseconds(draw);
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) times.push_back(velmora_bench::frameMilliseconds(draw));
    const double overlay = velmora_bench::median(times);
    std::printf("help overlay (%zu characters): %.3f ms a frame, %.3f of a 60 frames/s frame\n", text.size(), overlay,
                overlay / framePeriodMilliseconds);
    return 0;
}
