/*
 * Keeps the help overlay's text and a visibility flag, and draws the text over the frame while the
 * flag is set. The text starts as the built-in constant and may be replaced at any time; toggling
 * affects only the flag, so text set while hidden appears at the next visible draw.
 */
#include "Info.h"

#include <utility>

#include "ofColor.h"
#include "ofGraphics.h"

namespace ofx {
namespace velmora {

namespace {

// Shown as it stands, even where it names keys that differ from the bindings
// (<r> for circles, <9>/<0> the other way round, "vertex" in texture mapping).
const char* const helpText =
    "There are 4 modes:\n"
    "\n"
    " 1. Presentation mode\n"
    " 2. Texture mapping mode\n"
    "  - Press \"<\" and \">\" to select previous or next vertex\n"
    "  - Press <SPACE> to play/pause the video\n"
    " 3. Projection mapping mode\n"
    "  - Press <,> and <.> to select previous or next surface\n"
    "  - Press \"<\" and \">\" to select previous or next vertex\n"
    "  - Press <t> to add new Triangle surface\n"
    "  - Press <q> to add new Quad surface\n"
    "  - Press <r> to add a new ciRcle surface\n"
    "  - Press <p> to toggle Perspective warping while quad surface selected\n"
    "  - Press <F> to expand selected quad surface to fill screen\n"
    "  - Press <g> to add new Grid surface\n"
    "  - Press <[> and <]> to remove or add columns to selected grid surface\n"
    "  - Press <{> and <}> to remove or add rows to selected grid surface\n"
    "  - Press <+> and <-> to scale surface up and down\n"
    "  - Press <9> and <0> to move selected surface one layer up or down\n"
    "  - Press <l> to hide/show Layer panel\n"
    "  - Press <BACKSPACE> to delete selection\n"
    "  - Press <SPACE> to play/pause the video\n"
    "  - Type  <new> to clear composition\n"
    "  - Type  <ext> to exit to command line interface\n"
    "  - Type  <rbt> to reboot\n"
    "  - Type  <sdn> to shutdown\n"
    " 4. Source selection mode\n"
    "\n"
    "You can switch between the modes by using <1>, <2>, <3> and <4> keys on the keyboard.\n"
    "\n"
    "Press <s> to save the composition\n"
    "Press <z> to undo\n"
    "Press <i> to hide this message";

} // namespace

// The string member takes its own copy of the constant. After setText the built-in text is no
// longer held here, and no method brings it back.
Info::Info() : visible(false), text(helpText) {}

Info::~Info() = default;

void Info::draw() {
    if (!visible) return;
    // The first colour is the box behind the text, the second the text itself.
    ofDrawBitmapStringHighlight(text, 10.0f, 20.0f, ofColor(0, 0, 0, 100), ofColor(255, 255, 255, 200));
}

void Info::toggle() { visible = !visible; }

// Taken by value and moved, so a caller passing a temporary avoids a copy and a caller's own
// string stays unchanged.
void Info::setText(std::string newText) { text = std::move(newText); }

bool Info::isVisible() const { return visible; }

// Returns a reference to the member, so a later setText changes what the caller sees.
const std::string& Info::getText() const { return text; }

} // namespace velmora
} // namespace ofx
