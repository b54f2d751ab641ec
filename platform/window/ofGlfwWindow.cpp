// The GLFW window: creation with an OpenGL 2.1 compatibility context, GLEW,
// and input queued from GLFW's callbacks and delivered from the frame loop.
// Leaves out multiple windows and monitors other than the primary one.
//
// Window systems: Wayland when WAYLAND_DISPLAY names a compositor (and GLFW
// was built with it), X11 otherwise. GLFW 3.3 has no platform choice and
// connects to X11 (Xwayland on a Wayland desktop).
//
// GL loader: GLEW, also on Wayland, where GLFW makes an EGL context. Debian's
// GLEW is a GLX build: glewInit loads the GL entry points through libGL's
// dispatch, which serves EGL contexts as well, and then fails with
// GLEW_ERROR_NO_GLX_DISPLAY only because it goes on to look for GLX
// extensions, which an EGL context has none of. That one error is accepted on
// an EGL context, once the entry points beyond GL 1.1 that the system calls
// unconditionally are found loaded. This keeps one loader and one set of
// packages on every release; GLEW's EGL build is not packaged by Debian, and
// libepoxy would mean changing every file that includes GL and how
// extensions are queried (GLEW_ARB_...), for nothing the system uses.
#include "ofGlfwWindow.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofKeyEventArgs.h"
#include "ofLog.h"
#include "ofMouseEventArgs.h"

