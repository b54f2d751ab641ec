// The frame loop and the window functions around it. The window itself, with
// everything GLFW, is ofGlfwWindow.
#include "ofAppRunner.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include <GL/glew.h>

#include "ofEvents.h"
#include "ofExit.h"
#include "ofFilePath.h"
#include "ofGlfwWindow.h"
#include "ofLog.h"
#include "ofMessage.h"
#include "ofTime.h"

namespace {

using Clock = std::chrono::steady_clock;

// State shared by the free functions in this file and reached through runner(). A non-null
// `window` is what they test to see whether a window is open. The other fields can hold values
// without one, so settings made early are kept until the window opens.
struct RunnerState {
    std::unique_ptr<ofGlfwWindow> window;
    // Stored before the window is opened, so these also answer ofGetWidth and ofGetHeight after a
    // failed open and after a run has destroyed its window.
    int requestedWidth = 0;
    int requestedHeight = 0;
    uint64_t frameNum = 0;
    double frameRate = 60.0;
    float background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool backgroundAuto = true;
    bool cursorHidden = false;
    std::string title = "velmora";
};

RunnerState& runner() {
    // Never destroyed: the window must outlive GL resources that static
    // objects of other files release at exit.
    static RunnerState* state = new RunnerState;
    return *state;
}

// Clamps before scaling to 0..1: -5 gives 0, 128 gives about 0.502 and 300 gives 1.
float channel(int value) {
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    return static_cast<float>(value) / 255.0f;
}

/// The whole framebuffer, with a projection in window pixels: origin
/// top-left, y down.
void setupScreenOrtho(const ofGlfwWindow& window) {
    // The viewport is in framebuffer pixels but the projection below is in window units. Where the
    // two differ, say an 800-wide window with a 1600-wide framebuffer, x = 800 still lands on the
    // right edge.
    glViewport(0, 0, window.getFramebufferWidth(), window.getFramebufferHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Passing the height as bottom and 0 as top is what turns y downwards.
    glOrtho(0.0, window.getWidth(), window.getHeight(), 0.0, -1000.0, 1000.0);
    // Leaves the modelview matrix selected and reset, so transforms left over from the previous
    // frame do not carry into the next.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

/// The application's callbacks registered with the core events at
/// OF_EVENT_ORDER_APP for the length of one run; removed again on
/// destruction, also when a callback throws.
class AppListeners {
public:
    explicit AppListeners(ofBaseApp& app) : app(app) { listen(true); }
    ~AppListeners() { listen(false); }

    // The events are given this object's address. A copy would not be registered itself, yet its
    // destructor would still run the removal.
    AppListeners(const AppListeners&) = delete;
    AppListeners& operator=(const AppListeners&) = delete;

private:
    // One list serves both adding and removing, so the two cannot drift apart. Dropped files have
    // no entry: the window's dispatchInput calls the app's dragEvent directly.
    void listen(bool adding) {
        ofCoreEvents& events = ofEvents();
        apply(adding, events.setup, &AppListeners::onSetup);
        apply(adding, events.update, &AppListeners::onUpdate);
        apply(adding, events.draw, &AppListeners::onDraw);
        apply(adding, events.exit, &AppListeners::onExit);
        apply(adding, events.keyPressed, &AppListeners::onKeyPressed);
        apply(adding, events.keyReleased, &AppListeners::onKeyReleased);
        apply(adding, events.mouseMoved, &AppListeners::onMouseMoved);
        apply(adding, events.mouseDragged, &AppListeners::onMouseDragged);
        apply(adding, events.mousePressed, &AppListeners::onMousePressed);
        apply(adding, events.mouseReleased, &AppListeners::onMouseReleased);
        apply(adding, events.mouseScrolled, &AppListeners::onMouseScrolled);
        apply(adding, events.mouseEntered, &AppListeners::onMouseEntered);
        apply(adding, events.mouseExited, &AppListeners::onMouseExited);
        apply(adding, events.windowResized, &AppListeners::onWindowResized);
        apply(adding, events.messageEvent, &AppListeners::onMessage);
    }

    template <typename T>
    void apply(bool adding, ofEvent<T>& event, void (AppListeners::*method)(T&)) {
        if (adding) {
            ofAddListener(event, this, method, OF_EVENT_ORDER_APP);
        } else {
            ofRemoveListener(event, this, method, OF_EVENT_ORDER_APP);
        }
    }

    void onSetup(ofEventArgs&) { app.setup(); }
    void onUpdate(ofEventArgs&) { app.update(); }
    void onDraw(ofEventArgs&) { app.draw(); }
    void onExit(ofEventArgs&) { app.exit(); }
    // Calls the record form of the callback, whose default in ofBaseApp forwards to the int form,
    // so an application may override either one. The mouse and resize handlers work the same way.
    void onKeyPressed(ofKeyEventArgs& args) { app.keyPressed(args); }
    void onKeyReleased(ofKeyEventArgs& args) { app.keyReleased(args); }
    void onMouseMoved(ofMouseEventArgs& args) { app.mouseMoved(args); }
    void onMouseDragged(ofMouseEventArgs& args) { app.mouseDragged(args); }
    void onMousePressed(ofMouseEventArgs& args) { app.mousePressed(args); }
    void onMouseReleased(ofMouseEventArgs& args) { app.mouseReleased(args); }
    void onMouseScrolled(ofMouseEventArgs& args) { app.mouseScrolled(args); }
    void onMouseEntered(ofMouseEventArgs& args) { app.mouseEntered(args); }
    void onMouseExited(ofMouseEventArgs& args) { app.mouseExited(args); }
    void onWindowResized(ofResizeEventArgs& args) { app.windowResized(args); }
    void onMessage(ofMessage& message) { app.gotMessage(message); }

    // Not owned: the app must outlive this object.
    ofBaseApp& app;
};

/// Sleeps until the next frame is due. A loop that fell more than a frame
/// behind starts counting afresh instead of racing to catch up.
void waitForNextFrame(Clock::time_point& due, double frameRate) {
    // Also keeps the division below away from zero. `due` stands still while unpaced, so once a
    // rate is set again the lateness check below brings it up to date.
    if (frameRate <= 0.0) return;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / frameRate));
    // Advances from the previous due time, not from now, so small oversleeps do not add up.
    due += period;
    const Clock::time_point now = Clock::now();
    // At 60 frames per second the period is about 16.7 ms. With `due` now at 100 ms, a loop
    // arriving at 110 does not sleep and catches up later, while one arriving at 120 restarts from
    // 120.
    if (due + period < now) {
        due = now;
        return;
    }
    std::this_thread::sleep_until(due);
}

/// From here on the data folder stays where it is now, whatever happens to
/// the working directory.
void fixDataFolder() { ofSetDataPathRoot(ofGetDataPathRoot()); }

} // namespace

