#pragma once
// A named value shared by handles, with a change event.

#include <memory>
#include <string>
#include <utility>

#include "ofAbstractParameter.h"
#include "ofEvent.h"

/// A handle to one stored value of type `T`, its name and its change event.
///
/// Copies of a parameter (copy construction and copy assignment) are handles
/// to the same stored value: a GUI control and its owner can each keep one and
/// see the same value. The value lives as long as the last handle.
///
/// Every `set` (and assignment from `T`) notifies the listeners, also when the
/// value does not change, so that a control can report each user action. The
/// listeners receive a reference to the one stored value, the same object for
/// every handle, so a listener of several parameters can tell them apart by
/// the address (`&value == &parameter.get()`).
///
///     ofParameter<bool> shown("Shown", false);
///     shown.addListener(this, &Panel::onShownChanged);   // void onShownChanged(bool&)
///     shown = true;                                       // onShownChanged runs
///
/// Main thread only; listeners run synchronously inside `set`.
template <typename T>
class ofParameter : public ofAbstractParameter {
public:
    /// A new stored value, value-initialised, with an empty name.
    ofParameter() : data(std::make_shared<Data>()) {}
    /// A new stored value holding `value`, with an empty name.
    explicit ofParameter(const T& value) : data(std::make_shared<Data>(std::string(), value)) {}
    /// A new stored value holding `value`, named `name`.
    ofParameter(const std::string& name, const T& value) : data(std::make_shared<Data>(name, value)) {}

    /// Another handle to the same stored value.
    ofParameter(const ofParameter& other) = default;
    /// Makes this a handle to `other`'s stored value (this handle's old value
    /// and its listeners stay with the handles that still share them).
    ofParameter& operator=(const ofParameter& other) = default;
    ~ofParameter() override = default;

    /// Stores `value` and notifies the listeners.
    ofParameter& operator=(const T& value) {
        set(value);
        return *this;
    }
    /// Stores `value` and notifies the listeners, with a reference to the stored value.
    void set(const T& value) {
        // A listener may destroy the last other handle (for instance the control
        // that holds it); keep the stored value and its event alive until the
        // notification is over, and touch nothing of this handle after it.
        std::shared_ptr<Data> keep = data;
        keep->value = value;
        keep->changedEvent.notify(this, keep->value);
    }
    /// Renames the parameter, then stores `value` and notifies the listeners.
    void set(const std::string& name, const T& value) {
        setName(name);
        set(value);
    }
    /// Stores `value` without notifying anyone.
    void setWithoutEventNotifications(const T& value) { data->value = value; }

    /// The stored value; the reference stays valid while a handle exists.
    const T& get() const { return data->value; }
    /// The stored value.
    operator const T&() const { return data->value; }
    /// Members of the stored value.
    const T* operator->() const { return &data->value; }

    std::string getName() const override { return data->name; }
    void setName(const std::string& name) override { data->name = name; }
    /// The name without copying it (valid until the next rename), for drawing every frame.
    const std::string& getNameReference() const { return data->name; }

    /// Makes this a handle to `other`'s stored value, like copy assignment.
    void makeReferenceTo(const ofParameter& other) { data = other.data; }
    /// Whether this and `other` are handles to the same stored value.
    bool isReferenceTo(const ofParameter& other) const { return data == other.data; }

    /// Registers `object->method` as listener of the value's changes, at
    /// `priority`; the method takes `T&` or `const T&` (optionally after the
    /// sender, a `const void*`) and returns void or bool. Registering the same
    /// object and method again replaces the earlier registration.
    template <typename Object, typename Method>
    void addListener(Object* object, Method method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        ofAddListener(data->changedEvent, object, method, priority);
    }
    /// Removes the registration of `object->method` at `priority`; a no-op when there is none.
    template <typename Object, typename Method>
    void removeListener(Object* object, Method method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        ofRemoveListener(data->changedEvent, object, method, priority);
    }
    /// The change event itself, shared by every handle.
    ofEvent<T>& getEvent() { return data->changedEvent; }
    /// The number of listeners of the value's changes.
    size_t getNumListeners() const { return data->changedEvent.size(); }

private:
    struct Data {
        Data() : value() {}
        Data(std::string name, const T& value) : name(std::move(name)), value(value) {}
        std::string name;
        T value;
        ofEvent<T> changedEvent;
    };
    std::shared_ptr<Data> data;
};

/// Registers a listener of `parameter`'s changes, as `parameter.addListener` does.
template <typename T, typename Object, typename Method>
void ofAddListener(ofParameter<T>& parameter, Object* object, Method method, int priority = OF_EVENT_ORDER_AFTER_APP) {
    parameter.addListener(object, method, priority);
}
/// Removes a listener of `parameter`'s changes, as `parameter.removeListener` does.
template <typename T, typename Object, typename Method>
void ofRemoveListener(ofParameter<T>& parameter, Object* object, Method method,
                      int priority = OF_EVENT_ORDER_AFTER_APP) {
    parameter.removeListener(object, method, priority);
}
