#pragma once

#include <QDialog>
#include <QString>
#include <QTest>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/file_dialogs.h"
#include "gui/ui_ports.h"

namespace kelpwise::testing {

// File dialogs that answer from a queue and remember what each was asked to show.
class ScriptedFileDialogs final : public FileDialogs {
public:
    std::optional<std::string> choose(const FileDialogRequest& request) override {
        requests.push_back(request);
        if (answers.empty()) {
            QTest::qFail("a file dialog opened that the test did not expect", __FILE__, __LINE__);
            return std::nullopt;
        }
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<std::string>> answers;  // nothing: the user cancels
    std::vector<FileDialogRequest> requests;
};

// Runs each nested dialog through the next script, which acts on it and ends it; the result
// is the dialog's result code.
class ScriptedModalRunner final : public ModalRunner {
public:
    using Script = std::function<void(QDialog&)>;

    int run(QDialog& dialog) override {
        opened.push_back(dialog.objectName());
        if (scripts.empty()) {
            QTest::qFail("a dialog opened that the test did not expect", __FILE__, __LINE__);
            return QDialog::Rejected;
        }
        Script script = std::move(scripts.front());
        scripts.pop_front();
        dialog.setResult(-1);
        dialog.show();
        script(dialog);
        const int result = dialog.result();
        if (dialog.isVisible()) {
            dialog.reject();  // a script that forgot to end its dialog
            QTest::qFail("a scripted dialog was left open", __FILE__, __LINE__);
        }
        return result;
    }

    std::deque<Script> scripts;
    std::vector<QString> opened;  // object names, that is dialog numbers
};

}  // namespace kelpwise::testing
