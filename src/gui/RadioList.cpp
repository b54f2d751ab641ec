#include "RadioList.h"

#include <iostream>

#include "ofLog.h"
#include "ofParameter.h"
#include "ofxBaseGui.h"
#include "ofxToggle.h"

namespace ofx {
namespace velmora {

RadioList::RadioList() : storedSelectedItem(0) {}

RadioList::RadioList(const std::vector<std::string>& labels, const std::vector<std::string>& values)
    : storedSelectedItem(0) {
    setup(labels, values);
}

RadioList::RadioList(const std::string& title, const std::vector<std::string>& labels,
                     const std::vector<std::string>& values)
    : storedSelectedItem(0) {
    setup(title, labels, values);
}

RadioList::~RadioList() { clear(); }

void RadioList::setup(const std::vector<std::string>& newLabels, const std::vector<std::string>& newValues) {
    // `enable` passes the list's own vectors back in: a self-assignment.
    labels = newLabels;
    values = newValues;

    for (const std::string& label : labels) {
        ofxToggle* toggle = new ofxToggle();
        // The toggle keeps its parameter's stored bool alive; the local handle can go.
        toggle->setup(ofParameter<bool>(false), ofxBaseGui::defaultWidth, ofxBaseGui::defaultHeight);
        toggle->setName(label);
        toggle->addListener(this, &RadioList::onToggleClicked, OF_EVENT_ORDER_AFTER_APP);
        guiGroup.add(toggle);
        // Adding to the group took the toggle's mouse events over; the toggles
        // listen themselves so that a click reaches them before the application.
        toggle->registerMouseEvents();
    }
}

void RadioList::setup(const std::string& newTitle, const std::vector<std::string>& newLabels,
                      const std::vector<std::string>& newValues) {
    setTitle(newTitle);
    setup(newLabels, newValues);
}

void RadioList::draw() { guiGroup.draw(); }

void RadioList::setTitle(const std::string& newTitle) {
    title = newTitle;
    guiGroup.setName(newTitle);
}

void RadioList::setPosition(float x, float y) { guiGroup.setPosition(x, y); }

void RadioList::setPosition(const ofVec3f& position) { guiGroup.setPosition(position); }

ofVec3f RadioList::getPosition() const { return guiGroup.getPosition(); }

float RadioList::getWidth() const { return guiGroup.getWidth(); }

float RadioList::getHeight() const { return guiGroup.getHeight(); }

std::string RadioList::getTitle() const { return title; }

std::string RadioList::getItemName(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= guiGroup.getNumControls()) return std::string();
    return toggleAt(static_cast<std::size_t>(index))->getName();
}

int RadioList::size() const { return static_cast<int>(values.size()); }

bool RadioList::isItemOn(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= guiGroup.getNumControls()) return false;
    return toggleAt(static_cast<std::size_t>(index))->getParameter().get();
}

void RadioList::selectItem(int index) {
    // Taken as unsigned, a negative index is out of range too.
    if (static_cast<std::size_t>(static_cast<unsigned int>(index)) >= guiGroup.getNumControls()) return;
    unselectAll();
    setToggleQuietly(static_cast<std::size_t>(index), true);
    std::string value = values[static_cast<std::size_t>(index)];
    ofNotifyEvent(selectedEvent, value, this);
    storedSelectedItem = index;
}

bool RadioList::selectItemByValue(const std::string& value) {
    if (value.empty()) {
        ofLogNotice("RadioList") << "Item value empty";
        return false;
    }
    unselectAll();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] != value) continue;
        if (i < guiGroup.getNumControls()) setToggleQuietly(i, true);
        return true;
    }
    ofLogNotice("RadioList") << "Item with value " << value << " not found";
    return false;
}

void RadioList::unselectAll() {
    for (std::size_t i = 0; i < guiGroup.getNumControls(); ++i) setToggleQuietly(i, false);
}

void RadioList::onToggleClicked(bool& value) {
    unselectAll();
    for (std::size_t i = 0; i < guiGroup.getNumControls(); ++i) {
        // Identity, not equality: every toggle's listener receives its own stored bool.
        if (&toggleAt(i)->getParameter().get() == &value) {
            selectItem(static_cast<int>(i));
            return;
        }
    }
}

void RadioList::enable() {
    if (guiGroup.getNumControls() > 0) clear();
    setup(title, labels, values);
    if (storedSelectedItem >= 0 && static_cast<std::size_t>(storedSelectedItem) < guiGroup.getNumControls()) {
        setToggleQuietly(static_cast<std::size_t>(storedSelectedItem), true);
    }
    std::cout << "num items after enable: " << guiGroup.getNumControls() << std::endl;
}

void RadioList::disable() { clear(); }

void RadioList::clear() {
    for (std::size_t i = 0; i < guiGroup.getNumControls(); ++i) {
        ofxToggle* toggle = toggleAt(i);
        toggle->removeListener(this, &RadioList::onToggleClicked, OF_EVENT_ORDER_AFTER_APP);
        delete toggle;
    }
    // The group still holds the deleted pointers until here; nothing draws or
    // delivers events in between.
    guiGroup.clear();
}

ofxToggle* RadioList::toggleAt(std::size_t index) const {
    // Every control of the group is a toggle this list added.
    return static_cast<ofxToggle*>(guiGroup.getControl(index));
}

void RadioList::setToggleQuietly(std::size_t index, bool on) {
    ofxToggle* toggle = toggleAt(index);
    toggle->removeListener(this, &RadioList::onToggleClicked, OF_EVENT_ORDER_AFTER_APP);
    toggle->getParameter().set(on);
    toggle->addListener(this, &RadioList::onToggleClicked, OF_EVENT_ORDER_AFTER_APP);
}

} // namespace velmora
} // namespace ofx
