#pragma once

#include <string>
#include <vector>

#include "ofEvent.h"
#include "ofVec3f.h"
#include "ofxGuiGroup.h"

class ofxToggle;

namespace ofx {
namespace velmora {

/// A titled list of radio buttons: toggles of the GUI addon of which at most
/// one is on, reporting the chosen item's value.
///
/// Each item has a label (the toggle's name) and a value (a file path or a
/// generated source's name). A user click on a toggle always ends with exactly
/// that item on and one notification of `selectedEvent`, also when the item
/// was on already. Changes the list makes itself (`selectItemByValue`,
/// `unselectAll`, `enable`) never notify; `selectItem` is the one operation
/// that does.
///
/// The toggles listen to the platform's mouse events themselves (before the
/// application's callbacks), but react to a click only while the list is
/// drawn (in the current or the previous frame). The list creates and owns its
/// toggles; `clear` (and the destructor) deletes them. Main thread only;
/// `draw` needs the window's GL context.
class RadioList {
public:
    /// The chosen item's value, notified by `selectItem` (also after a click).
    ofEvent<std::string> selectedEvent;

    /// An empty list without title.
    RadioList();
    /// A list set up with `labels` and `values` (see `setup`).
    RadioList(const std::vector<std::string>& labels, const std::vector<std::string>& values);
    /// A list set up with `title`, `labels` and `values` (see `setup`).
    RadioList(const std::string& title, const std::vector<std::string>& labels,
              const std::vector<std::string>& values);
    /// Deletes the toggles (`clear`).
    ~RadioList();

    // The toggles are bound to this object's address (listeners, group).
    RadioList(const RadioList&) = delete;
    RadioList& operator=(const RadioList&) = delete;

    /// Stores the items and adds one toggle per label, off, of the GUI addon's
    /// default size, named with the label, listening to the mouse itself.
    /// `values` must hold at least as many entries as `labels`.
    void setup(const std::vector<std::string>& labels, const std::vector<std::string>& values);
    /// Sets the title (and the group's name), then `setup(labels, values)`.
    void setup(const std::string& title, const std::vector<std::string>& labels,
               const std::vector<std::string>& values);
    /// Draws the group with its toggles, which makes them clickable in this
    /// frame and the next. Needs the GL context.
    void draw();

    /// Sets the title and the group's name.
    void setTitle(const std::string& title);
    /// Moves the group's top-left corner (the toggles follow), window pixels.
    void setPosition(float x, float y);
    /// Moves the group's top-left corner to (position.x, position.y).
    void setPosition(const ofVec3f& position);
    /// The group's top-left corner.
    ofVec3f getPosition() const;
    /// The group's width in pixels.
    float getWidth() const;
    /// The group's height in pixels.
    float getHeight() const;
    /// The title.
    std::string getTitle() const;
    /// The name of toggle `index`; "" when there is no such toggle.
    std::string getItemName(int index) const;
    /// The number of item values.
    int size() const;
    /// Whether toggle `index` is on; false when there is no such toggle.
    bool isItemOn(int index) const;

    /// Switches item `index` on alone, notifies `selectedEvent` with its value
    /// and remembers the index for `enable`. An index without toggle (negative
    /// included) changes nothing and notifies nothing.
    void selectItem(int index);
    /// Switches the first item whose value is `value` on alone, without
    /// notifying; returns whether there was one (all items are then off). An
    /// empty `value` logs the notice "Item value empty" and touches nothing; an
    /// unknown one logs "Item with value <value> not found" (module "RadioList").
    bool selectItemByValue(const std::string& value);
    /// Switches every toggle off, without notifying.
    void unselectAll();

    /// The listener of every toggle's value; `value` is the clicked toggle's
    /// own stored bool, which tells the toggles apart.
    void onToggleClicked(bool& value);

    /// Rebuilds the toggles, switches the item last chosen through
    /// `selectItem` on (without notifying) and prints "num items after enable: "
    /// with the toggle count to standard output. Call it only on a list with items.
    void enable();
    /// Deletes the toggles (`clear`); the items stay for the next `enable`.
    void disable();
    /// Stops listening to each toggle, deletes it and empties the group.
    void clear();

private:
    /// Toggle `index` of the group; `index` must be below the toggle count.
    ofxToggle* toggleAt(std::size_t index) const;
    /// Sets toggle `index` to `on` without the list hearing its own change.
    void setToggleQuietly(std::size_t index, bool on);

    std::vector<std::string> labels;
    std::vector<std::string> values;
    std::string title;
    ofxGuiGroup guiGroup;
    int storedSelectedItem;
};

} // namespace velmora
} // namespace ofx