namespace {

// Codes of the modifier keys besides shift, which the core defines. A
// modifier press arrives as the generic code first and then the side's own.
constexpr int keyControl = 0x2;
constexpr int keyAlt = 0x4;
constexpr int keySuper = 0x10;
constexpr int keyLeftControl = 0xE62;
constexpr int keyRightControl = 0xE63;
constexpr int keyLeftAlt = 0xE64;
constexpr int keyRightAlt = 0xE65;
constexpr int keyLeftSuper = 0xE66;
constexpr int keyRightSuper = 0xE67;

// GLFW reports errors through a callback; the latest one explains a failed
// glfwInit or glfwCreateWindow.
std::string& lastGlfwError() {
    static std::string* error = new std::string;
    return *error;
}

void rememberGlfwError(int code, const char* description) {
    lastGlfwError() = description ? description : "GLFW error " + std::to_string(code);
}

/// The display GLFW is connected to, while it is initialised.
struct GlfwConnection {
    bool initialised = false;
    std::string display;
};

GlfwConnection& glfwConnection() {
    static GlfwConnection* connection = new GlfwConnection;
    return *connection;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// Whether GLFW should connect to a Wayland compositor: one is named and this
/// GLFW can speak to it.
bool waylandWanted() {
    if (environment("WAYLAND_DISPLAY").empty()) return false;
#ifdef GLFW_PLATFORM
    return glfwPlatformSupported(GLFW_PLATFORM_WAYLAND) == GLFW_TRUE;
#else
    return false;
#endif
}

/// Initialises GLFW unless it already is, for the window system named by the
/// environment: the compositor in WAYLAND_DISPLAY, else the X display in
/// DISPLAY. GLFW stays initialised when a window closes: shutting it down
/// would unload the GL driver, and with it what leak checkers need to tell
/// the driver's own allocations from ours. It is shut down only to connect
/// to another display.
bool initGlfw() {
    GlfwConnection& connection = glfwConnection();
    const bool wayland = waylandWanted();
    const std::string display =
        wayland ? "wayland " + environment("WAYLAND_DISPLAY") : "x11 " + environment("DISPLAY");
    if (connection.initialised && connection.display == display) return true;
    if (connection.initialised) glfwTerminate();
#ifdef GLFW_PLATFORM
    // Left to choose, GLFW 3.4 tries Wayland first, and libwayland prints a
    // line of its own (about XDG_RUNTIME_DIR) where there is no compositor.
    glfwInitHint(GLFW_PLATFORM, wayland ? GLFW_PLATFORM_WAYLAND : GLFW_PLATFORM_X11);
#endif
#ifdef GLFW_WAYLAND_LIBDECOR
    // libdecor prints lines of its own when no decoration plugin is
    // installed; without it GLFW asks the compositor for decorations, or
    // draws plain ones itself.
    glfwInitHint(GLFW_WAYLAND_LIBDECOR, GLFW_WAYLAND_DISABLE_LIBDECOR);
#endif
    connection.initialised = glfwInit() == GLFW_TRUE;
    connection.display = display;
    return connection.initialised;
}

/// Whether the current context is an EGL one. GLFW reports the context API
/// it was asked for, "native", which on Wayland means EGL; so the question
/// goes to libEGL itself, when GLFW has loaded it.
bool eglContextCurrent() {
    void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!egl) return false;
    using GetCurrentContext = void* (*)();
    const auto getCurrentContext = reinterpret_cast<GetCurrentContext>(dlsym(egl, "eglGetCurrentContext"));
    const bool current = getCurrentContext && getCurrentContext() != nullptr;
    dlclose(egl);
    return current;
}

/// Whether the windows are on a Wayland compositor, whose frame callbacks a
/// swap with vertical sync waits for.
bool onWayland() {
#ifdef GLFW_PLATFORM
    return glfwGetPlatform() == GLFW_PLATFORM_WAYLAND;
#else
    // GLFW 3.3 built for Wayland gives every window an EGL context; built
    // for X11 it gives GLX, the only kind the system asks for.
    return eglContextCurrent();
#endif
}

/// The entry points beyond GL 1.1 that the system calls without asking
/// first (framebuffer objects are looked up where they are used).
struct EntryPoint {
    const char* name;
    bool loaded;
};

/// The first entry point of the list above that GLEW left null, or null.
const char* missingEntryPoint() {
    const EntryPoint entryPoints[] = {
        {"glActiveTexture", glActiveTexture != nullptr},
        {"glClientActiveTexture", glClientActiveTexture != nullptr},
        {"glBlendEquation", glBlendEquation != nullptr},
        {"glBlendEquationSeparate", glBlendEquationSeparate != nullptr},
        {"glBlendFuncSeparate", glBlendFuncSeparate != nullptr},
        {"glBindBuffer", glBindBuffer != nullptr},
    };
    for (const EntryPoint& entryPoint : entryPoints) {
        if (!entryPoint.loaded) return entryPoint.name;
    }
    return nullptr;
}

/// Initialises GLEW for the current context; on failure returns
/// false with the reason in `whyNot`.
bool initGlew(std::string& whyNot) {
    GLenum status = glewInit();
    // GLEW's GLX build on an EGL context (see the top of this file).
    if (status == GLEW_ERROR_NO_GLX_DISPLAY && eglContextCurrent()) status = GLEW_OK;
    if (status != GLEW_OK) {
        whyNot = std::string("GLEW could not be initialised (") +
                 reinterpret_cast<const char*>(glewGetErrorString(status)) + ")";
        return false;
    }
    if (!GLEW_VERSION_2_1) {
        whyNot = std::string("the OpenGL context is older than 2.1 (") +
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ")";
        return false;
    }
    if (const char* missing = missingEntryPoint()) {
        whyNot = std::string("GLEW did not load ") + missing + " although the context is OpenGL " +
                 reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return false;
    }
    return true;
}

/// The generic and the side's code of a modifier key; false for other keys.
bool modifierCodes(int glfwKey, int& generic, int& side) {
    switch (glfwKey) {
    case GLFW_KEY_LEFT_SHIFT: generic = OF_KEY_SHIFT; side = OF_KEY_LEFT_SHIFT; return true;
    case GLFW_KEY_RIGHT_SHIFT: generic = OF_KEY_SHIFT; side = OF_KEY_RIGHT_SHIFT; return true;
    case GLFW_KEY_LEFT_CONTROL: generic = keyControl; side = keyLeftControl; return true;
    case GLFW_KEY_RIGHT_CONTROL: generic = keyControl; side = keyRightControl; return true;
    case GLFW_KEY_LEFT_ALT: generic = keyAlt; side = keyLeftAlt; return true;
    case GLFW_KEY_RIGHT_ALT: generic = keyAlt; side = keyRightAlt; return true;
    case GLFW_KEY_LEFT_SUPER: generic = keySuper; side = keyLeftSuper; return true;
    case GLFW_KEY_RIGHT_SUPER: generic = keySuper; side = keyRightSuper; return true;
    default: return false;
    }
}

/// The code of a key that has no character; 0 for unknown keys.
int specialKeyCode(int glfwKey) {
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) return OF_KEY_F1 + (glfwKey - GLFW_KEY_F1);
    switch (glfwKey) {
    case GLFW_KEY_ESCAPE: return OF_KEY_ESC;
    case GLFW_KEY_ENTER: return OF_KEY_RETURN;
    case GLFW_KEY_KP_ENTER: return OF_KEY_RETURN;
    case GLFW_KEY_TAB: return OF_KEY_TAB;
    case GLFW_KEY_BACKSPACE: return OF_KEY_BACKSPACE;
    case GLFW_KEY_DELETE: return OF_KEY_DEL;
    case GLFW_KEY_INSERT: return OF_KEY_INSERT;
    case GLFW_KEY_LEFT: return OF_KEY_LEFT;
    case GLFW_KEY_UP: return OF_KEY_UP;
    case GLFW_KEY_RIGHT: return OF_KEY_RIGHT;
    case GLFW_KEY_DOWN: return OF_KEY_DOWN;
    case GLFW_KEY_PAGE_UP: return OF_KEY_PAGE_UP;
    case GLFW_KEY_PAGE_DOWN: return OF_KEY_PAGE_DOWN;
    case GLFW_KEY_HOME: return OF_KEY_HOME;
    case GLFW_KEY_END: return OF_KEY_END;
    default: return 0;
    }
}

