#pragma once

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "assessment/assessment_app.h"
#include "common/recording_messages.h"
#include "gui/checklist/checklist_sheet.h"
#include "gui/environment_menu_dialog.h"
#include "scripted_ports.h"
#include "sheet_test_support.h"

namespace kelpwise::testing {

// What every dialog test stands on: scripted ports, a new AssessmentApp, and a fresh folder
// made the current one. A test class calls setUp() from init() and tearDown() from cleanup().
class UiTestBench {
public:
    void setUp() {
        previousFolder_ = QDir::currentPath();
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        QDir::setCurrent(folder_->path());
        messages.entries.clear();
        files.answers.clear();
        files.requests.clear();
        runner.scripts.clear();
        runner.opened.clear();
        sites.answers.clear();
        sites.questions.clear();
        questions.answers.clear();
        questions.asked.clear();
        app = std::make_unique<AssessmentApp>();
    }

    void tearDown() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->close();
        }
        QDir::setCurrent(previousFolder_);
        folder_.reset();
    }

    // Presses `command` on a new menu of `environment`; `script` acts on the dialog it opens,
    // and `end` closes it when the script left it open.
    void throughMenu(Environment environment, int command,
                     const std::function<void(QDialog&)>& script,
                     const std::function<void(QDialog&)>& end) {
        EnvironmentMenuDialog menu(app->assessment(environment), ports);
        runner.scripts.push_back([&script, &end](QDialog& dialog) {
            script(dialog);
            if (dialog.isVisible()) {
                end(dialog);
            }
        });
        click(menu, command);
        QVERIFY(runner.scripts.empty());
    }

    static void pressOk(QDialog& dialog) { click(dialog, 1); }
    static void pressEscape(QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }
    // Escape, answering Discard when a checklist sheet asks about its changes: what Escape
    // drops, as the user who drops them sees it.
    void escapeDiscarding(QDialog& dialog) {
        auto* sheet = qobject_cast<ChecklistSheet*>(&dialog);
        const bool asks = sheet != nullptr && sheet->hasUnsavedChanges();
        if (asks) {
            questions.answers.push_back(DiscardAnswer::Discard);
        }
        pressEscape(dialog);
        QVERIFY(questions.answers.empty());
    }

    RecordingMessages messages;
    ScriptedFileDialogs files;
    ScriptedModalRunner runner;
    ScriptedTableSiteChooser sites;
    ScriptedQuestions questions;
    UiPorts ports{messages, files, runner, sites, questions};
    std::unique_ptr<AssessmentApp> app;

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString previousFolder_;
};

}  // namespace kelpwise::testing
