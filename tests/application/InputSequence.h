#pragma once
// Editor input as a sequence of events: keys, typed words, shift, and mouse
// presses, drags and releases; the text form that regression rows keep; and
// seeded random sequences of every bound key and of the mouse on the things
// the editor shows. Header-only.
//
// A press does not store a position: it names what it aims at (a vertex, a
// joint, a surface, ...) and which one of them, and is placed only when it is
// sent. So a sequence with events taken out (a shrunk one) still aims at the
// same kinds of things, whatever the composition has become.

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ofKeyEventArgs.h"
#include "ofMouseEventArgs.h"

namespace velmora_test {

enum class InputKind {
    Key,       ///< press and release of one key
    Word,      ///< one key per character
    ShiftDown, ///< the shift key goes down (held until ShiftUp)
    ShiftUp,
    Press,   ///< a mouse button goes down on a target
    Drag,    ///< the pointer moves while a button is held
    Release, ///< a held button goes up where the pointer is
    Load,    ///< the project is saved and loaded again, as a host's load does
};

/// What a press aims at.
enum class PressTarget {
    Vertex,     ///< a vertex of any surface of the active preset
    Joint,      ///< a joint the current mode shows (vertex or texture joints)
    Surface,    ///< inside a surface (in texture mapping mode: inside its texture area)
    Handle,     ///< the scale handle
    SourceList, ///< an item of the source lists
    Empty,      ///< a point off every surface and joint
    Anywhere,   ///< any point of the window
};

struct InputEvent {
    InputKind kind = InputKind::Key;
    int key = 0;                                ///< Key: the platform's key code
    std::string word;                           ///< Word
    PressTarget target = PressTarget::Anywhere; ///< Press
    int pick = 0;                               ///< Press: which one of the targets (modulo their count)
    int button = OF_MOUSE_BUTTON_LEFT;          ///< Press, Release
    int dx = 0;                                 ///< Drag: pointer move in window pixels
    int dy = 0;
};

using InputSequence = std::vector<InputEvent>;

namespace input_detail {

struct KeyName {
    int key;
    const char* name;
};

// Keys whose character would not read well in the text form.
inline const std::vector<KeyName>& namedKeys() {
    static const std::vector<KeyName> names = {
        {OF_KEY_BACKSPACE, "bksp"}, {OF_KEY_TAB, "tab"},      {' ', "space"},
        {OF_KEY_LEFT, "left"},      {OF_KEY_UP, "up"},        {OF_KEY_RIGHT, "right"},
        {OF_KEY_DOWN, "down"},
        // Modifiers by their side's code; the window sends the generic code first.
        {0xE62, "ctrl_l"},          {0xE63, "ctrl_r"},    {0xE64, "alt_l"},
        {0xE65, "alt_r"},           {0xE66, "super_l"},   {0xE67, "super_r"},
    };
    return names;
}

struct TargetName {
    PressTarget target;
    const char* name;
};

inline const std::vector<TargetName>& targetNames() {
    static const std::vector<TargetName> names = {
        {PressTarget::Vertex, "vertex"},   {PressTarget::Joint, "joint"},        {PressTarget::Surface, "surface"},
        {PressTarget::Handle, "handle"},   {PressTarget::SourceList, "list"},    {PressTarget::Empty, "empty"},
        {PressTarget::Anywhere, "anywhere"},
    };
    return names;
}

inline std::string buttonSuffix(int button) {
    if (button == OF_MOUSE_BUTTON_RIGHT) return "/right";
    if (button == OF_MOUSE_BUTTON_MIDDLE) return "/middle";
    return "";
}

inline bool parseButton(const std::string& text, int& button) {
    if (text == "left") button = OF_MOUSE_BUTTON_LEFT;
    else if (text == "right") button = OF_MOUSE_BUTTON_RIGHT;
    else if (text == "middle") button = OF_MOUSE_BUTTON_MIDDLE;
    else return false;
    return true;
}

} // namespace input_detail

/// One event as a token: a key as its character or name ("t", "F", "tab",
/// "left"), "type:new", "shift", "unshift", "press:vertex/3" (with "/right"
/// or "/middle" for another button than the left), "drag:12,-5", "release"
/// (with "/right" or "/middle").
inline std::string toText(const InputEvent& event) {
    switch (event.kind) {
    case InputKind::Key:
        for (const auto& named : input_detail::namedKeys()) {
            if (named.key == event.key) return named.name;
        }
        return std::string(1, static_cast<char>(event.key));
    case InputKind::Word: return "type:" + event.word;
    case InputKind::ShiftDown: return "shift";
    case InputKind::ShiftUp: return "unshift";
    case InputKind::Press: {
        std::string name = "?";
        for (const auto& named : input_detail::targetNames()) {
            if (named.target == event.target) name = named.name;
        }
        return "press:" + name + "/" + std::to_string(event.pick) + input_detail::buttonSuffix(event.button);
    }
    case InputKind::Drag: return "drag:" + std::to_string(event.dx) + "," + std::to_string(event.dy);
    case InputKind::Release: return "release" + input_detail::buttonSuffix(event.button);
    case InputKind::Load: return "load";
    }
    return "?";
}

/// The whole sequence, tokens separated by single spaces.
inline std::string toText(const InputSequence& events) {
    std::string text;
    for (const InputEvent& event : events) {
        if (!text.empty()) text += ' ';
        text += toText(event);
    }
    return text;
}

/// Reads the text form back; false (with the bad token in `error`) when a
/// token is not one of `toText`'s.
inline bool parseInput(const std::string& text, InputSequence& events, std::string& error) {
    events.clear();
    std::istringstream tokens(text);
    for (std::string token; tokens >> token;) {
        InputEvent event;
        bool ok = true;
        if (token == "shift") {
            event.kind = InputKind::ShiftDown;
        } else if (token == "load") {
            event.kind = InputKind::Load;
        } else if (token == "unshift") {
            event.kind = InputKind::ShiftUp;
        } else if (token.rfind("type:", 0) == 0) {
            event.kind = InputKind::Word;
            event.word = token.substr(5);
            ok = !event.word.empty();
        } else if (token.rfind("press:", 0) == 0) {
            event.kind = InputKind::Press;
            std::istringstream parts(token.substr(6));
            std::string name, pick, button;
            std::getline(parts, name, '/');
            std::getline(parts, pick, '/');
            std::getline(parts, button, '/');
            ok = false;
            for (const auto& named : input_detail::targetNames()) {
                if (name == named.name) {
                    event.target = named.target;
                    ok = true;
                }
            }
            ok = ok && !pick.empty() && pick.find_first_not_of("0123456789") == std::string::npos;
            if (ok) event.pick = std::stoi(pick);
            if (ok && !button.empty()) ok = input_detail::parseButton(button, event.button);
        } else if (token.rfind("drag:", 0) == 0) {
            event.kind = InputKind::Drag;
            char comma = 0;
            std::istringstream numbers(token.substr(5));
            ok = static_cast<bool>(numbers >> event.dx >> comma >> event.dy) && comma == ',';
        } else if (token == "release" || token.rfind("release/", 0) == 0) {
            event.kind = InputKind::Release;
            if (token.size() > 7) ok = input_detail::parseButton(token.substr(8), event.button);
        } else {
            event.kind = InputKind::Key;
            ok = false;
            for (const auto& named : input_detail::namedKeys()) {
                if (token == named.name) {
                    event.key = named.key;
                    ok = true;
                }
            }
            if (!ok && token.size() == 1) {
                event.key = static_cast<unsigned char>(token[0]);
                ok = true;
            }
        }
        if (!ok) {
            error = "bad token '" + token + "'";
            return false;
        }
        events.push_back(event);
    }
    return true;
}

/// Every key the editor binds, in any mode, as typed without shift ('F' is
/// the shifted 'f' and is in the list too).
inline const std::vector<int>& boundKeys() {
    static const std::vector<int> keys = {
        // global
        'z', 's', 'i', 'f', 'F', '1', '2', '3', '4', '/',
        // projection mapping mode (texture mapping mode uses a part of them)
        't', 'q', 'g', 'h', 'c', OF_KEY_BACKSPACE, OF_KEY_TAB, ' ', '+', '-', ',', '.', '<', '>', '0', '9', '[', ']',
        '{', '}', 'd', 'p', 'l', OF_KEY_LEFT, OF_KEY_UP, OF_KEY_RIGHT, OF_KEY_DOWN};
    return keys;
}

/// The codes the window sends last for the control, alt and super keys (each
/// after its generic code), whose low bytes alias the letters b to g.
inline const std::vector<int>& modifierKeys() {
    static const std::vector<int> keys = {0xE62, 0xE63, 0xE64, 0xE65, 0xE66, 0xE67};
    return keys;
}

/// A drag step of the pointer: mostly small, now and then far outside the
/// window (a float's step out there is 0.125 px, where undo must stay exact).
template <typename Below>
inline void dragStep(Below& below, InputEvent& event) {
    if (below(30) == 0) {
        auto far = [&] { return (below(2) == 0 ? -1 : 1) * (100000 + below(1400000)); };
        event.dx = far();
        event.dy = far();
        return;
    }
    event.dx = below(121) - 60;
    event.dy = below(121) - 60;
}

/// The typed words that do not end the process: "new" clears the preset,
/// "rbt" and "sdn" only log that they are not supported here. "ext" (which
/// ends the process) is never made.
inline const std::vector<std::string>& harmlessWords() {
    static const std::vector<std::string> words = {"new", "rbt", "sdn"};
    return words;
}

/// `count` events drawn from `seed`: keys (letters in upper case while shift
/// is held, as a keyboard sends them; now and then a control, alt or super
/// key; now and then '-' until the scale's smallest step), words, shift, a
/// project load, presses of the left and now and then another button, drags
/// while a button is held (now and then far outside the window), and releases
/// of held buttons. The same seed always gives the same sequence.
inline InputSequence randomInput(std::uint32_t seed, int count) {
    std::mt19937 random(seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
    const std::vector<int>& keys = boundKeys();
    const std::vector<std::string>& words = harmlessWords();
    // Targets weighted towards what the editor shows most.
    const std::vector<PressTarget> targets = {
        PressTarget::Vertex, PressTarget::Vertex,  PressTarget::Joint,      PressTarget::Joint,
        PressTarget::Joint,  PressTarget::Surface, PressTarget::Surface,    PressTarget::Surface,
        PressTarget::Handle, PressTarget::Empty,   PressTarget::SourceList, PressTarget::Anywhere};

    InputSequence events;
    std::vector<int> held;
    bool shift = false;
    while (static_cast<int>(events.size()) < count) {
        InputEvent event;
        const int roll = below(100);
        if (roll < 46) {
            event.kind = InputKind::Key;
            event.key = keys[static_cast<std::size_t>(below(static_cast<int>(keys.size())))];
            if (below(12) == 0) {
                const std::vector<int>& modifiers = modifierKeys();
                event.key = modifiers[static_cast<std::size_t>(below(static_cast<int>(modifiers.size())))];
            }
            if (shift && event.key >= 'a' && event.key <= 'z') event.key = event.key - 'a' + 'A';
            if (event.key == '-' && below(3) == 0) {
                // From scale 1 the fifth step down is refused: the smallest is reached.
                for (int i = 0; i < 4 && static_cast<int>(events.size()) < count - 1; ++i) events.push_back(event);
            }
        } else if (roll < 47) {
            event.kind = InputKind::Load;
        } else if (roll < 50) {
            event.kind = InputKind::Word;
            event.word = words[static_cast<std::size_t>(below(static_cast<int>(words.size())))];
        } else if (roll < 55) {
            event.kind = shift ? InputKind::ShiftUp : InputKind::ShiftDown;
            shift = !shift;
        } else if (roll < 72 || held.empty()) {
            event.kind = InputKind::Press;
            event.target = targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))];
            event.pick = below(1000);
            const int buttonRoll = below(20);
            event.button = buttonRoll < 17   ? OF_MOUSE_BUTTON_LEFT
                           : buttonRoll < 19 ? OF_MOUSE_BUTTON_RIGHT
                                             : OF_MOUSE_BUTTON_MIDDLE;
            bool alreadyHeld = false;
            for (int b : held) alreadyHeld = alreadyHeld || b == event.button;
            if (alreadyHeld) {
                // A held button cannot go down again: the pointer moves instead.
                event = InputEvent();
                event.kind = InputKind::Drag;
                dragStep(below, event);
            } else {
                held.push_back(event.button);
            }
        } else if (roll < 90) {
            event.kind = InputKind::Drag;
            dragStep(below, event);
        } else {
            event.kind = InputKind::Release;
            const std::size_t which = static_cast<std::size_t>(below(static_cast<int>(held.size())));
            event.button = held[which];
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(which));
        }
        events.push_back(event);
    }
    return events;
}

} // namespace velmora_test
