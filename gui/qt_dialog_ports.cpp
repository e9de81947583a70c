/*
 * Implements the dialog ports with Qt widgets: message and question boxes, file dialogs and the
 * table site picker. For the boxes and file dialogs, a static configure sets up the widget from
 * the request; the calling method then runs it modally and turns the outcome into plain types. A
 * cancelled file or site choice comes back as an empty optional or vector. File dialogs share the
 * process's current folder: they open there, and enterFolderOf is applied to what was chosen.
 */
#include "gui/qt_dialog_ports.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "gui/qt_text.h"
#include "gui/settings.h"
#include "gui/table_site_dialog.h"

namespace kelpwise {

void QtMessages::configure(QMessageBox& box, const std::string& text, const std::string& caption,
                           MessageKind kind) {
    box.setWindowTitle(toQString(caption));
    switch (kind) {
        case MessageKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    box.setText(toQString(text));
    box.setTextFormat(Qt::PlainText);  // a data line quoted in a message may hold markup
    box.setStandardButtons(QMessageBox::Ok);
}

void QtMessages::present(const std::string& text, const std::string& caption, MessageKind kind) {
    QMessageBox box;  // no owner
    configure(box, text, caption, kind);
    box.exec();
}

void QtFileDialogs::configure(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setWindowTitle(toQString(request.title));
    dialog.setDirectory(QDir::currentPath());
    dialog.setNameFilter(qtFilter(request.filter));
    // A folder request is not a save, so it gets the open mode.
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog takes the name of a file that does not exist: the reader reports it.
    // A save dialog keeps Qt's question before an existing file is replaced.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // Must follow the AnyFile call above, as the last setFileMode wins.
    if (request.kind == FileDialogRequest::Kind::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    }
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(toQString(request.defaultExtension));
    }
    const QString initial = toQString(request.initialName);
    if (!initial.contains(QLatin1Char('*'))) {
        dialog.selectFile(initial);  // a pattern such as "*.csv" is only the filter's
    }
}

std::unique_ptr<QFileDialog> QtFileDialogs::create(const FileDialogRequest& request) {
    // With no modal dialog open the parent is null and the dialog stands alone. Otherwise the
    // unique_ptr still deletes it first, and its destructor takes it off the parent's list of
    // children, so it is not deleted twice.
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeModalWidget());
    configure(*dialog, request);
    return dialog;
}

std::optional<std::string> QtFileDialogs::choose(const FileDialogRequest& request) {
    const std::unique_ptr<QFileDialog> dialog = create(request);
    // An accepted dialog with no selection counts as cancelled, which also keeps constFirst below
    // from reading an empty list.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return toStdString(enterFolderOf(dialog->selectedFiles().constFirst()));
}

std::vector<std::string> QtFileDialogs::chooseSeveral(const FileDialogRequest& request) {
    const std::unique_ptr<QFileDialog> dialog = create(request);
    // Replaces the AnyFile mode that create has set: several files can be picked, but each must
    // exist, unlike in choose.
    dialog->setFileMode(QFileDialog::ExistingFiles);
    std::vector<std::string> names;
    if (dialog->exec() != QDialog::Accepted) {
        return names;
    }
    // The files of one folder, which becomes the current one as for a single file.
    for (const QString& file : dialog->selectedFiles()) {
        names.push_back(toStdString(enterFolderOf(file)));
    }
    return names;
}

void QtQuestions::configure(QMessageBox& box, const std::string& text, const std::string& caption) {
    box.setWindowTitle(toQString(caption));
    box.setText(toQString(text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // The button exists only once setStandardButtons has made it, so it is renamed after that
    // call. The rename leaves its role alone, and answerOf still sees QMessageBox::Save.
    box.button(QMessageBox::Save)->setText(QStringLiteral("Save\u2026"));  // a file dialog follows
    // Enter answers Save, while Escape or closing the window answers Cancel.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
}

DiscardAnswer QtQuestions::answerOf(const QMessageBox& box) {
    // standardButton gives NoButton when no standard button was clicked, and the default case
    // turns that into Cancel.
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Save:
            return DiscardAnswer::Save;
        case QMessageBox::Discard:
            return DiscardAnswer::Discard;
        default:
            return DiscardAnswer::Cancel;
    }
}

DiscardAnswer QtQuestions::askDiscard(const std::string& text, const std::string& caption) {
    QMessageBox box(QApplication::activeModalWidget());
    configure(box, text, caption);
    box.exec();
    return answerOf(box);
}

int QtModalRunner::run(QDialog& dialog) {
    return dialog.exec();
}

std::optional<TableSiteChoice> QtTableSiteChooser::choose(const TableReadResult& table,
                                                          const std::string& fileName,
                                                          const TableRereader& reread) {
    TableSiteDialog dialog(table, fileName, reread, QApplication::activeModalWidget());
    // Run through runner_ instead of calling exec here, so the owner of the runner decides how the
    // dialog is shown. The choice is read while the dialog still exists, and only after it was
    // accepted.
    if (runner_.run(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choice();
}

}  // namespace kelpwise
