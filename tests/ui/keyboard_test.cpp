/*
 * Opens the program's dialogs one at a time, puts the focus on a push button, sends it a key and
 * compares what happened with what the row expects. checkCommand is the common path: it empties
 * the records of the scripted runner and file dialogs, queues an answer for each dialog it
 * expects, builds a dialog through the caller's factory, presses the key and compares. Each call
 * gets a fresh dialog, but the calls in a test share one SiteAssessment, so what one command
 * leaves there is what the next one sees. The last test sends the key to a list instead of a
 * button and expects OK to be pressed.
 */
#include <QApplication>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <variant>

#include "bench_test.h"
#include "gui/checklist/freshwater_checklist_sheet.h"
#include "gui/checklist/marine_checklist_sheet.h"
#include "gui/environment_menu_dialog.h"
#include "gui/mac_dialog.h"
#include "gui/sfrg_dialog.h"
#include "gui/welcome_dialog.h"

namespace kelpwise {

using namespace testing;

namespace {

// A key as the keyboard sends it: Enter is the keypad's.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// A name other than "space" and "return" falls through to the keypad's Enter, so a further key
// needs a branch of its own here before a row may name it.
Key keyNamed(const QString& name) {
    if (name == QStringLiteral("space")) {
        return {Qt::Key_Space, Qt::NoModifier};
    }
    if (name == QStringLiteral("return")) {
        return {Qt::Key_Return, Qt::NoModifier};
    }
    return {Qt::Key_Enter, Qt::KeypadModifier};
}

// The dialog active with the focus on `widget`, as after a Tab or a click on it.
void focusOn(QWidget& widget) {
    // A widget has the focus only while its window is active, so the window is activated first and
    // the events that report the activation are let through before the check.
    QWidget* window = widget.window();
    window->activateWindow();
    QApplication::processEvents();
    // A failed QVERIFY leaves only this helper; the caller runs on, with the test already marked
    // as failed.
    QVERIFY(window->isActiveWindow());
    widget.setFocus(Qt::TabFocusReason);
    QVERIFY(widget.hasFocus());
}

// Presses `key` where the focus is, on `number` of `dialog`.
void pressOn(QWidget& dialog, int number, const Key& key) {
    auto* button = control<QPushButton>(dialog, number);
    QVERIFY2(button != nullptr, qPrintable(QStringLiteral("no button %1").arg(number)));
    focusOn(*button);
    // The key goes to whichever widget holds the focus, not to `button` by name, so the press
    // takes the path a real keyboard's would.
    QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
}

// OK has the number 1 in the dialogs opened here, so one lookup serves them all.
QPushButton* okOf(QWidget& dialog) {
    return control<QPushButton>(dialog, 1);
}

// Rows for a test that does not depend on the environment; each row is named after its key.
void addKeyRows() {
    QTest::addColumn<QString>("key");
    for (const char* key : {"space", "return", "enter"}) {
        QTest::newRow(key) << QString::fromLatin1(key);
    }
}

// One row for each pair of environment and key: six with the default keys, four when two keys are
// given. The environment travels through the table as an int, and each test casts it back.
void addEnvironmentKeyRows(std::initializer_list<const char*> keys = {"space", "return", "enter"}) {
    QTest::addColumn<int>("environment");
    QTest::addColumn<QString>("key");
    for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
        for (const char* key : keys) {
            QTest::addRow("%s, %s",
                          environment == Environment::Freshwater ? "freshwater" : "marine", key)
                << static_cast<int>(environment) << QString::fromLatin1(key);
        }
    }
}

// The result of a dialog that has not ended yet.
constexpr int kOpen = -1;

}  // namespace

// Space, Return and Enter on a focused push button press that button; Return and Enter
// elsewhere press OK.
class KeyboardTest : public BenchTest {
    Q_OBJECT

private:
    // Both references are bound once, when the test object is built, so the bench has to keep the
    // same two objects from one test to the next.
    ScriptedFileDialogs& files_ = bench_.files;
    ScriptedModalRunner& runner_ = bench_.runner;

    SiteAssessment& site(Environment environment) { return bench_.app->assessment(environment); }

    // The environment's checklist sheet, opened at its SIC Assessment page.
    std::unique_ptr<QDialog> sicSheet(SiteAssessment& assessment) {
        if (assessment.environment() == Environment::Freshwater) {
            return std::make_unique<FreshwaterChecklistSheet>(assessment.freshwaterChecklist(),
                                                              bench_.ports, true);
        }
        return std::make_unique<MarineChecklistSheet>(assessment.marineChecklist(), bench_.ports,
                                                      true);
    }

