#pragma once

#include <string>
#include <string_view>

namespace kelpwise {

// What a message box says by its icon.
enum class MessageKind { Information, Warning, Error };

// The kind of a message shown without one, by its fixed texts: "Error" as the caption, or as
// the text of the open failures that carry the long text as their caption, and the import
// failures' captions, are errors; anything else ("Insufficient Data", "End of File", a value
// out of range) is a warning.
[[nodiscard]] MessageKind messageKindOf(std::string_view text, std::string_view caption);

// A message box with one OK button and no owner. The core reports every failure through this
// port, so the program shows it in a dialog, the batch grader prints it and tests record it.
class Messages {
public:
    virtual ~Messages() = default;
    void show(const std::string& text, const std::string& caption) {
        present(text, caption, messageKindOf(text, caption));
    }
    void show(const std::string& text, const std::string& caption, MessageKind kind) {
        present(text, caption, kind);
    }

private:
    virtual void present(const std::string& text, const std::string& caption, MessageKind kind) = 0;
};

}  // namespace kelpwise
