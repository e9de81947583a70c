#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "gui/checklist/bound_controls.h"
#include "gui/checklist/checklist_page.h"

namespace kelpwise {

// A page of plain answers (site, land use, water uses): its members are a copy of the record
// taken when the sheet opens, and leaving the page copies the page's fields back.
template <typename Checklist>
class FieldPage : public ChecklistPage {
public:
    FieldPage(const QString& caption, Checklist& record)
        : ChecklistPage(caption), record_(record), members_(record) {}

    void storeOnOk() override { storeMembers(); }

protected:
    [[nodiscard]] bool storesOnLeaving() const override { return true; }
    void storeMembers() override {
        for (const std::function<void()>& store : stores_) {
            store();
        }
    }

    // Bound controls, each created with its number, bound in the order of creation.
    QCheckBox* check(int number, const QString& text, bool Checklist::*field) {
        auto* box = new QCheckBox(text);
        box->setObjectName(QString::number(number));
        bind(std::make_unique<CheckBinding>(box, members_.*field), field);
        return box;
    }
    QLineEdit* text(int number, std::string Checklist::*field, int maxLength) {
        QLineEdit* edit = numberedEdit(number);
        bind(std::make_unique<TextBinding>(edit, members_.*field, maxLength), field);
        return edit;
    }
    template <typename Number>
    QLineEdit* number(int controlNumber, Number Checklist::*field, Number minimum, Number maximum) {
        QLineEdit* edit = numberedEdit(controlNumber);
        bind(std::make_unique<NumberBinding<Number>>(edit, members_.*field, minimum, maximum),
             field);
        return edit;
    }
    // A choice (int) or a Yes/No answer.
    template <typename Member>
    std::vector<QRadioButton*> radios(const std::vector<std::pair<int, QString>>& buttons,
                                      Member Checklist::*field) {
        std::vector<QRadioButton*> created;
        for (const auto& [number, caption] : buttons) {
            auto* radio = new QRadioButton(caption);
            radio->setObjectName(QString::number(number));
            created.push_back(radio);
        }
        bind(std::make_unique<RadioBinding<Member>>(created, members_.*field, this), field);
        return created;
    }
    QListWidget* list(int number, const QStringList& items, int Checklist::*field) {
        auto* widget = new QListWidget;
        widget->setObjectName(QString::number(number));
        widget->addItems(items);
        bind(std::make_unique<ListBinding>(widget, members_.*field), field);
        return widget;
    }
    // After the bindings: the controls show the members.
    void showMembers() {
        for (const std::unique_ptr<Binding>& binding : bindings_) {
            binding->put();
        }
    }

    Checklist& record_;
    Checklist members_;

private:
    static QLineEdit* numberedEdit(int number) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::number(number));
        return edit;
    }

    template <typename Field>
    void bind(std::unique_ptr<Binding> binding, Field Checklist::*field) {
        bindings_.push_back(std::move(binding));
        stores_.push_back([this, field] { record_.*field = members_.*field; });
    }

    std::vector<std::function<void()>> stores_;
};

}  // namespace kelpwise
