#include "gui/settings.h"

#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>

namespace kelpwise {

namespace {

const QString kFolderKey = QStringLiteral("files/folder");

}  // namespace

QString enterFolderOf(const QString& path) {
    const QFileInfo file{path};
    const QString folder = file.absolutePath();
    QDir::setCurrent(folder);
    QSettings().setValue(kFolderKey, folder);
    return file.fileName();
}

void returnToRememberedFolder() {
    const QString folder = QSettings().value(kFolderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        QDir::setCurrent(folder);
    }
}

QString DialogGeometryKeeper::keyFor(const QObject& dialog) {
    return QStringLiteral("geometry/%1-%2")
        .arg(QString::fromLatin1(dialog.metaObject()->className()), dialog.objectName());
}

bool DialogGeometryKeeper::eventFilter(QObject* watched, QEvent* event) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    // A message box sizes itself to its text each time.
    if (dialog == nullptr || !dialog->isWindow() || qobject_cast<QMessageBox*>(dialog) != nullptr ||
        (event->type() != QEvent::Show && event->type() != QEvent::Hide)) {
        return false;
    }
    QSettings settings;
    const QString key = keyFor(*dialog);
    if (event->type() == QEvent::Hide) {
        settings.setValue(key, dialog->saveGeometry());
        return false;
    }
    const QByteArray saved = settings.value(key).toByteArray();
    if (saved.isEmpty()) {
        return false;
    }
    const QRect before = dialog->geometry();
    const bool moved = dialog->testAttribute(Qt::WA_Moved);
    if (!dialog->restoreGeometry(saved)) {
        return false;
    }
    // The screen may have shrunk since: a dialog keeps its own size and place rather than
    // standing off the work area.
    const QScreen* screen = dialog->screen();
    if (screen == nullptr || !screen->availableGeometry().contains(dialog->frameGeometry())) {
        dialog->setGeometry(before);
        dialog->setAttribute(Qt::WA_Moved, moved);
    }
    return false;
}

}  // namespace kelpwise
