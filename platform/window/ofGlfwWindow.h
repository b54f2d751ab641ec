#pragma once
// The GLFW window behind the frame loop: context, input queue, cursor.
//
// The frame loop (ofAppRunner.cpp) owns the one instance. GLFW callbacks only
// append records to a queue; dispatchInput turns them into ofKeyEventArgs and
// ofMouseEventArgs and notifies ofEvents() from the frame loop, so that every
// listener runs at a well-defined point of the frame and never inside GLFW.
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ofDragInfo.h"

struct GLFWwindow;
class ofBaseApp;

/// A window with a current OpenGL 2.1 compatibility context and queued input.
class ofGlfwWindow {
public:
    /// Opens a window of `width` x `height` (the monitor's size when
    /// `fullscreen`), makes its context current and initialises GLEW. The
    /// window is on the Wayland compositor named by WAYLAND_DISPLAY when GLFW
    /// can speak Wayland, else on the X display named by DISPLAY. Returns
    /// null with the reason in `whyNot` when there is no display or no usable
    /// OpenGL 2.1.
    static std::unique_ptr<ofGlfwWindow> open(int width, int height, bool fullscreen, const std::string& title,
                                              std::string& whyNot);
    /// Destroys the window (GLFW itself stays initialised for the next one).
    ~ofGlfwWindow();

    ofGlfwWindow(const ofGlfwWindow&) = delete;
    ofGlfwWindow& operator=(const ofGlfwWindow&) = delete;

    /// Lets GLFW process pending window-system events; they are queued.
    void pollEvents();
    /// Delivers the queued input through ofEvents(), oldest first. An escape
    /// press asks the window to close after its listeners have seen it. File
    /// drops go to `app` (when not null).
    void dispatchInput(ofBaseApp* app);
    /// Shows the frame drawn since the last swap.
    void swapBuffers();

    /// Whether the window was closed (by the user, the escape key or requestClose).
    bool shouldClose() const;
    /// Asks the frame loop to end after the current frame.
    void requestClose();

    /// Window size in pixels.
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    /// Framebuffer size in pixels (equal to the window size on X11).
    int getFramebufferWidth() const { return framebufferWidth; }
    int getFramebufferHeight() const { return framebufferHeight; }

    /// Hides or shows the pointer while it is over the window.
    void setCursorHidden(bool hidden);
    /// Sets the window title (what `xdotool search --name` matches).
    void setTitle(const std::string& title);

private:
    /// One queued window-system event, as GLFW reported it.
    struct InputRecord {
        enum Kind : unsigned char { Key, MouseButton, CursorMove, Scroll, CursorEnter, CursorLeave, Resize, Drop };
        Kind kind = Key;
        int action = 0;
        int key = 0;
        int scancode = 0;
        int mods = 0;
        uint32_t codepoint = 0;
        /// A printable key press whose character has not arrived yet.
        bool awaitingChar = false;
        int button = 0;
        /// Pointer position in window pixels.
        double x = 0.0;
        double y = 0.0;
        double scrollX = 0.0;
        double scrollY = 0.0;
        /// New framebuffer size of a resize.
        int width = 0;
        int height = 0;
        /// Index into `drops` of a drop.
        size_t drop = 0;
    };

    explicit ofGlfwWindow(GLFWwindow* window);

    static ofGlfwWindow* owner(GLFWwindow* window);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* window, unsigned int codepoint);
    static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onCursorPos(GLFWwindow* window, double x, double y);
    static void onCursorEnter(GLFWwindow* window, int entered);
    static void onScroll(GLFWwindow* window, double x, double y);
    static void onFramebufferSize(GLFWwindow* window, int width, int height);
    static void onDrop(GLFWwindow* window, int count, const char** paths);

    void dispatchKey(const InputRecord& record);
    void dispatchMouseButton(const InputRecord& record);
    void dispatchCursorMove(const InputRecord& record);
    /// The key code of a key record: its character, or an OF_KEY_ code, or 0.
    int keyCodeOf(const InputRecord& record) const;

    GLFWwindow* window;
    int width = 0;
    int height = 0;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    std::vector<InputRecord> queue;
    std::vector<InputRecord> dispatching;
    std::vector<ofDragInfo> drops;
    /// The code each held key was pressed with, by scancode, so that its
    /// release reports the same code whatever the modifiers are by then.
    std::array<int, 512> pressedCodes{};
    /// The pointer position of the latest motion GLFW reported. Button and
    /// scroll records take it, since by the time a callback could ask the
    /// server the pointer may have moved on.
    double cursorX = 0.0;
    double cursorY = 0.0;
    /// OF mouse buttons held, one bit each.
    unsigned heldButtons = 0;
};
