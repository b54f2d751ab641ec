#pragma once
// Events: a list of listeners called synchronously, in ascending priority, by
// the thread that notifies.
//
//     ofEvent<ofMouseEventArgs> pressed;
//     ofAddListener(pressed, this, &Widget::onPressed, OF_EVENT_ORDER_BEFORE_APP);
//     ofNotifyEvent(pressed, args, this);
//     ofRemoveListener(pressed, this, &Widget::onPressed, OF_EVENT_ORDER_BEFORE_APP);
//
// Listeners with equal priority run in registration order. Registering the same
// object and method (or free function) again replaces the old registration,
// whatever its priority: the listener is then called once per pass, at the new
// priority, after the others of that priority. Removal needs the priority of
// the registration; a removal that matches nothing does nothing. A listener
// returning bool stops the rest of the pass by returning true.
//
// Listeners may be added and removed from any thread and from inside a
// notification, including the running listener itself: a listener removed
// during a pass is not called later in that pass, one added during a pass is
// first called by the next pass (re-registering a listener at its own priority
// during a pass keeps it in that pass). Notifying takes the list's lock only to
// pick up the current list, so a listener may notify the same event again.
//
// What removal cannot do is interrupt a call that has already begun on another
// thread: when an event is notified on a worker thread, stop that thread before
// destroying an object that listens to it.
//
// The listener list is copy-on-write: adding and removing allocate, notifying
// does not. A copied (or moved) event starts without listeners: its owner
// registers its own.

#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

/// Listener priorities: before the application, the application, after it.
enum ofEventOrder {
    OF_EVENT_ORDER_BEFORE_APP = 0,
    OF_EVENT_ORDER_APP = 100,
    OF_EVENT_ORDER_AFTER_APP = 200
};

/// The empty argument record of events that carry nothing.
class ofEventArgs {};

namespace of {
namespace priv {

/// What makes two registrations the same: the object and the bytes of the
/// method (or function) pointer.
struct ListenerKey {
    const void* object = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};
    size_t methodSize = 0;

    template <typename Method>
    static ListenerKey make(const void* object, Method method) {
        static_assert(sizeof(Method) <= sizeof(ListenerKey::method), "method pointer too large");
        ListenerKey key;
        key.object = object;
        std::memcpy(key.method, &method, sizeof(Method));
        key.methodSize = sizeof(Method);
        return key;
    }
    bool operator==(const ListenerKey& other) const {
        return object == other.object && methodSize == other.methodSize &&
               std::memcmp(method, other.method, methodSize) == 0;
    }
};

/// Keeps a template argument out of deduction, so that the event alone fixes it.
template <typename T>
struct NonDeduced {
    using type = T;
};

/// The listener list shared by ofEvent<T> and ofEvent<void>. `Call` is the
/// callable stored per listener; it returns true to stop the pass.
template <typename Call>
class ListenerList {
public:
    struct Listener {
        ListenerKey key;
        int priority;
        Call call;
        std::atomic<bool> enabled{true};
        Listener(const ListenerKey& k, int p, Call c) : key(k), priority(p), call(std::move(c)) {}
    };
    using Snapshot = std::vector<std::shared_ptr<Listener>>;

    ListenerList() = default;
    ListenerList(const ListenerList&) {}
    ListenerList& operator=(const ListenerList&) { return *this; }

    void add(const ListenerKey& key, int priority, Call call) {
        auto added = std::make_shared<Listener>(key, priority, std::move(call));
        auto next = std::make_shared<Snapshot>();
        std::lock_guard<std::mutex> guard(lock);
        if (listeners) next->reserve(listeners->size() + 1);
        bool inserted = false;
        if (listeners) {
            for (const auto& listener : *listeners) {
                if (!(listener->key == key)) continue;
                if (listener->priority == priority) {
                    // Equal keys call the same thing, so the old registration
                    // can stand for the new one. It stays enabled, so a pass in
                    // progress that has not reached it yet still calls it.
                    added = listener;
                } else {
                    listener->enabled = false; // replaced
                }
            }
            for (const auto& listener : *listeners) {
                if (listener->key == key) continue;
                if (!inserted && listener->priority > priority) {
                    next->push_back(added);
                    inserted = true;
                }
                next->push_back(listener);
            }
        }
        if (!inserted) next->push_back(added);
        listeners = std::move(next);
    }

    void remove(const ListenerKey& key, int priority) {
        std::lock_guard<std::mutex> guard(lock);
        if (!listeners) return;
        bool found = false;
        for (const auto& listener : *listeners) {
            if (listener->key == key && listener->priority == priority) found = true;
        }
        if (!found) return;
        auto next = std::make_shared<Snapshot>();
        next->reserve(listeners->size());
        for (const auto& listener : *listeners) {
            if (listener->key == key && listener->priority == priority) {
                listener->enabled = false;
            } else {
                next->push_back(listener);
            }
        }
        listeners = std::move(next);
    }

