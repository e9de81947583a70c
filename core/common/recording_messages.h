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

// Keeps every message shown, in order, so tests can compare the exact texts.
class RecordingMessages final : public Messages {
public:
    void show(const std::string& text, const std::string& caption) override {
        entries.push_back({text, caption});
    }
    std::vector<RecordedMessage> entries;
};

}  // namespace kelpwise
