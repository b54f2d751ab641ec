// The core event set and the message queue.
#include "ofEvents.h"

#include <mutex>
#include <utility>
#include <vector>

ofCoreEvents& ofEvents() {
    // Never destroyed: listeners may still be removed from static destructors.
    static ofCoreEvents* events = new ofCoreEvents;
    return *events;
}

namespace {

struct MessageQueue {
    std::mutex lock;
    std::vector<ofMessage> messages;
};

MessageQueue& messageQueue() {
    // Never destroyed, like the events: a message may be sent while exit() runs.
    static MessageQueue* queue = new MessageQueue;
    return *queue;
}

} // namespace

void ofSendMessage(ofMessage message) {
    MessageQueue& queue = messageQueue();
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.messages.push_back(std::move(message));
}

void ofSendMessage(const std::string& message) { ofSendMessage(ofMessage(message)); }

void ofDispatchMessages() {
    MessageQueue& queue = messageQueue();
    // The frame loop calls this every frame: with nothing queued it must not
    // allocate, so the batch is only taken when there is one.
    std::vector<ofMessage> pending;
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        if (queue.messages.empty()) return;
        pending.swap(queue.messages);
    }
    // Delivered outside the lock: a listener may send a message of its own,
    // which then waits for the next dispatch.
    for (ofMessage& message : pending) ofNotifyEvent(ofEvents().messageEvent, message);
}
