#include "gui/settings.h"

#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <algorithm>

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
    const QScreen* screen = dialog->screen();
    if (screen == nullptr) {
        return false;
    }
    // The screen may have shrunk since: a dialog keeps its own size and place rather than
    // standing off the work area.
    const QRect area = screen->availableGeometry();
    if (!area.contains(dialog->frameGeometry())) {
        dialog->setGeometry(before);
        dialog->setAttribute(Qt::WA_Moved, moved);
        return false;
    }
    // A size left smaller than the dialog needs (a narrower page, another version) must not
    // clip its widest page: never below what it asks for, as far as the free area allows.
    const QSize frame = dialog->frameGeometry().size() - dialog->geometry().size();
    const QSize room = area.size() - frame;
    const QSize size = dialog->size().expandedTo(dialog->sizeHint().boundedTo(room));
    if (size != dialog->size()) {
        QRect grown = dialog->frameGeometry();
        grown.setSize(size + frame);
        // Grown to the right and down, it is moved back inside where it would stand off.
        grown.moveRight(std::min(grown.right(), area.right()));
        grown.moveBottom(std::min(grown.bottom(), area.bottom()));
        dialog->resize(size);
        dialog->move(grown.topLeft());
    }
    return false;
}

}  // namespace kelpwise
