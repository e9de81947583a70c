/*
 * Lays out the About box in three columns: the icon, the version above the licence notice, and the
 * buttons. The constructor does all the building, and Qt's parent ownership frees the widgets with
 * the dialog. The notice is a static method, so its text can be had without a dialog. OK closes
 * the box as accepted, while the other button opens Qt's own box over it and leaves this one open.
 */
#include "gui/about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/application_icon.h"
#include "gui/dialog_units.h"
#include "gui/program_version.h"
#include "gui/widgets.h"

namespace kelpwise {

QString AboutDialog::licenceNotice() {
    return QStringLiteral(
        "Copyright (C) 2026 The Kelpwise developers\n\n"
        "This program comes with ABSOLUTELY NO WARRANTY. This is free software, and you are "
        "welcome to redistribute it under certain conditions: it is licensed under the GNU "
        "General Public License, version 3 or (at your option) any later version "
        "(GPL-3.0-or-later).\n\n"
        "Read the licence in the LICENSE file that comes with Kelpwise, or at "
        "https://www.gnu.org/licenses/gpl-3.0.html.");
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("About Kelpwise"));
    auto* layout = new QHBoxLayout(this);
    auto* icon = new QLabel;
    icon->setPixmap(applicationIcon().pixmap(32, 32));
    layout->addWidget(icon, 0, Qt::AlignTop);

    // What the licence gives, as an interactive program under the GPL tells its user.
    auto* texts = new QVBoxLayout;
    texts->addWidget(plainLabel(QStringLiteral("Kelpwise Version ") + programVersion()));
    QLabel* notice = wrappedLabel(licenceNotice());
    notice->setObjectName(QStringLiteral("licence"));
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the address can be copied
    texts->addWidget(notice);
    texts->addStretch();
    // The column was filled while it had no parent; adding it to the outer layout makes the dialog
    // the parent of its labels. Its stretch of 1, against the icon's 0, gives it the spare width.
    layout->addLayout(texts, 1);

    auto* buttons = new QVBoxLayout;
    QPushButton* ok = numberedButton(1, QStringLiteral("OK"));
    buttons->addWidget(ok);
    auto* aboutQt = new QPushButton(QStringLiteral("About &Qt"));
    aboutQt->setObjectName(QStringLiteral("aboutQt"));
    buttons->addWidget(aboutQt);
    buttons->addStretch();
    layout->addLayout(buttons);
    makeDialogDefault(*ok);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(aboutQt, &QPushButton::clicked, this,
            [this] { QMessageBox::aboutQt(this, QStringLiteral("About Qt")); });
    resizeToDialogUnits(*this, 235, 55);
}

}  // namespace kelpwise
