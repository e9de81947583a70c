#pragma once

#include <QString>
#include <string>

class QWidget;

namespace kelpwise {

// A control bound to a member of its page: put the member into the control, take the
// control's value into the member with its check.
class Binding {
public:
    virtual ~Binding() = default;
    virtual void put() = 0;
    // False when the value fails its check; `problem` then says why, as the platform's
    // validation message does.
    virtual bool take(QString& problem) = 0;
    [[nodiscard]] virtual QWidget* control() const = 0;
};

}  // namespace kelpwise
