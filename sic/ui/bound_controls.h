#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <string>
#include <vector>

#include "common/ui/qt_text.h"
#include "sic/ui/bindings.h"

namespace kelpwise {

// The bindings of the checklist pages, each to a member of a copy of the record (Member is
// an int or std::string field of it).

class CheckBinding final : public Binding {
public:
    CheckBinding(QCheckBox* box, int& member) : box_(box), member_(member) {}
    void put() override { box_->setChecked(member_ == 1); }
    bool take(QString&) override {
        member_ = box_->isChecked() ? 1 : 0;
        return true;
    }
    [[nodiscard]] QWidget* control() const override { return box_; }

private:
    QCheckBox* box_;
    int& member_;
};

class TextBinding final : public Binding {
public:
    TextBinding(QLineEdit* edit, std::string& member, int maxLength)
        : edit_(edit), member_(member) {
        edit_->setMaxLength(maxLength);
    }
    void put() override { edit_->setText(toQString(member_)); }
    bool take(QString&) override {
        member_ = toStdString(edit_->text());
        return true;
    }
    [[nodiscard]] QWidget* control() const override { return edit_; }

private:
    QLineEdit* edit_;
    std::string& member_;
};

// An integer in a range: a number out of range is taken before its check fails; text that
// is not an integer is not taken.
class IntegerBinding final : public Binding {
public:
    IntegerBinding(QLineEdit* edit, int& member, int minimum, int maximum)
        : edit_(edit), member_(member), minimum_(minimum), maximum_(maximum) {}
    void put() override { edit_->setText(QString::number(member_)); }
    bool take(QString& problem) override {
        bool isInteger = false;
        const int value = edit_->text().trimmed().toInt(&isInteger);
        if (!isInteger) {
            problem = QStringLiteral("Please enter an integer.");
            return false;
        }
        member_ = value;
        if (value < minimum_ || value > maximum_) {
            problem = QStringLiteral("Please enter an integer between %1 and %2.")
                          .arg(minimum_)
                          .arg(maximum_);
            return false;
        }
        return true;
    }
    [[nodiscard]] QWidget* control() const override { return edit_; }

private:
    QLineEdit* edit_;
    int& member_;
    int minimum_;
    int maximum_;
};

// A group of radio buttons: the index of the checked one, -1 when none is.
class RadioBinding final : public Binding {
public:
    RadioBinding(std::vector<QRadioButton*> buttons, int& member)
        : buttons_(std::move(buttons)), member_(member) {}
    void put() override {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            buttons_[i]->setChecked(static_cast<int>(i) == member_);
        }
    }
    bool take(QString&) override {
        member_ = -1;
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (buttons_[i]->isChecked()) {
                member_ = static_cast<int>(i);
            }
        }
        return true;
    }
    [[nodiscard]] QWidget* control() const override { return buttons_.front(); }

private:
    std::vector<QRadioButton*> buttons_;
    int& member_;
};

class ListBinding final : public Binding {
public:
    ListBinding(QListWidget* list, int& member) : list_(list), member_(member) {}
    void put() override { list_->setCurrentRow(member_); }
    bool take(QString&) override {
        member_ = list_->currentRow();
        return true;
    }
    [[nodiscard]] QWidget* control() const override { return list_; }

private:
    QListWidget* list_;
    int& member_;
};

}  // namespace kelpwise
