#pragma once

#include <QString>

class QWidget;

namespace kelpwise {

// A control bound to a field of the record. The binding keeps its own copy of the value, so
// that a value that fails its check can keep the user on the page while the values read so
// far are kept: put the copy into the control, take the control's value into the copy with
// its check, store the copy into the record.
class Binding {
public:
    virtual ~Binding() = default;
    virtual void put() = 0;
    // False when the value fails its check; `problem` then says why, as the platform's
    // validation message does.
    virtual bool take(QString& problem) = 0;
    virtual void store() = 0;
    [[nodiscard]] virtual QWidget* control() const = 0;
};

// The copy of a record's field that a binding works on.
template <typename Value>
class BoundValue {
public:
    explicit BoundValue(Value& field) : field_(field), value_(field) {}
    [[nodiscard]] Value& value() { return value_; }
    void store() { field_ = value_; }

private:
    Value& field_;
    Value value_;
};

}  // namespace kelpwise