    // Each nested dialog the test lets open is closed at once.
    void expectNestedDialogs(int count) {
        // The scripts are added to those already waiting. One that no dialog uses stays in the
        // queue, which checkCommand checks for at its end.
        for (int i = 0; i < count; ++i) {
            runner_.scripts.push_back([](QDialog& dialog) { dialog.reject(); });
        }
    }

    // `command` of a dialog that `open` builds and shows, pressed by `key`: the nested dialogs
    // and file dialogs it opens, and whether its own dialog ended. Gives the dialog back.
    std::unique_ptr<QDialog> checkCommand(const std::function<std::unique_ptr<QDialog>()>& open,
                                          int command, const Key& key,
                                          const std::vector<QString>& opened,
                                          const std::vector<FileDialogRequest>& requests,
                                          int result) {
        // The records are emptied and the answers queued before open() runs, so dialogs opened
        // while the factory works count too. `calculated` in the SFRG test relies on this, as it
        // clicks a button before the key is pressed.
        runner_.opened.clear();
        files_.requests.clear();
        files_.answers.assign(requests.size(), std::nullopt);  // each cancelled
        expectNestedDialogs(static_cast<int>(opened.size()));
        std::unique_ptr<QDialog> dialog = open();
        // A new QDialog has the result 0, the same as Rejected, so -1 is set to tell a dialog
        // still open from one that was rejected. show() leaves the mark alone, where exec() would
        // reset it.
        dialog->setResult(kOpen);
        dialog->show();
        // On failure QVERIFY and QCOMPARE run a bare `return`, which a function that returns a
        // pointer cannot hold. The lambda gives them a void function to leave, and the dialog is
        // handed back even then, so callers can dereference the result.
        [&] {
            // OK is the default button before the focus moves, so if Return presses `command`
            // instead, it is the focus that made the difference.
            QVERIFY(okOf(*dialog)->isDefault());
            pressOn(*dialog, command, key);
            QCOMPARE(runner_.opened, opened);
            QCOMPARE(files_.requests, requests);
            QCOMPARE(dialog->result(), result);
            // The result and the visibility must agree: kOpen goes with a dialog still shown,
            // Accepted with one that has closed.
            QCOMPARE(dialog->isVisible(), result == kOpen);
            // A script left over would answer some later dialog in the same test and hide a
            // mistake there.
            QVERIFY(runner_.scripts.empty());
        }();
        return dialog;
    }

private slots:
    // The default locale is fixed so that texts formatted through QLocale do not vary with the
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void theWelcomeDialogsButtons_data() { addKeyRows(); }
    void theWelcomeDialogsButtons() {
        QFETCH(QString, key);
        const auto welcome = [this] {
            return std::make_unique<WelcomeDialog>(*bench_.app, bench_.ports);
        };
        // The runner records a nested dialog by its name, here a number written as text.
        checkCommand(welcome, 1074, keyNamed(key), {QStringLiteral("139")}, {}, kOpen);
        checkCommand(welcome, 1075, keyNamed(key), {QStringLiteral("137")}, {}, kOpen);
        checkCommand(welcome, 1, keyNamed(key), {}, {}, QDialog::Accepted);

        // The small About button beside OK, a tool button, does the same.
        expectNestedDialogs(1);
        // checkCommand finds its button by number and as a QPushButton, so for this tool button
        // its steps are done by hand.
        const std::unique_ptr<QDialog> dialog = welcome();
        dialog->setResult(kOpen);
        dialog->show();
        auto* about = dialog->findChild<QToolButton*>();
        QVERIFY(about != nullptr);
        focusOn(*about);
        QTest::keyClick(about, keyNamed(key).key, keyNamed(key).modifiers);
        // Nothing cleared `opened` since the last checkCommand, but that call expected no nested
        // dialog and checked that the list was empty, so "100" can only come from this press.
        QCOMPARE(runner_.opened, std::vector<QString>{QStringLiteral("100")});
        QCOMPARE(dialog->result(), kOpen);
        QVERIFY(dialog->isVisible());
    }

