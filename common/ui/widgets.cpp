/*
 * Makes the labels and push buttons that dialogs are built from, keeping a control's number as its
 * Qt object name. The numbered and wrapped kinds go through plainLabel or numberedButton, which
 * set text format and default-button behaviour. addOkAndHiddenCancel also wires both ways out of a
 * dialog, accept and reject.
 */
#include "common/ui/widgets.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace kelpwise {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Left on automatic detection, Qt would render text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* wrappedLabel(const QString& text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* numberedLabel(int number, const QString& text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setObjectName(QString::number(number));
    return label;
}

QPushButton* numberedButton(int number, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(number));
    // Inside a QDialog a push button is otherwise auto-default, and Enter could press it in place
    // of OK.
    button->setAutoDefault(false);
    return button;
}

QPushButton* addOkAndHiddenCancel(QDialog& dialog, QBoxLayout& layout) {
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = numberedButton(1, QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    layout.addWidget(buttons);
    addHiddenCancel(dialog);
    // A virtual accept() of the dialog runs: the MAC dialog reads its texts back there.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.accept(); });
    return ok;
}

void addHiddenCancel(QDialog& dialog) {
    QPushButton* cancel = numberedButton(2, QStringLiteral("Cancel"), &dialog);
    // Hidden, it still rejects the dialog when code calls click() on it.
    cancel->hide();
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

}  // namespace kelpwise
