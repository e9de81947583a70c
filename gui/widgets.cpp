#include "gui/widgets.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "gui/qt_text.h"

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

QPushButton* addOkAndHiddenCancel(QDialog& dialog, QBoxLayout& layout, QLabel* statusLine) {
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = numberedButton(1, QStringLiteral("OK"));
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    if (statusLine != nullptr) {
        // One widget, so that a dialog that scrolls keeps the row below its scroll area.
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("okRow"));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(statusLine, 1);
        rowLayout->addWidget(buttons);
        layout.addWidget(row);
    } else {
        layout.addWidget(buttons);
    }
    makeDialogDefault(*ok);
    addHiddenCancel(dialog);
    // A virtual accept() of the dialog runs: the MAC dialog reads its texts back there.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.accept(); });
    return ok;
}

QLabel* statusLine(int number) {
    QLabel* line = numberedLabel(number, QString{});
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return line;
}

QString savedToText(const std::string& fileName) {
    return QStringLiteral("Saved to %1").arg(toQString(fileName));
}

QString importedFromText(const std::string& fileName) {
    return QStringLiteral("Imported %1").arg(toQString(fileName));
}

void addHiddenCancel(QDialog& dialog) {
    QPushButton* cancel = numberedButton(2, QStringLiteral("Cancel"), &dialog);
    cancel->hide();
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

}  // namespace kelpwise