/// Whether GLFW follows a press of this key with a character (unless Control
/// or Alt is held).
bool isPrintableKey(int glfwKey) {
    return (glfwKey >= GLFW_KEY_SPACE && glfwKey <= GLFW_KEY_WORLD_2) ||
           (glfwKey >= GLFW_KEY_KP_0 && glfwKey <= GLFW_KEY_KP_EQUAL && glfwKey != GLFW_KEY_KP_ENTER);
}

/// GLFW numbers buttons left, right, middle; the core left, middle, right.
int ofButtonOf(int glfwButton) {
    if (glfwButton == GLFW_MOUSE_BUTTON_RIGHT) return OF_MOUSE_BUTTON_RIGHT;
    if (glfwButton == GLFW_MOUSE_BUTTON_MIDDLE) return OF_MOUSE_BUTTON_MIDDLE;
    return glfwButton;
}

} // namespace

std::unique_ptr<ofGlfwWindow> ofGlfwWindow::open(int width, int height, bool fullscreen, const std::string& title,
                                                 std::string& whyNot) {
    glfwSetErrorCallback(rememberGlfwError);
    lastGlfwError().clear();
    if (!initGlfw()) {
        whyNot = "no display (" + lastGlfwError() + ")";
        return nullptr;
    }
    // 2.1 and no profile: Mesa then gives a compatibility context, which the
    // fixed-function drawing of the system needs.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);

    GLFWmonitor* monitor = nullptr;
    if (fullscreen) {
        monitor = glfwGetPrimaryMonitor();
        if (const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr) {
            width = mode->width;
            height = mode->height;
        }
    }
    GLFWwindow* window = glfwCreateWindow(width, height, title.c_str(), monitor, nullptr);
    if (!window) {
        whyNot = "no OpenGL 2.1 window could be created (" + lastGlfwError() + ")";
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    if (!initGlew(whyNot)) {
        glfwDestroyWindow(window);
        return nullptr;
    }
    // On X11, vertical sync where the display has it; the frame loop paces
    // itself anyway, since under Xvfb the swap never blocks. On Wayland a
    // swap with vertical sync waits for the compositor's frame callback,
    // which never comes while the surface is hidden (screen blanked or
    // locked): the loop would stop taking input, Escape included. There the
    // swap does not wait and the loop's own pacing holds the frame rate; the
    // compositor still shows whole frames, so nothing tears.
    glfwSwapInterval(onWayland() ? 0 : 1);

    std::unique_ptr<ofGlfwWindow> opened(new ofGlfwWindow(window));
    glfwSetWindowUserPointer(window, opened.get());
    glfwSetKeyCallback(window, onKey);
    glfwSetCharCallback(window, onChar);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetCursorPosCallback(window, onCursorPos);
    glfwSetCursorEnterCallback(window, onCursorEnter);
    glfwSetScrollCallback(window, onScroll);
    glfwSetFramebufferSizeCallback(window, onFramebufferSize);
    glfwSetDropCallback(window, onDrop);
    return opened;
}

ofGlfwWindow::ofGlfwWindow(GLFWwindow* window) : window(window) {
    glfwGetWindowSize(window, &width, &height);
    glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
    glfwGetCursorPos(window, &cursorX, &cursorY);
    // Room for a busy frame of input, so that queueing does not allocate.
    queue.reserve(256);
    dispatching.reserve(256);
}

ofGlfwWindow::~ofGlfwWindow() { glfwDestroyWindow(window); }

void ofGlfwWindow::pollEvents() { glfwPollEvents(); }

void ofGlfwWindow::swapBuffers() { glfwSwapBuffers(window); }

bool ofGlfwWindow::shouldClose() const { return glfwWindowShouldClose(window) != 0; }

void ofGlfwWindow::requestClose() { glfwSetWindowShouldClose(window, GLFW_TRUE); }

void ofGlfwWindow::setCursorHidden(bool hidden) {
    glfwSetInputMode(window, GLFW_CURSOR, hidden ? GLFW_CURSOR_HIDDEN : GLFW_CURSOR_NORMAL);
}

void ofGlfwWindow::setTitle(const std::string& title) { glfwSetWindowTitle(window, title.c_str()); }

// --- Queueing: GLFW callbacks only record ----------------------------------

ofGlfwWindow* ofGlfwWindow::owner(GLFWwindow* window) {
    return static_cast<ofGlfwWindow*>(glfwGetWindowUserPointer(window));
}

void ofGlfwWindow::onKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    InputRecord record;
    record.kind = InputRecord::Key;
    record.key = key;
    record.scancode = scancode;
    record.action = action;
    record.mods = mods;
    // GLFW sends the character of a printable key right after the key itself,
    // from the same window-system event; the record waits for it, so that a
    // press makes one key event that carries the (shifted) character.
    record.awaitingChar = action != GLFW_RELEASE && isPrintableKey(key);
    owner(window)->queue.push_back(record);
}

