#pragma once

#include <string>

namespace kelpwise {

// A message box with one OK button and no owner. The core reports every failure through this
// port, so the program shows it in a dialog, the batch grader prints it and tests record it.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void show(const std::string& text, const std::string& caption) = 0;
};

}  // namespace kelpwise
