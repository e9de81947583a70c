#pragma once

#include <QDialog>
#include <QString>
#include <QTest>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/file_dialogs.h"
#include "common/questions.h"
#include "gui/dialog_ports.h"
#include "mac/table_site_choice.h"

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

// Answers which site of a sample table to import from a queue, and remembers what each
// question showed (the table itself is gone once the import is done).
class ScriptedTableSiteChooser final : public TableSiteChooser {
public:
    struct Question {
        std::string fileName;
        std::vector<std::string> siteNames;
        std::vector<std::size_t> sampleCounts;
        bool dayMonthAmbiguous = false;
    };

    std::optional<TableSiteChoice> choose(const TableReadResult& table, const std::string& fileName,
                                          const TableRereader& /*reread*/) override {
        Question question{fileName, {}, {}, table.dayMonthAmbiguous};
        for (const TableSite& site : table.sites) {
            question.siteNames.push_back(site.name);
            question.sampleCounts.push_back(site.samples.size());
        }
        questions.push_back(std::move(question));
        if (answers.empty()) {
            QTest::qFail("a site was asked for that the test did not expect", __FILE__, __LINE__);
            return std::nullopt;
        }
        std::optional<TableSiteChoice> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<TableSiteChoice>> answers;  // nothing: the user cancels
    std::vector<Question> questions;
};

// Answers each question before unsaved work is dropped from a queue, and remembers its text.
class ScriptedQuestions final : public Questions {
public:
    DiscardAnswer askDiscard(const std::string& text, const std::string& caption) override {
        asked.push_back(caption + ": " + text);
        if (answers.empty()) {
            QTest::qFail("a question was asked that the test did not expect", __FILE__, __LINE__);
            return DiscardAnswer::Cancel;
        }
        const DiscardAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<DiscardAnswer> answers;
    std::vector<std::string> asked;
};

}  // namespace kelpwise::testing
