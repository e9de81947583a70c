#include "common/ui/qt_ports.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "common/ui/qt_text.h"

namespace kelpwise {

void QtMessages::show(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::NoIcon, toQString(caption), toQString(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<std::string> QtFileDialogs::choose(const FileDialogRequest& request) {
    QFileDialog dialog(nullptr, QString{}, QDir::currentPath(), qtFilter(request.filter));
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog takes the name of a file that does not exist: the reader reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(toQString(request.defaultExtension));
    }
    const QString initial = toQString(request.initialName);
    if (!initial.contains(QLatin1Char('*'))) {
        dialog.selectFile(initial);  // a pattern such as "*.csv" is only the filter's
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QFileInfo chosen{dialog.selectedFiles().constFirst()};
    QDir::setCurrent(chosen.absolutePath());
    return toStdString(chosen.fileName());
}

int QtModalRunner::run(QDialog& dialog) { return dialog.exec(); }

}  // namespace kelpwise
