#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/dialog_ports.h"
#include "mac/table_site_choice.h"

class QFileDialog;
class QMessageBox;

namespace kelpwise {

// A QMessageBox with one OK button, no owner, the icon of its kind, and the text as plain
// text (a data line can hold markup).
class QtMessages final : public Messages {
public:
    static void configure(QMessageBox& box, const std::string& text, const std::string& caption,
                          MessageKind kind);

private:
    void present(const std::string& text, const std::string& caption, MessageKind kind) override;
};

// Qt's own file dialogs, in the current folder; a chosen file's folder becomes the current
// one, also for the next run.
class QtFileDialogs final : public FileDialogs {
public:
    std::optional<std::string> choose(const FileDialogRequest& request) override;
    std::vector<std::string> chooseSeveral(const FileDialogRequest& request) override;
    // How a dialog is set up for a request: its title, mode, filter, name and folder.
    static void configure(QFileDialog& dialog, const FileDialogRequest& request);
    // The dialog for a request, owned by the modal dialog that asks, so that it opens centred
    // on that dialog rather than on the screen.
    static std::unique_ptr<QFileDialog> create(const FileDialogRequest& request);
};

// A question box with Save..., Discard and Cancel (the default, as Escape answers).
class QtQuestions final : public Questions {
public:
    DiscardAnswer askDiscard(const std::string& text, const std::string& caption) override;
    // How the box is set up, and what the button it was closed with answers.
    static void configure(QMessageBox& box, const std::string& text, const std::string& caption);
    static DiscardAnswer answerOf(const QMessageBox& box);
};

class QtModalRunner final : public ModalRunner {
public:
    int run(QDialog& dialog) override;
};

// The site picker (gui/table_site_dialog.h), run through `runner` over the dialog that asks.
class QtTableSiteChooser final : public TableSiteChooser {
public:
    explicit QtTableSiteChooser(ModalRunner& runner) : runner_(runner) {}
    std::optional<TableSiteChoice> choose(const TableReadResult& table, const std::string& fileName,
                                          const TableRereader& reread) override;

private:
    ModalRunner& runner_;
};

}  // namespace kelpwise