    void clear() {
        std::lock_guard<std::mutex> guard(lock);
        if (listeners) {
            for (const auto& listener : *listeners) listener->enabled = false;
        }
        listeners.reset();
    }

    size_t size() const {
        std::lock_guard<std::mutex> guard(lock);
        return listeners ? listeners->size() : 0;
    }

    /// Calls `invoke(call)` for each enabled listener until one returns true.
    /// Returns true when a listener stopped the pass.
    template <typename Invoke>
    bool notify(Invoke&& invoke) {
        std::shared_ptr<const Snapshot> current;
        {
            std::lock_guard<std::mutex> guard(lock);
            current = listeners;
        }
        if (!current) return false;
        for (const auto& listener : *current) {
            if (!listener->enabled) continue;
            if (invoke(listener->call)) return true;
        }
        return false;
    }

private:
    mutable std::mutex lock;
    std::shared_ptr<const Snapshot> listeners;
};

} // namespace priv
} // namespace of

/// An event whose listeners receive a `T&` (and optionally the sender).
template <typename T>
class ofEvent {
public:
    using Call = std::function<bool(const void* sender, T& args)>;

    /// Registers `call` under `key`; replaces an earlier registration of the same key.
    void add(const of::priv::ListenerKey& key, int priority, Call call) { list.add(key, priority, std::move(call)); }
    /// Removes the registration of `key` at `priority`; nothing happens when there is none.
    void remove(const of::priv::ListenerKey& key, int priority) { list.remove(key, priority); }
    /// Calls the listeners with `args`; returns true when one of them stopped the pass.
    bool notify(const void* sender, T& args) {
        return list.notify([&](Call& call) { return call(sender, args); });
    }
    /// Calls the listeners without a sender.
    bool notify(T& args) { return notify(nullptr, args); }
    /// Number of registered listeners.
    size_t size() const { return list.size(); }
    /// Removes every listener.
    void clear() { list.clear(); }

private:
    of::priv::ListenerList<Call> list;
};

/// An event whose listeners receive nothing (or only the sender).
template <>
class ofEvent<void> {
public:
    using Call = std::function<bool(const void* sender)>;

    /// Registers `call` under `key`; replaces an earlier registration of the same key.
    void add(const of::priv::ListenerKey& key, int priority, Call call) { list.add(key, priority, std::move(call)); }
    /// Removes the registration of `key` at `priority`; nothing happens when there is none.
    void remove(const of::priv::ListenerKey& key, int priority) { list.remove(key, priority); }
    /// Calls the listeners; returns true when one of them stopped the pass.
    bool notify(const void* sender = nullptr) {
        return list.notify([&](Call& call) { return call(sender); });
    }
    /// Number of registered listeners.
    size_t size() const { return list.size(); }
    /// Removes every listener.
    void clear() { list.clear(); }

private:
    of::priv::ListenerList<Call> list;
};

// --- Registration --------------------------------------------------------
// Member listeners return void or bool and take the arguments (by reference or
// const reference), optionally after the sender. `object` may be of a class
// derived from the method's class. The default priority is the one the system's
// own classes use.

namespace of {
namespace priv {

template <typename Class, typename Obj, typename Method>
ListenerKey memberKey(Obj* object, Method method) {
    static_assert(std::is_base_of<Class, Obj>::value, "the listener object must be of the method's class");
    return ListenerKey::make(static_cast<const void*>(static_cast<const Class*>(object)), method);
}

} // namespace priv
} // namespace of

template <typename T, typename Obj, typename Class>
void ofAddListener(ofEvent<T>& event, Obj* object, void (Class::*method)(T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void*, T& args) { (target->*method)(args); return false; });
}
template <typename T, typename Obj, typename Class>
void ofAddListener(ofEvent<T>& event, Obj* object, void (Class::*method)(const T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void*, T& args) { (target->*method)(args); return false; });
}
template <typename T, typename Obj, typename Class>
void ofAddListener(ofEvent<T>& event, Obj* object, bool (Class::*method)(T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void*, T& args) { return (target->*method)(args); });
}
template <typename T, typename Obj, typename Class>
void ofAddListener(ofEvent<T>& event, Obj* object, bool (Class::*method)(const T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void*, T& args) { return (target->*method)(args); });
}
template <typename T, typename Obj, typename Class>
void ofAddListener(ofEvent<T>& event, Obj* object, void (Class::*method)(const void*, T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void* sender, T& args) { (target->*method)(sender, args); return false; });
}
template <typename T, typename Obj, typename Class>
void ofAddListener(ofEvent<T>& event, Obj* object, void (Class::*method)(const void*, const T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void* sender, T& args) { (target->*method)(sender, args); return false; });
}
template <typename T, typename Obj, typename Class>
void ofAddListener(ofEvent<T>& event, Obj* object, bool (Class::*method)(const void*, T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void* sender, T& args) { return (target->*method)(sender, args); });
}
template <typename T, typename Obj, typename Class>
void ofAddListener(ofEvent<T>& event, Obj* object, bool (Class::*method)(const void*, const T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void* sender, T& args) { return (target->*method)(sender, args); });
}

