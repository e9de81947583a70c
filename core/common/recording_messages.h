#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/messages.h"

namespace kelpwise {

struct RecordedMessage {
    std::string text;
    std::string caption;
    bool operator==(const RecordedMessage&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const RecordedMessage& m) {
        return out << "[" << m.caption << "] " << m.text;
    }
};

// Keeps every message shown, in order, so tests can compare the exact texts; the kind of
// each, in the same order, apart.
class RecordingMessages final : public Messages {
public:
    std::vector<RecordedMessage> entries;
    std::vector<MessageKind> kinds;

private:
    void present(const std::string& text, const std::string& caption, MessageKind kind) override {
        entries.push_back({text, caption});
        kinds.push_back(kind);
    }
};

}  // namespace kelpwise
