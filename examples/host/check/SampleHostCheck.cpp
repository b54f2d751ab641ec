// Runs the sample host for a few frames and reads the window back: the bars,
// the host's own generated source, must show on a surface.
//
//     sample_host_check --assign   adds a quad, gives it the bars, saves
//     sample_host_check            expects the saved quad to show them again
//
// The second form, run after the first in a new process, proves that a source
// registered before setup is found when the project loads. Exit status 0 when
// the picture is there, 1 otherwise, with one line saying what was seen.

#include <cstdio>
#include <cstring>
#include <vector>

#include <velmora/platform/ofAppRunner.h>
#include <velmora/platform/ofExit.h>
#include <velmora/platform/ofGL.h>

#include "SampleHost.h"

namespace {

constexpr int windowWidth = 640;
constexpr int windowHeight = 480;
// Frames drawn before the read: the bars are drawn into their frame buffer
// in the first frame already; a few more show that they keep being drawn.
constexpr unsigned checkedFrame = 10;
// Pixels of each bar colour the window must show at least: a sliver of the
// surface, far more than the edges blended between bars could give.
constexpr int minimumPixelsPerBar = 500;

class CheckedHost : public SampleHost {
public:
    explicit CheckedHost(bool assign) : assign(assign) {}

    void setup() override {
        SampleHost::setup();
        if (assign) {
            mapper.setMode(ofx::velmora::ProjectionMapping);
            mapper.createSurface(ofx::velmora::SurfaceType::Quad);
            mapper.selectSurface(0);
            mapper.setFboSource("Bars");
            mapper.saveProject();
        }
        mapper.setMode(ofx::velmora::Presentation);
    }

    void draw() override {
        SampleHost::draw();
        if (ofGetFrameNum() == checkedFrame) ofExit(picturePresent() ? 0 : 1);
    }

private:
    bool picturePresent() {
        if (mapper.getNumSurfaces() != 1) {
            std::printf("sample host check: %u surfaces, expected 1\n", mapper.getNumSurfaces());
            return false;
        }
        std::vector<unsigned char> rgba(static_cast<std::size_t>(windowWidth) * windowHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        const unsigned char bars[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
        int counts[4] = {0, 0, 0, 0};
        for (std::size_t p = 0; p < rgba.size(); p += 4) {
            for (int bar = 0; bar < 4; ++bar) {
                if (std::memcmp(&rgba[p], bars[bar], 3) == 0) ++counts[bar];
            }
        }
        std::printf("sample host check: red %d, green %d, blue %d, yellow %d pixels\n", counts[0], counts[1],
                    counts[2], counts[3]);
        for (int count : counts) {
            if (count < minimumPixelsPerBar) return false;
        }
        return true;
    }

    bool assign;
};

} // namespace

int main(int argc, char** argv) {
    const bool assign = argc > 1 && std::strcmp(argv[1], "--assign") == 0;
    ofSetupOpenGL(windowWidth, windowHeight, OF_WINDOW);
    return ofRunApp(new CheckedHost(assign));
}
