#pragma once

#include <string>

namespace kelpwise {

// What the user answers when unsaved work would be dropped.
enum class DiscardAnswer { Save, Discard, Cancel };

// Asks before unsaved work is dropped: in the program a box with Save..., Discard and Cancel,
// in tests a scripted answer.
class Questions {
public:
    virtual ~Questions() = default;
    virtual DiscardAnswer askDiscard(const std::string& text, const std::string& caption) = 0;
};

}  // namespace kelpwise