void ofGlfwWindow::onChar(GLFWwindow* window, unsigned int codepoint) {
    std::vector<InputRecord>& queue = owner(window)->queue;
    if (!queue.empty() && queue.back().kind == InputRecord::Key && queue.back().awaitingChar) {
        queue.back().codepoint = codepoint;
        queue.back().awaitingChar = false;
        return;
    }
    // A character with no key of its own (from an input method): a press only.
    InputRecord record;
    record.kind = InputRecord::Key;
    record.key = GLFW_KEY_UNKNOWN;
    record.scancode = -1;
    record.action = GLFW_PRESS;
    record.codepoint = codepoint;
    queue.push_back(record);
}

void ofGlfwWindow::onMouseButton(GLFWwindow* window, int button, int action, int mods) {
    InputRecord record;
    record.kind = InputRecord::MouseButton;
    record.button = button;
    record.action = action;
    record.mods = mods;
    ofGlfwWindow* self = owner(window);
    record.x = self->cursorX;
    record.y = self->cursorY;
    self->queue.push_back(record);
}

void ofGlfwWindow::onCursorPos(GLFWwindow* window, double x, double y) {
    InputRecord record;
    record.kind = InputRecord::CursorMove;
    record.x = x;
    record.y = y;
    ofGlfwWindow* self = owner(window);
    self->cursorX = x;
    self->cursorY = y;
    self->queue.push_back(record);
}