    void theMenusButtons_data() { addEnvironmentKeyRows(); }
    void theMenusButtons() {
        QFETCH(int, environment);
        QFETCH(QString, key);
        SiteAssessment& assessment = site(static_cast<Environment>(environment));
        const bool fresh = assessment.environment() == Environment::Freshwater;
        const auto menu = [this, &assessment] {
            return std::make_unique<EnvironmentMenuDialog>(assessment, bench_.ports);
        };
        const Key pressed = keyNamed(key);
        // The checklist sheets carry no number, but a name of their own environment.
        const QString sheet =
            fresh ? QStringLiteral("freshwaterSheet") : QStringLiteral("marineSheet");
        checkCommand(menu, 1077, pressed, {fresh ? QStringLiteral("140") : QStringLiteral("130")},
                     {}, kOpen);
        // The file dialog is cancelled, yet the sheet still opens after it. With 1110 below, a
        // cancelled file dialog is followed by no nested dialog.
        checkCommand(
            menu, 1078, pressed, {sheet},
            {{FileDialogRequest::Kind::Open,
              fresh ? "Freshwater SIC File (*.fsf)|*.fsf||" : "Marine SIC file (*.sic)|*.sic||",
              fresh ? "*.fsf" : "*.sic", "", "Import Previous SIC Assessment"}},
            kOpen);
        checkCommand(menu, 1017, pressed, {sheet}, {}, kOpen);
        checkCommand(
            menu, 1110, pressed, {},
            {{FileDialogRequest::Kind::Open,
              fresh ? "FreshWater SFRG file (*.fws)|*.fws||" : "Marine SFRG file (*.all)|*.all||",
              fresh ? "*.fws" : "*.all", "", "Import Previous SFRG Assessment"}},
            kOpen);
        checkCommand(menu, 1018, pressed, {fresh ? QStringLiteral("141") : QStringLiteral("136")},
                     {}, kOpen);
        checkCommand(menu, 1, pressed, {}, {}, QDialog::Accepted);
    }

    void theMacDialogsButtons_data() { addEnvironmentKeyRows(); }
    void theMacDialogsButtons() {
        QFETCH(int, environment);
        QFETCH(QString, key);
        SiteAssessment& assessment = site(static_cast<Environment>(environment));
        const bool fresh = assessment.environment() == Environment::Freshwater;
        const auto mac = [this, &assessment]() -> std::unique_ptr<QDialog> {
            return std::make_unique<MacDialog>(assessment, bench_.ports, assessment.mac.siteName);
        };
        const Key pressed = keyNamed(key);
        checkCommand(
            mac, 1108, pressed, {},
            {{FileDialogRequest::Kind::Open,
              fresh ? "Freshwater MAC data (*.csv *.txt *.tsv)|*.csv;*.txt;*.tsv|All files (*)|*||"
                    : "Marine MAC data (*.csv *.txt *.tsv)|*.csv;*.txt;*.tsv|All files (*)|*||",
              "*.csv", "", "Import MAC Data"}},
            kOpen);
        // The dialog handed back is a temporary that lives to the end of the comparison, long
        // enough for its text to be read. The import before it was cancelled, so there is no grade
        // to show.
        QCOMPARE(text(*checkCommand(mac, 1014, pressed, {}, {}, kOpen), 1175),
                 QStringLiteral("No Grade"));  // Calculate MAC showed it
        // The name the dialog should offer is read from the assessment when this call is made,
        // after the calculation above has run.
        checkCommand(
            mac, 1109, pressed, {},
            {{FileDialogRequest::Kind::Save,
              fresh ? "Freshwater MAC file (*.csv)|*.csv||" : "Marine MAC file (*.csv)|*.csv||",
              assessment.mac.reportFileName, "csv", "Save MAC Report"}},
            kOpen);
        checkCommand(mac, 1, pressed, {}, {}, QDialog::Accepted);
    }

    void theSfrgDialogsButtons_data() { addEnvironmentKeyRows(); }
    void theSfrgDialogsButtons() {
        QFETCH(int, environment);
        QFETCH(QString, key);
        SiteAssessment& assessment = site(static_cast<Environment>(environment));
        const bool fresh = assessment.environment() == Environment::Freshwater;
        // A follow-up: a MAC grade of D with no impact (freshwater), A with a Very High
        // impact (marine).
        if (fresh) {
            // The grade is written straight into the assessment, before the first SfrgDialog is
            // built on it, so the test needs no samples.
            assessment.mac.grade = MacGrade::D;
            assessment.freshwaterChecklist().impacts.refreshSicResults();
        } else {
            assessment.mac.grade = MacGrade::A;
            assessment.marineChecklist().impacts.setPresent(16, true);
            assessment.marineChecklist().impacts.setCausesEffect(16, true);
            assessment.marineChecklist().impacts.refreshSicResults();
        }
        // The checklist is a variant, and visit makes the same call on whichever record it holds.
        // A false result ends the test before a dialog opens.
        QVERIFY(std::visit([](auto& record) { return record.impacts.selectPrimaryImpact(0); },
                           assessment.checklist));
        const auto sfrg = [this, &assessment]() -> std::unique_ptr<QDialog> {
            return std::make_unique<SfrgDialog>(assessment, bench_.ports);
        };
        const Key pressed = keyNamed(key);
        QCOMPARE(text(*checkCommand(sfrg, 1013, pressed, {}, {}, kOpen), 1170),
                 QStringLiteral("Followup"));  // Calculate SFRG showed it

        // 1173 acts on a calculated result, and each checkCommand starts from a new dialog, so
        // this factory clicks 1013 before it hands the dialog over.
        const auto calculated = [&sfrg] {
            std::unique_ptr<QDialog> dialog = sfrg();
            click(*dialog, 1013);
            return dialog;
        };
        // The dialog is kept in a variable because two checks read it afterwards.
        const std::unique_ptr<QDialog> settled =
            checkCommand(calculated, 1173, pressed, {}, {}, kOpen);
        QVERIFY(text(*settled, 1170) != QStringLiteral("Followup"));  // the follow-up settled
        QVERIFY(!enabled(*settled, 1173));

        checkCommand(
            sfrg, 1011, pressed, {},
            {{FileDialogRequest::Kind::Save,
              fresh ? "FreshWater SFRG file (*.fws)|*.fws||" : "Marine SFRG file (*.all)|*.all||",
              assessment.saveFileName, fresh ? "fws" : "all", "Save SFRG Assessment"}},
            kOpen);
        checkCommand(sfrg, 1, pressed, {}, {}, QDialog::Accepted);
    }

