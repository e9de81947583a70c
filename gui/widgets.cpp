#include "gui/widgets.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace kelpwise {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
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
    // Left autoDefault as Qt has it in a dialog: Return and Enter press the focused button.
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(number));
    return button;
}

void makeDialogDefault(QPushButton& ok) {
    Q_ASSERT(qobject_cast<QDialog*>(ok.window()) != nullptr);
    // Set again, so that the dialog takes it as its own default even when it was marked
    // before it had a dialog.
    ok.setDefault(false);
    ok.setDefault(true);
}

QPushButton* addOkAndHiddenCancel(QDialog& dialog, QBoxLayout& layout) {
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = numberedButton(1, QStringLiteral("OK"));
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    layout.addWidget(buttons);
    makeDialogDefault(*ok);
    addHiddenCancel(dialog);
    // A virtual accept() of the dialog runs: the MAC dialog reads its texts back there.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.accept(); });
    return ok;
}

void addHiddenCancel(QDialog& dialog) {
    QPushButton* cancel = numberedButton(2, QStringLiteral("Cancel"), &dialog);
    cancel->hide();
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

}  // namespace kelpwise
