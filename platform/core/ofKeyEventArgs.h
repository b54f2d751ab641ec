#pragma once
// The record of a key press or release, and the codes of the keys that are not
// printable characters.

#include <cstdint>

#include "ofEvent.h"

enum {
    OF_KEY_SHIFT = 0x1,
    OF_KEY_BACKSPACE = 8,
    OF_KEY_TAB = 9,
    OF_KEY_RETURN = 13,
    OF_KEY_ESC = 27,
    OF_KEY_DEL = 127,

    OF_KEY_F1 = 0xE000, OF_KEY_F2, OF_KEY_F3, OF_KEY_F4, OF_KEY_F5, OF_KEY_F6,
    OF_KEY_F7, OF_KEY_F8, OF_KEY_F9, OF_KEY_F10, OF_KEY_F11, OF_KEY_F12,
    OF_KEY_LEFT = 0xE00C,
    OF_KEY_UP = 0xE00D,
    OF_KEY_RIGHT = 0xE00E,
    OF_KEY_DOWN = 0xE00F,
    OF_KEY_PAGE_UP = 0xE010,
    OF_KEY_PAGE_DOWN = 0xE011,
    OF_KEY_HOME = 0xE012,
    OF_KEY_END = 0xE013,
    OF_KEY_INSERT = 0xE014,

    OF_KEY_LEFT_SHIFT = 0xE60,
    OF_KEY_RIGHT_SHIFT = 0xE61,
};

/// A key press or release. `key` is the character of a printable key (shifted
/// letters in upper case) or one of the OF_KEY_ codes.
class ofKeyEventArgs : public ofEventArgs {
public:
    enum Type { Pressed = 0, Released = 1 };

    Type type = Pressed;
    int key = 0;
    int keycode = 0;
    int scancode = 0;
    uint32_t codepoint = 0;
    bool isRepeat = false;
    int modifiers = 0;
};