void ofGlfwWindow::onCursorEnter(GLFWwindow* window, int entered) {
    InputRecord record;
    record.kind = entered ? InputRecord::CursorEnter : InputRecord::CursorLeave;
    glfwGetCursorPos(window, &record.x, &record.y);
    owner(window)->queue.push_back(record);
}

void ofGlfwWindow::onScroll(GLFWwindow* window, double x, double y) {
    InputRecord record;
    record.kind = InputRecord::Scroll;
    ofGlfwWindow* self = owner(window);
    record.x = self->cursorX;
    record.y = self->cursorY;
    record.scrollX = x;
    record.scrollY = y;
    self->queue.push_back(record);
}

void ofGlfwWindow::onFramebufferSize(GLFWwindow* window, int width, int height) {
    InputRecord record;
    record.kind = InputRecord::Resize;
    record.width = width;
    record.height = height;
    owner(window)->queue.push_back(record);
}

void ofGlfwWindow::onDrop(GLFWwindow* window, int count, const char** paths) {
    ofGlfwWindow* self = owner(window);
    ofDragInfo info;
    for (int i = 0; i < count; ++i) info.files.emplace_back(paths[i]);
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    info.position = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    InputRecord record;
    record.kind = InputRecord::Drop;
    record.drop = self->drops.size();
    self->drops.push_back(std::move(info));
    self->queue.push_back(record);
}

// --- Dispatching: from the frame loop ---------------------------------------

void ofGlfwWindow::dispatchInput(ofBaseApp* app) {
    if (queue.empty()) return;
    // Swapped out first: a listener may (indirectly) poll again, and the two
    // vectors keep their capacity from frame to frame.
    dispatching.swap(queue);
    std::vector<ofDragInfo> dropped;
    dropped.swap(drops);
    for (const InputRecord& record : dispatching) {
        switch (record.kind) {
        case InputRecord::Key: dispatchKey(record); break;
        case InputRecord::MouseButton: dispatchMouseButton(record); break;
        case InputRecord::CursorMove: dispatchCursorMove(record); break;
        case InputRecord::Scroll: {
            ofMouseEventArgs args(ofMouseEventArgs::Scrolled, static_cast<float>(record.x),
                                  static_cast<float>(record.y));
            args.scrollX = static_cast<float>(record.scrollX);
            args.scrollY = static_cast<float>(record.scrollY);
            ofNotifyEvent(ofEvents().mouseScrolled, args);
            break;
        }
        case InputRecord::CursorEnter:
        case InputRecord::CursorLeave: {
            const bool entered = record.kind == InputRecord::CursorEnter;
            ofMouseEventArgs args(entered ? ofMouseEventArgs::Entered : ofMouseEventArgs::Exited,
                                  static_cast<float>(record.x), static_cast<float>(record.y));
            ofNotifyEvent(entered ? ofEvents().mouseEntered : ofEvents().mouseExited, args);
            break;
        }
        case InputRecord::Resize: {
            framebufferWidth = record.width;
            framebufferHeight = record.height;
            glfwGetWindowSize(window, &width, &height);
            ofResizeEventArgs args(width, height);
            ofNotifyEvent(ofEvents().windowResized, args);
            break;
        }
        case InputRecord::Drop:
            if (app && record.drop < dropped.size()) app->dragEvent(dropped[record.drop]);
            break;
        }
    }
    dispatching.clear();
}

