#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "gui/checklist/bound_controls.h"
#include "gui/checklist/checklist_layouts.h"
#include "gui/checklist/checklist_page.h"
#include "sic/checklist_fields.h"

namespace kelpwise {

// A field's label or a report's word as the controls show it.
QString labelText(std::string_view label);

// A page of plain answers (site, land use, water uses): each control is made from its field's
// row and bound to the record's field in the order the controls are made, which is the order
// in which the page takes its values. Leaving the page stores every value into the record.
class FieldPage : public ChecklistPage {
public:
    explicit FieldPage(const QString& caption) : ChecklistPage(caption) {}

    void storeOnOk() override { storeMembers(); }

protected:
    [[nodiscard]] bool storesOnLeaving() const override { return true; }
    void storeMembers() override;

    QCheckBox* check(int control, std::string_view label, bool& field);
    // `shownEmpty`: a value that the field shows, and stores, as empty.
    QLineEdit* text(int control, std::string& field, int maxLength,
                    std::string_view shownEmpty = {});
    // `name` names the field in its message.
    template <typename Number>
    QLineEdit* number(int control, Number& field, Number minimum, Number maximum,
                      const QString& name) {
        QLineEdit* edit = numberedEdit(control);
        bindings_.push_back(
            std::make_unique<NumberBinding<Number>>(edit, field, minimum, maximum, name));
        return edit;
    }
    // A choice (int) or a Yes/No answer: its buttons, Yes first.
    template <typename Member>
    RadioBinding<Member>& radios(const std::vector<ChoiceButton>& buttons, Member& field) {
        std::vector<QRadioButton*> created;
        for (const ChoiceButton& button : buttons) {
            auto* radio = new QRadioButton(labelText(button.label));
            radio->setObjectName(QString::number(button.control));
            created.push_back(radio);
        }
        auto binding = std::make_unique<RadioBinding<Member>>(created, field, this);
        RadioBinding<Member>& made = *binding;
        bindings_.push_back(std::move(binding));
        return made;
    }
    QListWidget* directionList(int control, CompassDirection& field);

    // The same, from the rows of the record's tables.
    template <typename Record>
    QCheckBox* check(const FlagField<Record>& row, Record& record) {
        return check(row.control, row.label, record.*row.member);
    }
    // Every box of a group, in the order of their places in the group's frame.
    template <typename Record>
    std::vector<QCheckBox*> checks(std::span<const FlagField<std::type_identity_t<Record>>> rows,
                                   Record& record) {
        std::vector<QCheckBox*> byPlace(rows.size());
        for (const FlagField<Record>& row : rows) {
            byPlace.at(static_cast<std::size_t>(row.cell)) = check(row, record);
        }
        return byPlace;
    }
    template <typename Record>
    QLineEdit* text(const TextField<Record>& row, Record& record, int maxLength) {
        return text(row.control, record.*row.member, maxLength);
    }
    // A free text of the land or water uses, and the same with its caption.
    template <typename Record>
    QLineEdit* longText(const TextField<Record>& row, Record& record) {
        return text(row, record, kLongTextLimit);
    }
    template <typename Record>
    CaptionedField captionedText(const TextField<Record>& row, Record& record) {
        return {labelText(row.label), longText(row, record)};
    }
    template <typename Record, typename Number>
    QLineEdit* number(const NumberField<Record, Number>& row, Record& record) {
        // The summary's name says what the field holds where a label alone ("Length (m)")
        // would not.
        const std::string_view name = row.summary.empty() ? row.label : row.summary;
        return number(row.control, record.*row.member, row.minimum, row.maximum, labelText(name));
    }
    template <typename Record>
    std::vector<QRadioButton*> answer(const AnswerField<Record>& row, Record& record) {
        return radios(std::vector<ChoiceButton>{{row.yesControl, "Yes"}, {row.noControl, "No"}},
                      record.*row.member)
            .buttons();
    }
    template <typename Record>
    QListWidget* directionList(const DirectionField<Record>& row, Record& record) {
        return directionList(row.control, record.*row.member);
    }

    // After the bindings: the controls show the values.
    void showMembers();

private:
    static constexpr int kLongTextLimit = 1024;
    static QLineEdit* numberedEdit(int control);
};

}  // namespace kelpwise
