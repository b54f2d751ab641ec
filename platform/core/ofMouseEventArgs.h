#pragma once
// The record of a mouse event: the pointer position in window pixels (origin
// top-left, y down) and what happened.

#include <glm/vec2.hpp>

#include "ofEvent.h"

enum {
    OF_MOUSE_BUTTON_LEFT = 0,
    OF_MOUSE_BUTTON_MIDDLE = 1,
    OF_MOUSE_BUTTON_RIGHT = 2,
};

/// A mouse event; x and y are inherited from glm::vec2.
class ofMouseEventArgs : public ofEventArgs, public glm::vec2 {
public:
    enum Type { Pressed = 0, Moved = 1, Released = 2, Dragged = 3, Scrolled = 4, Entered = 5, Exited = 6 };

    ofMouseEventArgs() : glm::vec2(0.0f, 0.0f) {}
    ofMouseEventArgs(Type type, float x, float y, int button = 0, int modifiers = 0)
        : glm::vec2(x, y), type(type), button(button), modifiers(modifiers) {}

    Type type = Pressed;
    int button = 0;
    float scrollX = 0.0f;
    float scrollY = 0.0f;
    int modifiers = 0;
};
