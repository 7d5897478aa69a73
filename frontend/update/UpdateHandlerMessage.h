#pragma once

#include <memory>
#include <string>

namespace korvane {

// What an update handler reports to the engine: a code (the handler's table; 7 ends the
// update), the text, the handler's name and, for a parsed updater message, its raw text.
class UpdateHandlerMessage {
public:
    UpdateHandlerMessage(int code, std::string text, std::string source)
        : code_(code), source_(std::move(source)), text_(std::move(text)) {}
    virtual ~UpdateHandlerMessage() = default;

    int code() const { return code_; }
    const std::string& text() const { return text_; }
    const std::string& rawText() const { return rawText_; }
    const std::string& source() const { return source_; }

protected:
    int code_;
    std::string rawText_;
    std::string source_;
    std::string text_;
};

// What the engine hands its subscribers.
class UpdateEvent {
public:
    enum Kind { kHandlerMessage = 0, kNoHandler = 1, kAborted = 2 };
    // The code with which a handler says its work ended without success.
    static constexpr int kHandlerEndCode = 7;

    explicit UpdateEvent(int kind, std::shared_ptr<UpdateHandlerMessage> message = nullptr)
        : kind_(kind), message_(std::move(message)) {}

    int kind() const { return kind_; }
    std::shared_ptr<UpdateHandlerMessage> message() const { return message_; }
    // The message's text, empty for an event without message.
    std::string messageText() const { return message_ ? message_->text() : std::string(); }

private:
    int kind_;
    std::shared_ptr<UpdateHandlerMessage> message_;
};

}  // namespace korvane
