#pragma once
// A text message sent to the application with ofSendMessage.

#include <string>

#include "ofEvent.h"

/// A message for the application's gotMessage callback.
class ofMessage : public ofEventArgs {
public:
    explicit ofMessage(std::string text) : message(std::move(text)) {}
    std::string message;
};

/// Queues a message; the frame loop delivers queued messages before the next
/// update through ofEvents().messageEvent. Any thread.
void ofSendMessage(const std::string& message);
/// Queues a message (see above).
void ofSendMessage(ofMessage message);
/// Delivers every queued message, oldest first. Called by the frame loop.
void ofDispatchMessages();
