/*
 * Lays out an icon, a version line and an OK button in one row, all within the constructor;
 * clicking OK closes the dialog through QDialog::accept.
 */
#include "app/about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application_icon.h"
#include "common/ui/dialog_units.h"
#include "common/ui/widgets.h"

namespace kelpwise {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("About Kelpwise"));
    // Built on the dialog, the layout makes it the parent of each widget added, so the label
    // created without a parent is deleted with it.
    auto* layout = new QHBoxLayout(this);
    auto* icon = new QLabel;
    icon->setPixmap(applicationIcon().pixmap(32, 32));
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(plainLabel(QStringLiteral("Kelpwise Version 1.0")), 1);
    QPushButton* ok = numberedButton(1, QStringLiteral("OK"));
    layout->addWidget(ok, 0, Qt::AlignTop);
    makeDialogDefault(*ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resizeToDialogUnits(*this, 235, 55);
}

}  // namespace kelpwise