bool ofTrySetupOpenGL(int width, int height, ofWindowMode mode) {
    RunnerState& state = runner();
    if (state.window) return true;
    state.requestedWidth = width;
    state.requestedHeight = height;
    std::string whyNot;
    // Every mode other than OF_WINDOW opens full screen, so OF_GAME_MODE acts like OF_FULLSCREEN
    // here.
    state.window = ofGlfwWindow::open(width, height, mode != OF_WINDOW, state.title, whyNot);
    if (!state.window) {
        ofLogError("ofSetupOpenGL") << "Cannot open the " << width << " x " << height << " window: " << whyNot
                                    << ". Without a display run it under Xvfb: scripts/with-display "
                                       "build/app/velmora (or xvfb-run -s \"-screen 0 1024x768x24\" "
                                       "build/app/velmora)";
        return false;
    }
    // The title goes in through open, but a pointer hidden earlier has to be applied separately.
    if (state.cursorHidden) state.window->setCursorHidden(true);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Overrides an ofSetBackgroundAuto(false) made before the window opened.
    state.backgroundAuto = true;
    // Drawing before ofRunApp (an application's constructor, GL tests) already
    // works in window pixels.
    setupScreenOrtho(*state.window);
    fixDataFolder();
    ofResetElapsedTimeCounter();
    return true;
}

