// The core event set and the message queue.
#include "ofEvents.h"

#include <deque>
#include <mutex>

ofCoreEvents& ofEvents() {
    // Never destroyed: listeners may still be removed from static destructors.
    static ofCoreEvents* events = new ofCoreEvents;
    return *events;
}

namespace {

struct MessageQueue {
    std::mutex lock;
    std::deque<ofMessage> messages;
};

MessageQueue& messageQueue() {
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
    std::deque<ofMessage> pending;
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        pending.swap(queue.messages);
    }
    for (ofMessage& message : pending) ofNotifyEvent(ofEvents().messageEvent, message);
}
