// The editor as a user meets it: the host program's frame loop in a real
// window, with keys and clicks typed into it by xdotool, so that the whole
// road from the X server's key to the widget is taken.

#include <chrono>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofExit.h"

#include "../platform/window/PrivateXServer.h"
#include "../platform/window/XdotoolScript.h"
#include "ApplicationTestSupport.h"
#include "ofxVelmora.h"

namespace {

/// What the host saw, kept after the host is destroyed.
struct Seen {
    int frames = 0;
    unsigned int surfaces = 0;
    /// A pixel well inside the quad that 'q' adds (it fills the window but a
    /// margin), read after each frame's drawing.
    glm::u8vec4 insideQuad = glm::u8vec4(0, 0, 0, 0);
    bool timedOut = false;
    /// The keys and presses that reached the host, as text, for a failure message.
    std::string input;
};

/// The host program as app/ builds it, which also starts the xdotool script
/// at its first frame, notes what the editor holds each frame, and gives up
/// after 20 s.
class TypedIntoHost : public ofBaseApp {
public:
    TypedIntoHost(velmora_test::XdotoolScript& script, Seen& seen)
        : script(script), seen(seen), deadline(std::chrono::steady_clock::now() + std::chrono::seconds(20)) {}

    void setup() override {
        ofBackground(0, 255);
        facade.setup();
    }
    void update() override {
        facade.update();
        script.start();
        ++seen.frames;
        seen.surfaces = facade.getNumSurfaces();
        if (std::chrono::steady_clock::now() > deadline) {
            seen.timedOut = true;
            ofExit(99);
        }
    }
    void draw() override {
        facade.draw();
        seen.insideQuad = velmora_test::readPixel(300, 300);
    }
    void keyPressed(int key) override {
        seen.input += " key " + std::to_string(key) + " in mode " + std::to_string(facade.getMode());
        facade.keyPressed(key);
    }
    void keyReleased(int key) override { facade.keyReleased(key); }
    void mousePressed(int x, int y, int button) override {
        seen.input += " press at frame " + std::to_string(seen.frames);
        facade.mousePressed(x, y, button);
    }
    void mouseReleased(int x, int y, int button) override { facade.mouseReleased(x, y, button); }
    void mouseDragged(int x, int y, int button) override { facade.mouseDragged(x, y, button); }

private:
    ofxVelmora facade;
    velmora_test::XdotoolScript& script;
    Seen& seen;
    std::chrono::steady_clock::time_point deadline;
};

TEST(EditorInAWindow, TypedUndoOfAnAddThenANewQuadAndTabGivesTheQuadTheFirstImage) {
    velmora_test::TemporaryDataFolder data;
    ASSERT_TRUE(data.ok());
    ASSERT_FALSE(velmora_test::writePng(data.subfolder("sources/images"), "alpha.png", 16, 8, [](int, int) {
                     return velmora_test::Rgba{40, 160, 220, 255};
                 }).empty());

    // A server of the test's own: on a shared one the keyboard focus belongs
    // to whichever test window is on top.
    velmora_test::PrivateXServer& server = velmora_test::PrivateXServer::shared();
    ASSERT_TRUE(server.running()) << "No X server for the test window: " << server.why();
    const std::string title = "velmora-editor-" + std::to_string(getpid());
    ofSetWindowTitle(title);
    if (!velmora_test::ensureWindow()) {
        FAIL() << "No OpenGL window could be opened on the private X server " << server.name();
    }

    // A click enters projection mapping mode; 't' adds a triangle, '1' shows
    // it in presentation mode (the texture editor takes it), 'z' 'z' go back
    // and delete it, 'q' adds a quad and tab gives it the first image.
    velmora_test::XdotoolScript script(title, "sleep 0.5; xdotool click 1; sleep 0.5; "
                                              "xdotool key --delay 200 t 1 z z q Tab; sleep 0.5; "
                                              "xdotool key Escape");
    Seen seen;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = ofRunApp(new TypedIntoHost(script, seen));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();

    ASSERT_FALSE(seen.timedOut) << "the window did not close after " << seen.frames << " frames";
    EXPECT_EQ(script.result(), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen.surfaces, 1u) << seen.input;
    // The image's colour, not the checkerboard's greys.
    EXPECT_NEAR(seen.insideQuad.r, 40, 8);
    EXPECT_NEAR(seen.insideQuad.g, 160, 8);
    EXPECT_NEAR(seen.insideQuad.b, 220, 8);
}

} // namespace
