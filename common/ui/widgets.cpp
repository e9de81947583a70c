#include "common/ui/widgets.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace kelpwise {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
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
    button->setAutoDefault(false);
    return button;
}

void addHiddenCancel(QDialog& dialog) {
    QPushButton* cancel = numberedButton(2, QStringLiteral("Cancel"), &dialog);
    cancel->hide();
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

}  // namespace kelpwise