int ofGlfwWindow::keyCodeOf(const InputRecord& record) const {
    if (record.codepoint != 0) return static_cast<int>(record.codepoint);
    if (const int special = specialKeyCode(record.key)) return special;
    if (!isPrintableKey(record.key)) return 0;
    // No character came (Control or Alt held): the key's unshifted name on
    // the current layout, in upper case with shift.
    const char* name = glfwGetKeyName(record.key, record.scancode);
    if (!name || name[0] == '\0' || name[1] != '\0') return 0;
    unsigned char character = static_cast<unsigned char>(name[0]);
    if ((record.mods & GLFW_MOD_SHIFT) != 0) character = static_cast<unsigned char>(std::toupper(character));
    return character;
}

void ofGlfwWindow::dispatchKey(const InputRecord& record) {
    ofKeyEventArgs args;
    args.type = record.action == GLFW_RELEASE ? ofKeyEventArgs::Released : ofKeyEventArgs::Pressed;
    args.keycode = record.key;
    args.scancode = record.scancode;
    args.codepoint = record.codepoint;
    args.isRepeat = record.action == GLFW_REPEAT;
    args.modifiers = record.mods;
    ofEvent<ofKeyEventArgs>& event =
        record.action == GLFW_RELEASE ? ofEvents().keyReleased : ofEvents().keyPressed;

    int generic = 0;
    int side = 0;
    if (modifierCodes(record.key, generic, side)) {
        args.key = generic;
        ofNotifyEvent(event, args);
        args.key = side;
        ofNotifyEvent(event, args);
        return;
    }

    const bool indexable = record.scancode >= 0 && record.scancode < static_cast<int>(pressedCodes.size());
    int code = 0;
    if (record.action == GLFW_RELEASE && indexable && pressedCodes[static_cast<size_t>(record.scancode)] != 0) {
        // Released with the code it was pressed with, even when shift was let
        // go in between.
        code = pressedCodes[static_cast<size_t>(record.scancode)];
        pressedCodes[static_cast<size_t>(record.scancode)] = 0;
    } else {
        code = keyCodeOf(record);
        if (record.action != GLFW_RELEASE && indexable) pressedCodes[static_cast<size_t>(record.scancode)] = code;
    }
    if (code == 0) return; // a key without a code (caps lock, menu, ...)
    args.key = code;
    ofNotifyEvent(event, args);
    if (code == OF_KEY_ESC && record.action != GLFW_RELEASE) requestClose();
}

void ofGlfwWindow::dispatchMouseButton(const InputRecord& record) {
    const int button = ofButtonOf(record.button);
    const bool pressed = record.action == GLFW_PRESS;
    ofMouseEventArgs args(pressed ? ofMouseEventArgs::Pressed : ofMouseEventArgs::Released,
                          static_cast<float>(record.x), static_cast<float>(record.y), button, record.mods);
    if (button < 32) {
        if (pressed) {
            heldButtons |= 1u << button;
        } else {
            heldButtons &= ~(1u << button);
        }
    }
    ofNotifyEvent(pressed ? ofEvents().mousePressed : ofEvents().mouseReleased, args);
}

void ofGlfwWindow::dispatchCursorMove(const InputRecord& record) {
    const float x = static_cast<float>(record.x);
    const float y = static_cast<float>(record.y);
    if (heldButtons == 0) {
        ofMouseEventArgs args(ofMouseEventArgs::Moved, x, y);
        ofNotifyEvent(ofEvents().mouseMoved, args);
        return;
    }
    int button = 0;
    while ((heldButtons & (1u << button)) == 0) ++button;
    ofMouseEventArgs args(ofMouseEventArgs::Dragged, x, y, button);
    ofNotifyEvent(ofEvents().mouseDragged, args);
}