// Free-function listeners.
template <typename T>
void ofAddListener(ofEvent<T>& event, void (*function)(T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(of::priv::ListenerKey::make(nullptr, function), priority,
              [function](const void*, T& args) { function(args); return false; });
}
template <typename T>
void ofAddListener(ofEvent<T>& event, bool (*function)(T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(of::priv::ListenerKey::make(nullptr, function), priority,
              [function](const void*, T& args) { return function(args); });
}
template <typename T>
void ofAddListener(ofEvent<T>& event, void (*function)(const void*, T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(of::priv::ListenerKey::make(nullptr, function), priority,
              [function](const void* sender, T& args) { function(sender, args); return false; });
}
template <typename T>
void ofAddListener(ofEvent<T>& event, bool (*function)(const void*, T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(of::priv::ListenerKey::make(nullptr, function), priority,
              [function](const void* sender, T& args) { return function(sender, args); });
}

// Listeners of events without arguments.
template <typename Obj, typename Class>
void ofAddListener(ofEvent<void>& event, Obj* object, void (Class::*method)(), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void*) { (target->*method)(); return false; });
}
template <typename Obj, typename Class>
void ofAddListener(ofEvent<void>& event, Obj* object, bool (Class::*method)(), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void*) { return (target->*method)(); });
}
template <typename Obj, typename Class>
void ofAddListener(ofEvent<void>& event, Obj* object, void (Class::*method)(const void*), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void* sender) { (target->*method)(sender); return false; });
}
template <typename Obj, typename Class>
void ofAddListener(ofEvent<void>& event, Obj* object, bool (Class::*method)(const void*), int priority = OF_EVENT_ORDER_AFTER_APP) {
    Class* target = object;
    event.add(of::priv::memberKey<Class>(object, method), priority,
              [target, method](const void* sender) { return (target->*method)(sender); });
}
inline void ofAddListener(ofEvent<void>& event, void (*function)(), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(of::priv::ListenerKey::make(nullptr, function), priority,
              [function](const void*) { function(); return false; });
}
inline void ofAddListener(ofEvent<void>& event, bool (*function)(), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(of::priv::ListenerKey::make(nullptr, function), priority,
              [function](const void*) { return function(); });
}
inline void ofAddListener(ofEvent<void>& event, void (*function)(const void*), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(of::priv::ListenerKey::make(nullptr, function), priority,
              [function](const void* sender) { function(sender); return false; });
}

// --- Removal: the same object, method and priority as the registration ------

/// Removes the registration of `object` and `method` at `priority`; a no-op when there is none.
template <typename T, typename Obj, typename Class, typename R, typename... Args>
void ofRemoveListener(ofEvent<T>& event, Obj* object, R (Class::*method)(Args...), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.remove(of::priv::memberKey<Class>(object, method), priority);
}
/// Removes the registration of a free function at `priority`; a no-op when there is none.
template <typename T, typename R, typename... Args>
void ofRemoveListener(ofEvent<T>& event, R (*function)(Args...), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.remove(of::priv::ListenerKey::make(nullptr, function), priority);
}

// --- Notification ----------------------------------------------------------
// All return true when a listener stopped the pass. Arguments given as a const
// reference or a temporary are copied first, since listeners receive a `T&`.

/// Calls every listener of `event` with `args`.
template <typename T>
bool ofNotifyEvent(ofEvent<T>& event, T& args) { return event.notify(nullptr, args); }
/// The same, telling the listeners who sent it.
template <typename T, typename Sender>
bool ofNotifyEvent(ofEvent<T>& event, T& args, Sender* sender) { return event.notify(sender, args); }
/// Calls every listener of `event` with a copy of `args`.
template <typename T>
bool ofNotifyEvent(ofEvent<T>& event, const typename of::priv::NonDeduced<T>::type& args) {
    T copy(args);
    return event.notify(nullptr, copy);
}
/// The same, telling the listeners who sent it.
template <typename T, typename Sender>
bool ofNotifyEvent(ofEvent<T>& event, const typename of::priv::NonDeduced<T>::type& args, Sender* sender) {
    T copy(args);
    return event.notify(sender, copy);
}
/// Notifies an event without arguments.
inline bool ofNotifyEvent(ofEvent<void>& event) { return event.notify(nullptr); }
/// Notifies an event without arguments, telling the listeners who sent it.
template <typename Sender>
bool ofNotifyEvent(ofEvent<void>& event, Sender* sender) { return event.notify(sender); }
