// Generated sources: a host's drawing rendered into the frame buffer and shown
// through its texture, the hooks the system calls, the warnings without a
// frame buffer, disabled drawing, reallocation, clearing and destruction.
#include <functional>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GlTestWindow.h"
#include "PixelProbe.h"
#include "SourceScreen.h"
#include "ofFbo.h"
#include "ofGL.h"
#include "ofGraphics.h"
#include "ofPixels.h"
#include "ofTexture.h"
#include "sources/BaseSource.h"
#include "sources/FboSource.h"
#include "sources/SourceType.h"

using ofx::velmora::BaseSource;
using ofx::velmora::FboSource;
using ofx::velmora::SourceType;

// Two sources sharing one frame buffer would both delete it.
static_assert(!std::is_copy_constructible_v<FboSource>, "generated sources must not be copied");
static_assert(!std::is_copy_assignable_v<FboSource>, "generated sources must not be copied");

namespace {

using velmora_test::blue;
using velmora_test::captureStdout;
using velmora_test::green;
using velmora_test::red;
using velmora_test::sameColour;
using velmora_test::white;

// Compared with the whole captured output, newline included, so a second warning or any extra text
// fails the test as surely as a missing one.
const std::string notAllocated = "[warning] FboSource: FBO not allocated\n";

// A host's source: counts its hooks and paints its top-left quarter in one
// colour and the rest in another.
class HostSource : public FboSource {
public:
    // The name is assigned in the body, after the FboSource constructor has run, so it replaces
    // the default "FBO Source".
    explicit HostSource(bool* destroyed = nullptr) : destroyed(destroyed) { name = "Host Source"; }
    ~HostSource() override {
        if (destroyed) *destroyed = true;
    }

    void setup() override { ++setups; }
    void update() override { ++updates; }
    // Sizes are taken from the frame buffer, so the pattern follows the allocation: at 64 x 32 the
    // quarter colour covers 32 x 16 at the top left, and two more rectangles fill the top right
    // and the bottom half.
    void draw() override {
        ++draws;
        ofClear(0.0f, 0.0f, 0.0f, 0.0f);
        ofSetColor(quarter.r, quarter.g, quarter.b);
        ofDrawRectangle(0.0f, 0.0f, getWidth() / 2.0f, getHeight() / 2.0f);
        ofSetColor(rest.r, rest.g, rest.b);
        ofDrawRectangle(getWidth() / 2.0f, 0.0f, getWidth() / 2.0f, getHeight() / 2.0f);
        ofDrawRectangle(0.0f, getHeight() / 2.0f, getWidth(), getHeight() / 2.0f);
        // The drawing colour is global state and tints textures too. Left at the last colour, it
        // would distort the picture when showOnWhite draws it.
        ofSetColor(255);
    }

    // A borrowed pointer, null while there is no frame buffer. It must not be used after a later
    // allocate() or clear(), which replace or delete the buffer.
    ofFbo* frameBuffer() const { return fbo.get(); }
    bool drawingDisabled() const { return disableDraw; }

    int setups = 0;
    int updates = 0;
    int draws = 0;
    glm::u8vec4 quarter{255, 0, 0, 255};
    glm::u8vec4 rest{0, 255, 0, 255};

private:
    bool* destroyed;
};

class FboSourceGl : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the screen would be set up with no usable window.
        if (HasFatalFailure()) return;
        sources_test::setUpScreen();
    }

    // Draws the source's texture at (x, y) at its own size over a white window.
    static void showOnWhite(const FboSource& source, float x, float y) {
        // White shows through wherever the picture is transparent, which tells unpainted pixels
        // from painted ones. The clear colour persists in the GL state, so it is put back to black
        // for later clears. The source must have a texture, as the pointer is not checked.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        source.getTexture()->draw(x, y);
    }
};

} // namespace

