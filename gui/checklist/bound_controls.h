#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/answers.h"
#include "gui/checklist/bindings.h"
#include "gui/qt_text.h"

namespace kelpwise {

// The bindings of the checklist pages, each to a field of the record.

class CheckBinding final : public Binding {
public:
    CheckBinding(QCheckBox* box, bool& field) : box_(box), value_(field) {}
    void put() override { box_->setChecked(value_.value()); }
    bool take(QString&) override {
        value_.value() = box_->isChecked();
        return true;
    }
    void store() override { value_.store(); }
    [[nodiscard]] QWidget* control() const override { return box_; }

private:
    QCheckBox* box_;
    BoundValue<bool> value_;
};

// A text: shown by the program's one rule, and stored byte for byte when left as shown.
// The limit counts the characters of the text as shown (a QLineEdit's QChars), as the
// 8-bit code page's limit counted its characters.
class TextBinding final : public Binding {
public:
    TextBinding(QLineEdit* edit, std::string& field, int maxLength) : edit_(edit), value_(field) {
        edit_->setMaxLength(maxLength);
    }
    void put() override { edit_->setText(toQString(value_.value())); }
    bool take(QString&) override {
        storeText(edit_->text(), value_.value());
        return true;
    }
    void store() override { value_.store(); }
    [[nodiscard]] QWidget* control() const override { return edit_; }
    [[nodiscard]] std::string& value() { return value_.value(); }

private:
    QLineEdit* edit_;
    BoundValue<std::string> value_;
};

// A number in a range (an int, a float or a double): a number out of range is taken before
// its check fails; text that is not a number is not taken. The field takes only what a
// number of its kind is written with (digits, a point for a fraction, a minus where the range
// has room for one), so letters never reach the check; its message names the field (`name`).
template <typename Number>
class NumberBinding final : public Binding {
public:
    NumberBinding(QLineEdit* edit, Number& field, Number minimum, Number maximum, QString name)
        : edit_(edit), value_(field), minimum_(minimum), maximum_(maximum), name_(std::move(name)) {
        const QString sign = minimum < Number{} ? QStringLiteral("-?") : QString{};
        const QString digits = std::is_integral_v<Number> ? QStringLiteral("[0-9]*")
                                                          : QStringLiteral("[0-9]*[.]?[0-9]*");
        edit_->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\s*") + sign + digits + QStringLiteral("\\s*")),
            edit_));
    }
    void put() override { edit_->setText(QString::number(shown(value_.value()))); }
    bool take(QString& problem) override {
        bool isNumber = false;
        const QString typed = edit_->text().trimmed();
        Number value{};
        if constexpr (std::is_integral_v<Number>) {
            value = typed.toInt(&isNumber);
        } else {
            value = static_cast<Number>(typed.toDouble(&isNumber));
        }
        if (!isNumber) {
            problem = named(std::is_integral_v<Number> ? QStringLiteral("Please enter an integer.")
                                                       : QStringLiteral("Please enter a number."));
            return false;
        }
        value_.value() = value;
        if (value < minimum_ || value > maximum_) {
            problem = named(QStringLiteral("Please enter %1 between %2 and %3.")
                                .arg(std::is_integral_v<Number> ? QStringLiteral("an integer")
                                                                : QStringLiteral("a number"))
                                .arg(shown(minimum_))
                                .arg(shown(maximum_)));
            return false;
        }
        return true;
    }
    void store() override { value_.store(); }
    [[nodiscard]] QWidget* control() const override { return edit_; }

private:
    // Qt formats a float as the double it widens to; said so, as -Wdouble-promotion asks.
    static auto shown(Number number) {
        if constexpr (std::is_same_v<Number, float>) {
            return static_cast<double>(number);
        } else {
            return number;
        }
    }

    [[nodiscard]] QString named(const QString& problem) const {
        return name_.isEmpty() ? problem : name_ + QStringLiteral(": ") + problem;
    }

    QLineEdit* edit_;
    BoundValue<Number> value_;
    Number minimum_;
    Number maximum_;
    QString name_;
};

// A radio group's value is the index of its checked button, -1 when none is: a choice among
// several is that index itself, a Yes/No answer is its button of a pair, Yes first.
inline int buttonIndex(int choice) {
    return choice;
}
inline int buttonIndex(YesNoAnswer answer) {
    switch (answer) {
        case YesNoAnswer::Yes:
            return 0;
        case YesNoAnswer::No:
            return 1;
        case YesNoAnswer::NotAnswered:
            break;
    }
    return -1;
}
inline void takeButtonIndex(int index, int& choice) {
    choice = index;
}
inline void takeButtonIndex(int index, YesNoAnswer& answer) {
    answer = index == 0   ? YesNoAnswer::Yes
             : index == 1 ? YesNoAnswer::No
                          : YesNoAnswer::NotAnswered;
}

// A group of radio buttons bound to a choice or a Yes/No answer. The buttons get a group of
// their own, so pairs that share a frame stay apart.
template <typename Member>
class RadioBinding final : public Binding {
public:
    RadioBinding(std::vector<QRadioButton*> buttons, Member& field, QObject* owner)
        : buttons_(std::move(buttons)), value_(field), group_(new QButtonGroup(owner)) {
        for (QRadioButton* button : buttons_) {
            group_->addButton(button);
        }
    }
    void put() override {
        group_->setExclusive(false);  // an exclusive group cannot show "not answered"
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            buttons_[i]->setChecked(static_cast<int>(i) == buttonIndex(value_.value()));
        }
        group_->setExclusive(true);
    }
    bool take(QString&) override {
        int checked = -1;
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (buttons_[i]->isChecked()) {
                checked = static_cast<int>(i);
            }
        }
        takeButtonIndex(checked, value_.value());
        return true;
    }
    void store() override { value_.store(); }
    [[nodiscard]] QWidget* control() const override { return buttons_.front(); }
    [[nodiscard]] Member& value() { return value_.value(); }
    [[nodiscard]] const std::vector<QRadioButton*>& buttons() const { return buttons_; }

private:
    std::vector<QRadioButton*> buttons_;
    BoundValue<Member> value_;
    QButtonGroup* group_;
};

// The row of a single-selection list's selected entry, -1 when none is selected. Not the
// current row: a Tab onto the list or a Ctrl+click on its entry leaves a current row with
// nothing selected.
inline int selectedRow(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

// A list whose value is the position of its selected entry.
class ListBinding final : public Binding {
public:
    ListBinding(QListWidget* list, int& field) : list_(list), value_(field) {}
    void put() override {
        list_->setCurrentRow(value_.value());
        if (value_.value() < 0) {
            list_->clearSelection();
        }
    }
    bool take(QString&) override {
        value_.value() = selectedRow(*list_);
        return true;
    }
    void store() override { value_.store(); }
    [[nodiscard]] QWidget* control() const override { return list_; }
    [[nodiscard]] int& value() { return value_.value(); }

private:
    QListWidget* list_;
    BoundValue<int> value_;
};

}  // namespace kelpwise
