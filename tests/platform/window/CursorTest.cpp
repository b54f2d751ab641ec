// Hiding and showing the pointer, seen through the cursor image the X server
// shows over the window.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingApp.h"

#if VELMORA_TEST_XFIXES
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#endif

namespace {

#if VELMORA_TEST_XFIXES

/// Whether the cursor the server shows now has any visible pixel; its own
/// connection, so that it reads what any client would see.
bool cursorVisible() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    bool visible = false;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        const size_t count = static_cast<size_t>(image->width) * image->height;
        for (size_t i = 0; i < count; ++i) {
            // Pixels are ARGB in unsigned longs.
            if ((static_cast<uint64_t>(image->pixels[i]) >> 24) != 0) visible = true;
        }
        XFree(image);
    }
    XCloseDisplay(display);
    return visible;
}

TEST(Cursor, HiddenBeforeTheWindowOpensThenShownAgain) {
    velmora_test::PrivateXServer& server = velmora_test::PrivateXServer::shared();
    ASSERT_TRUE(server.running()) << "No X server for the test window: " << server.why();
    // The pointer sits in the middle of the screen, which the window covers.
    ofHideCursor();
    ASSERT_TRUE(velmora_test::openTestWindow()) << "No OpenGL window could be opened on " << server.name();

    std::vector<bool> seen;
    velmora_test::Journal journal;
    auto* app = new velmora_test::RecordingApp(journal);
    app->onUpdate = [&seen] {
        if (ofGetFrameNum() == 2) {
            seen.push_back(cursorVisible());
            ofShowCursor();
        } else if (ofGetFrameNum() == 4) {
            seen.push_back(cursorVisible());
            ofExit(0);
        }
    };
    ofRunApp(app);

    EXPECT_EQ(seen, (std::vector<bool>{false, true})) << "hidden from the start, then shown";
}

#else

TEST(Cursor, HiddenBeforeTheWindowOpensThenShownAgain) {
    FAIL() << "This test needs the X11 and Xfixes development files (libx11-dev, libxfixes-dev).";
}

#endif

} // namespace