TEST(FboSource, NewSourceHasNoFrameBuffer) {
    FboSource source;
    EXPECT_EQ(source.getName(), "FBO Source");
    EXPECT_EQ(source.getType(), SourceType::Fbo);
    // Pins the number itself besides the enumerator, so reordering SourceType fails here.
    EXPECT_EQ(source.getType(), 3);
    EXPECT_FALSE(source.isLoadable());
    EXPECT_FALSE(source.isLoaded());
    EXPECT_EQ(source.getTexture(), nullptr);
    EXPECT_EQ(source.getWidth(), 0);
    EXPECT_EQ(source.getHeight(), 0);
    EXPECT_EQ(source.getPath(), "");
    EXPECT_EQ(source.referenceCount, 1);
    EXPECT_FALSE(source.isActive());
    EXPECT_FALSE(source.runsInBackground());
    HostSource host;
    EXPECT_FALSE(host.drawingDisabled());
    EXPECT_EQ(host.frameBuffer(), nullptr);
}

TEST(FboSource, WithoutFrameBufferEveryCallWarnsAndSkipsTheHook) {
    struct Row {
        const char* name;
        // Takes the source by reference because generated sources cannot be copied.
        std::function<void(HostSource&)> call;
    };
    const Row rows[] = {
        {"updateFbo", [](HostSource& s) { s.updateFbo(); }},
        {"drawFbo", [](HostSource& s) { s.drawFbo(); }},
        {"drawFbo with drawing disabled", [](HostSource& s) {
             // The warning is expected even with drawing disabled, so the check for a frame buffer
             // has to come before the check of the flag. With a buffer present, a disabled
             // drawFbo() logs nothing.
             s.setDisableDraw(true);
             s.drawFbo();
         }},
        {"beginFbo", [](HostSource& s) { s.beginFbo(); }},
        {"endFbo", [](HostSource& s) { s.endFbo(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new source for each row keeps the counters at zero and stops the disabled flag of one
        // row from reaching the next.
        HostSource source;
        EXPECT_EQ(captureStdout([&] { row.call(source); }), notAllocated);
        EXPECT_EQ(source.updates, 0);
        EXPECT_EQ(source.draws, 0);
        EXPECT_EQ(source.setups, 0);
    }
}

TEST_F(FboSourceGl, AllocateGivesATransparentFrameBufferOfThatSize) {
    HostSource source;
    EXPECT_EQ(captureStdout([&] { source.allocate(640, 480); }), "");
    EXPECT_EQ(source.getWidth(), 640);
    EXPECT_EQ(source.getHeight(), 480);
    ASSERT_NE(source.frameBuffer(), nullptr);
    // The source hands out the address of the frame buffer's own texture, not a copy, so the
    // pointer has to be fetched again after a reallocation.
    EXPECT_EQ(source.getTexture(), &source.frameBuffer()->getTexture());
    // The alpha channel is what lets areas the host never painted stay transparent.
    EXPECT_EQ(source.getTexture()->getTextureData().glInternalFormat, GL_RGBA);
    EXPECT_FALSE(source.isLoaded()) << "allocate does not load";
    EXPECT_EQ(source.draws, 0) << "allocate clears without the host";

    ofPixels pixels;
    // Must be fatal: the loop below indexes 640 * 480 * 4 = 1,228,800 bytes, which exist only if
    // the read succeeded.
    ASSERT_TRUE(source.getTexture()->readToPixels(pixels));
    // Gathered into one flag, so a wrong buffer gives a single failure instead of one per byte.
    bool allTransparentBlack = true;
    for (int i = 0; i < 640 * 480 * 4; ++i) allTransparentBlack = allTransparentBlack && pixels[i] == 0;
    EXPECT_TRUE(allTransparentBlack);
    showOnWhite(source, 0.0f, 0.0f);
    EXPECT_TRUE(sameColour(velmora_test::readPixel(320, 240), white)) << "the window shows through";
    // This point lies outside the 640 x 480 picture and serves as the reference for the untouched
    // background.
    EXPECT_TRUE(sameColour(velmora_test::readPixel(700, 500), white));
}

TEST_F(FboSourceGl, DrawFboRendersTheHostsDrawingUpright) {
    HostSource source;
    source.allocate(64, 32);
    EXPECT_EQ(captureStdout([&] { source.updateFbo(); }), "");
    EXPECT_EQ(source.updates, 1);
    EXPECT_EQ(source.draws, 0);
    EXPECT_EQ(captureStdout([&] { source.drawFbo(); }), "");
    EXPECT_EQ(source.draws, 1);
    EXPECT_EQ(source.updates, 1);

    // Starts at -1 so that a query that wrote nothing is not mistaken for the window's frame
    // buffer, which is 0.
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, 0) << "drawFbo left its frame buffer bound";
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Index 2 is the viewport's width. A viewport left over from the frame buffer would give 64
    // here, and later drawing to the window would be scaled wrongly.
    EXPECT_EQ(viewport[2], ofGetWidth()) << "drawFbo left its viewport";

    // The picture covers x 100 to 164 and y 200 to 232. Pixel (110, 205) is its point (10, 5),
    // inside the 32 x 16 quarter; x 150 is its column 50, past the middle; y 225 is its row 25, in
    // the bottom half. Drawn upside down, the first check would find green instead of red.
    showOnWhite(source, 100.0f, 200.0f);
    EXPECT_TRUE(sameColour(velmora_test::readPixel(110, 205), red)) << "top-left quarter";
    EXPECT_TRUE(sameColour(velmora_test::readPixel(150, 205), green)) << "top-right quarter";
    EXPECT_TRUE(sameColour(velmora_test::readPixel(110, 225), green)) << "bottom half";
    EXPECT_TRUE(sameColour(velmora_test::readPixel(170, 205), white)) << "outside";
}

TEST_F(FboSourceGl, BeginAndEndFboFrameWhatTheCallerDraws) {
    HostSource source;
    source.allocate(20, 20);
    EXPECT_EQ(captureStdout([&] {
                  source.beginFbo();
                  ofSetColor(0, 0, 255);
                  // Fills columns 0 to 9 of 20, so x 5 is painted and x 15 keeps the transparency
                  // from allocate(). The host's draw() takes no part, which the unchanged counter
                  // confirms.
                  ofDrawRectangle(0.0f, 0.0f, 10.0f, 20.0f);
                  ofSetColor(255);
                  source.endFbo();
              }),
              "");
    EXPECT_EQ(source.draws, 0);
    showOnWhite(source, 0.0f, 0.0f);
    EXPECT_TRUE(sameColour(velmora_test::readPixel(5, 10), blue)) << "left half, drawn inside begin/end";
    EXPECT_TRUE(sameColour(velmora_test::readPixel(15, 10), white)) << "right half, still transparent";
}

TEST_F(FboSourceGl, DisabledDrawingKeepsTheLastPicture) {
    HostSource source;
    source.allocate(32, 32);
    source.drawFbo();
    ASSERT_EQ(source.draws, 1);

    source.setDisableDraw(true);
    // The colour changes while drawing is disabled, so a draw that ran anyway would turn the
    // corner blue instead of leaving it red.
    source.quarter = blue;
    EXPECT_EQ(captureStdout([&] { source.drawFbo(); }), "") << "disabled drawing logs nothing";
    EXPECT_EQ(source.draws, 1);
    source.updateFbo();
    EXPECT_EQ(source.updates, 1) << "update still runs";
    showOnWhite(source, 0.0f, 0.0f);
    EXPECT_TRUE(sameColour(velmora_test::readPixel(4, 4), red)) << "the last picture stays";

    // The blue chosen earlier appears only now, with the next drawFbo(): enabling drawing does not
    // repaint by itself.
    source.setDisableDraw(false);
    source.drawFbo();
    EXPECT_EQ(source.draws, 2);
    showOnWhite(source, 0.0f, 0.0f);
    EXPECT_TRUE(sameColour(velmora_test::readPixel(4, 4), blue));
}

TEST_F(FboSourceGl, SecondAllocateReplacesTheFrameBuffer) {
    HostSource source;
    source.allocate(32, 32);
    source.drawFbo();
    // Checked only for null. Comparing it with the later pointer would prove little, since a new
    // buffer may be given the address of a freed one; size and contents are tested instead.
    const ofFbo* first = source.frameBuffer();
    ASSERT_NE(first, nullptr);

    source.allocate(48, 16);
    ASSERT_NE(source.frameBuffer(), nullptr);
    EXPECT_EQ(source.getWidth(), 48);
    EXPECT_EQ(source.getHeight(), 16);
    EXPECT_EQ(source.getTexture(), &source.frameBuffer()->getTexture());
    EXPECT_EQ(source.getTexture()->getWidth(), 48.0f);
    // Fresh and cleared: the first picture's red is gone.
    showOnWhite(source, 0.0f, 0.0f);
    EXPECT_TRUE(sameColour(velmora_test::readPixel(4, 4), white));
    source.drawFbo();
    showOnWhite(source, 0.0f, 0.0f);
    EXPECT_TRUE(sameColour(velmora_test::readPixel(4, 4), red));
    // Column 40 lies beyond the first buffer's width of 32 and past the new middle at 24, so green
    // here needs both the new size and a new drawing.
    EXPECT_TRUE(sameColour(velmora_test::readPixel(40, 4), green));
}

TEST_F(FboSourceGl, FailedAllocationLeavesTheWindowAlone) {
    HostSource source;
    // The window is filled with blue and the clear colour then set to black, so a clear that
    // reaches the window during the failed allocation would change the pixel read below.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // A zero width makes the allocation fail. Both dimensions then read 0, although the requested
    // height was 10, and the source acts as if it had never been allocated.
    source.allocate(0, 10);
    EXPECT_EQ(source.getWidth(), 0);
    EXPECT_EQ(source.getHeight(), 0);
    EXPECT_TRUE(sameColour(velmora_test::readPixel(5, 5), blue)) << "the clear went to the window";
    EXPECT_EQ(captureStdout([&] { source.drawFbo(); }), notAllocated);
    EXPECT_EQ(source.draws, 0);
}

TEST_F(FboSourceGl, ClearDeletesTheFrameBuffer) {
    HostSource source;
    source.allocate(16, 16);
    ASSERT_NE(source.getTexture(), nullptr);
    // The GL name is read before clear(), since the texture pointer is null afterwards. Asserting
    // that the name is a live texture first gives meaning to the later check that it is not.
    const GLuint name = source.getTexture()->getTextureData().textureID;
    ASSERT_TRUE(glIsTexture(name));

    source.clear();
    EXPECT_EQ(source.getTexture(), nullptr);
    EXPECT_EQ(source.frameBuffer(), nullptr);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(source.getWidth(), 0);
    // Clearing drops the buffer but not the identity: the host's name stays, and drawing goes back
    // to warning without calling the hook.
    EXPECT_EQ(source.getName(), "Host Source");
    EXPECT_EQ(captureStdout([&] { source.drawFbo(); }), notAllocated);
    EXPECT_EQ(source.draws, 0);
    source.clear(); // twice is harmless
}

TEST_F(FboSourceGl, DestroyingThroughTheBaseDeletesTheFrameBuffer) {
    bool destroyed = false;
    auto* host = new HostSource(&destroyed);
    host->allocate(16, 16);
    // Copied out before the delete, because the texture can no longer be reached through the
    // source afterwards. The number can still be passed to GL while the context lives.
    const GLuint name = host->getTexture()->getTextureData().textureID;
    ASSERT_TRUE(glIsTexture(name));

    BaseSource* base = host;
    delete base;
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(glIsTexture(name)) << "the frame buffer was not deleted with the source";
}
