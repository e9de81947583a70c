/*
 * Makes the controls of a page of plain answers and binds each one to a field of the record as it
 * is made. The order of these calls therefore sets the order in which `takeValues` later reads the
 * controls. A derived page calls `showMembers` once its controls exist, to fill them.
 */
#include "gui/checklist/field_page.h"

namespace kelpwise {

QString labelText(std::string_view label) {
    // A string view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

void FieldPage::storeMembers() {
    // Reached through `takeValues` even when a check failed, and again through `storeOnOk`.
    for (const std::unique_ptr<Binding>& binding : bindings_) {
        binding->store();
    }
}

QCheckBox* FieldPage::check(int control, std::string_view label, bool& field) {
    auto* box = new QCheckBox(labelText(label));
    box->setObjectName(QString::number(control));
    bindings_.push_back(std::make_unique<CheckBinding>(box, field));
    return box;
}

QLineEdit* FieldPage::text(int control, std::string& field, int maxLength,
                           std::string_view shownEmpty) {
    QLineEdit* edit = numberedEdit(control);
    auto binding = std::make_unique<TextBinding>(edit, field, maxLength);
    // Must come before the binding is moved into `bindings_`, which leaves `binding` null. An
    // empty `shownEmpty` turns the replacement off.
    if (!shownEmpty.empty() && binding->value() == shownEmpty) {
        binding->value().clear();
    }
    bindings_.push_back(std::move(binding));
    return edit;
}

QListWidget* FieldPage::directionList(int control, CompassDirection& field) {
    auto* list = new QListWidget;
    list->setObjectName(QString::number(control));
    // After "none" the rows run clockwise from north in steps of 45 degrees.
    list->addItems({QStringLiteral("none"), QStringLiteral(" N  "), QStringLiteral(" NE "),
                    QStringLiteral(" E  "), QStringLiteral(" SE "), QStringLiteral(" S  "),
                    QStringLiteral(" SW "), QStringLiteral(" W  "), QStringLiteral(" NW ")});
    bindings_.push_back(std::make_unique<ListBinding>(list, field));
    return list;
}

void FieldPage::showMembers() {
    for (const std::unique_ptr<Binding>& binding : bindings_) {
        binding->put();
    }
}

QLineEdit* FieldPage::numberedEdit(int control) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::number(control));
    return edit;
}

}  // namespace kelpwise
