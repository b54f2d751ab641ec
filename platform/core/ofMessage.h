#pragma once
// A text message sent to the application with ofSendMessage.

#include <string>
#include <utility>

#include "ofEvent.h"

/// A message for the application's gotMessage callback.
class ofMessage : public ofEventArgs {
public:
    explicit ofMessage(std::string text) : message(std::move(text)) {}
    std::string message;
};

/// Queues a message; the frame loop delivers queued messages before the next
/// update through ofEvents().messageEvent, on the main thread. Any thread.
void ofSendMessage(const std::string& message);
/// Queues a message (see above).
void ofSendMessage(ofMessage message);
/// Delivers every message queued so far, oldest first, through
/// ofEvents().messageEvent on the calling thread; messages sent meanwhile wait
/// for the next call. Called by the frame loop once per frame.
void ofDispatchMessages();