void ofSetupOpenGL(int width, int height, ofWindowMode mode) {
    if (!ofTrySetupOpenGL(width, height, mode)) std::exit(1);
}

int ofRunApp(ofBaseApp* app) {
    // Takes ownership before the checks, so the early returns destroy the app too.
    std::unique_ptr<ofBaseApp> owned(app);
    RunnerState& state = runner();
    if (!owned) {
        ofLogError("ofRunApp") << "No application given";
        return 1;
    }
    if (!state.window) {
        ofLogError("ofRunApp") << "No window is open: call ofSetupOpenGL before ofRunApp";
        return 1;
    }
    ofGlfwWindow& window = *state.window;
    // Declared after `owned`, so if a callback throws, the listeners are removed before the app
    // they refer to is destroyed.
    auto listeners = std::make_unique<AppListeners>(*owned);
    ofEventArgs args;
    state.frameNum = 0;
    ofNotifyEvent(ofEvents().setup, args);

    // Taken after setup, so a slow setup does not count as lateness.
    Clock::time_point due = Clock::now();
    // Tested only between frames: an exit requested during update still lets that frame draw and
    // swap.
    while (!window.shouldClose() && !ofExitRequested()) {
        window.pollEvents();
        // Polling only queues input; the application's input callbacks run from here.
        window.dispatchInput(owned.get());
        ofDispatchMessages();
        ofNotifyEvent(ofEvents().update, args);

        // Comes after input and update, so a resize delivered in this frame already counts and GL
        // matrix changes made in update do not reach draw.
        setupScreenOrtho(window);
        if (state.backgroundAuto) {
            glClearColor(state.background[0], state.background[1], state.background[2], state.background[3]);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        ofNotifyEvent(ofEvents().draw, args);
        window.swapBuffers();
        ++state.frameNum;
        waitForNextFrame(due, state.frameRate);
    }

    // Read before the exit event and before the request is cleared below.
    const int status = ofExitRequested() ? ofGetExitStatus() : 0;
    ofNotifyEvent(ofEvents().exit, args);
    // The order matters: listeners refer to the app, and the app may release GL resources in its
    // destructor, which needs the window's context still there.
    listeners.reset();
    owned.reset();
    state.window.reset();
    // Otherwise a later ofRunApp in the same process would end before its first frame.
    ofClearExitRequest();
    return status;
}

int ofGetWidth() {
    const RunnerState& state = runner();
    return state.window ? state.window->getWidth() : state.requestedWidth;
}

int ofGetHeight() {
    const RunnerState& state = runner();
    return state.window ? state.window->getHeight() : state.requestedHeight;
}

uint64_t ofGetFrameNum() { return runner().frameNum; }

void ofSetFrameRate(double framesPerSecond) { runner().frameRate = framesPerSecond; }

double ofGetTargetFrameRate() { return runner().frameRate; }

void ofBackground(int gray, int alpha) { ofBackground(gray, gray, gray, alpha); }

// Only stores the colour; the loop's next automatic clear uses it, so a call made in draw shows
// from the following frame.
void ofBackground(int r, int g, int b, int a) {
    float* background = runner().background;
    background[0] = channel(r);
    background[1] = channel(g);
    background[2] = channel(b);
    background[3] = channel(a);
}

void ofSetBackgroundAuto(bool automatic) { runner().backgroundAuto = automatic; }

bool ofGetBackgroundAuto() { return runner().backgroundAuto; }

void ofHideCursor() {
    RunnerState& state = runner();
    state.cursorHidden = true;
    if (state.window) state.window->setCursorHidden(true);
}

void ofShowCursor() {
    RunnerState& state = runner();
    state.cursorHidden = false;
    if (state.window) state.window->setCursorHidden(false);
}

void ofSetWindowTitle(const std::string& title) {
    RunnerState& state = runner();
    state.title = title;
    if (state.window) state.window->setTitle(title);
}
