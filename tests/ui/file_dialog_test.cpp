/*
 * Runs the commands that ask for a file and checks the title and filter of the request each one
 * makes, for freshwater and for marine. A table of rows feeds one test function, which hands its
 * row to a helper that walks from the menu to the command and answers with Cancel. The requests
 * are recorded by the test bench, so these rows need no real file dialog. A separate test builds
 * the Qt dialog itself and checks that a request's title and save mode reach it and that it
 * appears centred on the window that asked.
 */
#include <QApplication>
#include <QFileDialog>
#include <QLocale>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "bench_test.h"
#include "gui/qt_dialog_ports.h"

namespace kelpwise {

using namespace testing;

// Every command that asks for a file says in the dialog's title what it does.
class FileDialogTest : public BenchTest {
    Q_OBJECT

private:
    // How a test reaches a command: the menu command, and when that opens a dialog, the
    // page (of a checklist sheet, else -1) and the button that asks for the file there (0:
    // the menu command asked before its dialog opened).
    struct Route {
        int menuCommand;
        bool opensDialog;
        int page;
        int button;
    };

    // The Cancel answer is queued before anything is clicked, because some commands ask before
    // their dialog exists. With opensDialog the command goes through throughMenu, which gets the
    // script and Escape as the closing step; otherwise a menu dialog is built here and clicked
    // directly.
    void press(Environment environment, const Route& route) {
        bench_.files.answers = {std::nullopt};  // Cancel: the request is all a test needs
        if (!route.opensDialog) {
            EnvironmentMenuDialog menu(bench_.app->assessment(environment), bench_.ports);
            click(menu, route.menuCommand);
            return;
        }
        bench_.throughMenu(
            environment, route.menuCommand,
            [&route](QDialog& dialog) {
                if (route.button == 0) {
                    return;
                }
                if (route.page >= 0) {
                    goToPage(dialog, route.page);
                }
                // A button on a checklist page is looked up on the page shown, other buttons on
                // the dialog itself. The route {1017, true, 5, 1111} turns to page 5 and clicks
                // 1111 there; {1077, true, -1, 1108} clicks 1108 without turning a page.
                click(route.page >= 0 ? on(dialog) : dialog, route.button);
            },
            UiTestBench::pressEscape);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void eachCommandAsksWithItsTitle_data() {
        QTest::addColumn<int>("environment");
        QTest::addColumn<int>("menuCommand");
        QTest::addColumn<bool>("opensDialog");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        const struct {
            const char* name;
            Route route;
            const char* title;
            const char* freshwaterFilter;
            const char* marineFilter;
        } commands[] = {
            {"Import data",
             {1077, true, -1, 1108},
             "Import MAC Data",
             "Freshwater MAC data (*.csv *.txt *.tsv)|*.csv;*.txt;*.tsv|All files (*)|*||",
             "Marine MAC data (*.csv *.txt *.tsv)|*.csv;*.txt;*.tsv|All files (*)|*||"},
            {"Save MAC Report",
             {1077, true, -1, 1109},
             "Save MAC Report",
             "Freshwater MAC file (*.csv)|*.csv||",
             "Marine MAC file (*.csv)|*.csv||"},
            {"Import Previous SIC Assessment",
             {1078, true, -1, 0},
             "Import Previous SIC Assessment",
             "Freshwater SIC File (*.fsf)|*.fsf||",
             "Marine SIC file (*.sic)|*.sic||"},
            {"Save SIC Assessment",
             {1017, true, 5, 1111},
             "Save SIC Assessment",
             "Freshwater SIC File (*.fsf)|*.fsf||",
             "Marine SIC file (*.sic)|*.sic||"},
            {"Import Previous SFRG Assessment",
             {1110, false, -1, 0},
             "Import Previous SFRG Assessment",
             "FreshWater SFRG file (*.fws)|*.fws||",
             "Marine SFRG file (*.all)|*.all||"},
            {"Save SFRG Assessment",
             {1018, true, -1, 1011},
             "Save SFRG Assessment",
             "FreshWater SFRG file (*.fws)|*.fws||",
             "Marine SFRG file (*.all)|*.all||"},
        };
        // Six commands in two environments give twelve rows. The values must be streamed in the
        // order the columns were added, and the environment travels as an int, to be cast back in
        // the test.
        for (const auto& command : commands) {
            for (Environment env : {Environment::Freshwater, Environment::Marine}) {
                const bool fresh = env == Environment::Freshwater;
                QTest::addRow("%s, %s", fresh ? "freshwater" : "marine", command.name)
                    << static_cast<int>(env) << command.route.menuCommand
                    << command.route.opensDialog << command.route.page << command.route.button
                    << QString::fromLatin1(command.title)
                    << QString::fromLatin1(fresh ? command.freshwaterFilter : command.marineFilter);
            }
        }
    }

    void eachCommandAsksWithItsTitle() {
        QFETCH(int, environment);
        QFETCH(int, menuCommand);
        QFETCH(bool, opensDialog);
        QFETCH(int, page);
        QFETCH(int, button);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        press(static_cast<Environment>(environment), {menuCommand, opensDialog, page, button});
        // Exactly one request: a command that asks twice fails as surely as one that never asks.
        // QCOMPARE returns on failure, so index 0 below is not reached with an empty list.
        QCOMPARE(bench_.files.requests.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(bench_.files.requests[0].title), title);
        QCOMPARE(QString::fromStdString(bench_.files.requests[0].filter), filter);
    }

    void theQtFileDialogShowsTheTitleCentredOnTheDialogThatAsks() {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        QDialog opener;
        opener.setModal(true);
        opener.show();
        QCOMPARE(QApplication::activeModalWidget(), &opener);

        // Declared after the opener so that it is destroyed first. The opener is its parent, and a
        // Qt parent deletes its children, so the other order would delete the dialog twice.
        const std::unique_ptr<QFileDialog> dialog = QtFileDialogs::create(
            {FileDialogRequest::Kind::Save, "Marine SFRG file (*.all)|*.all||", "road.all", "all",
             "Save SFRG Assessment"});
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save SFRG Assessment"));
        QCOMPARE(dialog->parentWidget(), &opener);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);  // still set up from the request
        // The opener a little larger than the file dialog, in the screen's top left corner:
        // centred on the screen and centred on the opener are far apart.
        opener.setGeometry(
            QRect(area.topLeft() + QPoint(20, 20), dialog->sizeHint() + QSize(60, 60)));
        // Makes sure the geometry can tell the two placings apart: on a screen too small for that,
        // the test fails here instead of passing by chance.
        QVERIFY(opener.frameGeometry().center().x() < area.center().x() - 20);
        // The opener was moved after the file dialog was created, so a position fixed at creation
        // would be wrong by now.
        dialog->show();
        const QPoint offset = dialog->frameGeometry().center() - opener.frameGeometry().center();
        QVERIFY2(std::abs(offset.x()) <= 2 && std::abs(offset.y()) <= 2,
                 qPrintable(QStringLiteral("file dialog off its opener's centre by %1, %2")
                                .arg(offset.x())
                                .arg(offset.y())));
        dialog->close();
        opener.close();
    }
};

}  // namespace kelpwise

QTEST_MAIN(kelpwise::FileDialogTest)
#include "file_dialog_test.moc"