    void theSheetsButtons_data() { addEnvironmentKeyRows(); }
    void theSheetsButtons() {
        QFETCH(int, environment);
        QFETCH(QString, key);
        SiteAssessment& assessment = site(static_cast<Environment>(environment));
        const bool fresh = assessment.environment() == Environment::Freshwater;
        const auto sheet = [this, &assessment] { return sicSheet(assessment); };
        const Key pressed = keyNamed(key);
        // The test has set nothing in the checklist, and the calculation then gives "Very Low".
        // on() gives the page in view, where 1160 is looked up.
        QCOMPARE(text(on(*checkCommand(sheet, 1159, pressed, {}, {}, kOpen)), 1160),
                 QStringLiteral("Very Low"));  // Calculate SIC ran
        // Both record types have this member, so one generic lambda serves either. It returns a
        // copy, which later changes to the record do not touch.
        const std::string saveName =
            std::visit([](auto& record) { return record.sicOutputFileName; }, assessment.checklist);
        checkCommand(
            sheet, 1111, pressed, {},
            {{FileDialogRequest::Kind::Save,
              fresh ? "Freshwater SIC File (*.fsf)|*.fsf||" : "Marine SIC file (*.sic)|*.sic||",
              saveName, fresh ? "fsf" : "sic", "Save SIC Assessment"}},
            kOpen);
        checkCommand(sheet, 1, pressed, {}, {}, QDialog::Accepted);
    }

    // Once the focus has left a push button, Return and Enter press OK again.
    void elsewhereReturnAndEnterPressOk_data() { addEnvironmentKeyRows({"return", "enter"}); }
    // Space has no row here because a list uses that key itself, to select its current item.
    void elsewhereReturnAndEnterPressOk() {
        QFETCH(int, environment);
        QFETCH(QString, key);
        SiteAssessment& assessment = site(static_cast<Environment>(environment));
        const std::unique_ptr<QDialog> sheet = sicSheet(assessment);
        sheet->setResult(kOpen);
        sheet->show();
        focusOn(*control<QPushButton>(on(*sheet), 1159));
        // A button that is auto-default becomes the dialog's default on taking the focus and gives
        // that back on losing it, which the checks after the list takes the focus confirm.
        QVERIFY(control<QPushButton>(on(*sheet), 1159)->isDefault());  // for as long as focused
        auto* list = control<QListWidget>(on(*sheet), 1073);
        focusOn(*list);
        QVERIFY(okOf(*sheet)->isDefault());
        QVERIFY(!control<QPushButton>(on(*sheet), 1159)->isDefault());
        const Key pressed = keyNamed(key);
        QTest::keyClick(list, pressed.key, pressed.modifiers);
        // QCOMPARE wants both sides of one type: result() is an int and Accepted an enumerator,
        // hence the braces.
        QCOMPARE(sheet->result(), int{QDialog::Accepted});
        // An accepted dialog is hidden, not destroyed, so its page can still be read. Had 1159
        // been pressed, this text would be "Very Low", as in the test before.
        QCOMPARE(text(on(*sheet), 1160), QString{});  // Calculate SIC did not run
    }
};

}  // namespace kelpwise

// Widgets need a QApplication, which QTEST_MAIN creates before it runs the slots. The moc file is
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(kelpwise::KeyboardTest)
#include "keyboard_test.moc"
