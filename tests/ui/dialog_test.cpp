/*
 * Drives the program's dialogs as a user would, without a person at the screen: tests press
 * buttons and read labels by their numbers, and compare what shows with the assessment data behind
 * it. A test first queues the answers for file and site questions and the scripts for modal
 * dialogs, then makes the click that uses them up in order. That order matters, because a modal
 * dialog runs its script inside the click that opens it. What the dialogs asked for, opened and
 * reported is recorded by the bench and checked afterwards. The later tests set up the Qt file
 * dialogs and message boxes directly, and the last one saves pictures of the dialogs.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

#include "assessment/assessment_app.h"
#include "assessment/combined_file.h"
#include "bench_test.h"
#include "common/recording_messages.h"
#include "common/text_file.h"
#include "gui/about_dialog.h"
#include "gui/environment_menu_dialog.h"
#include "gui/mac_dialog.h"
#include "gui/qt_dialog_ports.h"
#include "gui/qt_text.h"
#include "gui/welcome_dialog.h"
#include "mac/mac_history.h"
#include "mac/mac_report.h"
#include "mac/table_site_choice.h"

namespace kelpwise {
namespace {

// Finds a label by its object name, which is the control's number in decimal. A missing label
// gives a text such as "<no control 1175>", so the caller's comparison fails with the number in
// its output and no null pointer is followed.
QString text(QWidget& dialog, int number) {
    auto* label = dialog.findChild<QLabel*>(QString::number(number));
    return label != nullptr ? label->text() : QStringLiteral("<no control %1>").arg(number);
}

// Presses a button found by its number. QPushButton::click() does nothing on a disabled button, so
// the enabled check turns a press without effect into a failure. A failed check returns from this
// function only; the calling script goes on with its next line.
void click(QWidget& dialog, int number) {
    auto* button = dialog.findChild<QPushButton*>(QString::number(number));
    QVERIFY2(button != nullptr, qPrintable(QStringLiteral("no button %1").arg(number)));
    QVERIFY2(button->isEnabled(), qPrintable(QStringLiteral("button %1 disabled").arg(number)));
    button->click();
}

// The "<missing>" stands in for a file that cannot be read, so a comparison with the expected text
// fails and shows why. The name is relative, as are the names given to the dialogs.
std::string fileText(const char* name) {
    return readWholeFile(name).value_or("<missing>");
}

// What label 1176 must read after a calculation on sunnyside.csv.
const char* const kComplete = "Complete Data Set (5 years with at least 100 samples)";

}  // namespace

// Each private slot is a test, apart from initTestCase and the _data function. Most work happens
// in lambdas, and a failing QCOMPARE or QVERIFY leaves only the lambda it stands in: the test
// function around it still runs its own checks, which may then fail as a consequence.
class DialogTest : public testing::BenchTest {
    Q_OBJECT

public:
    // These two short names are the ones the tests hand out as file answers. They are copied anew
    // for each test, so a test may write beside them or over them without touching the next.
    DialogTest()
        : BenchTest({{"sunnyside-beach-18W.csv", "sunnyside.csv"},
                     {"marie-curtis-east-31W.csv", "marie.csv"}}) {}

private:
    // Short names for parts of the bench. The bench is a member of the base class, so it exists
    // before these references are bound and outlives them.
    RecordingMessages& messages_ = bench_.messages;
    testing::ScriptedFileDialogs& files_ = bench_.files;
    testing::ScriptedModalRunner& runner_ = bench_.runner;
    UiPorts& ports_ = bench_.ports;

    // The application is held by pointer in the bench, so it is looked up at each call and not
    // bound once like the references above. A reference taken from site() is good only within one
    // test.
    AssessmentApp& app() { return *bench_.app; }
    SiteAssessment& site(Environment environment) { return app().assessment(environment); }

    // The MAC dialog as the menu opens it, with `script` acting on it; OK ends it.
    void throughMacDialog(Environment environment, const std::function<void(MacDialog&)>& script) {
        // Button 1077 of the menu opens the MAC dialog. The static_cast is unchecked, so this
        // number must go on opening a MacDialog, or the scripts would work on the wrong type.
        bench_.throughMenu(
            environment, 1077,
            [&script](QDialog& dialog) { script(static_cast<MacDialog&>(dialog)); },
            testing::UiTestBench::pressOk);
    }

private slots:
    // Runs once, before the first test. The C locale keeps number texts such as "1000.0" the same
    // on each machine, and the folder must exist before dialogsAreDrawnForTheEye saves into it,
    // since QPixmap::save creates no folders.
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QDir().mkpath(QStringLiteral(KELPWISE_SCREENSHOTS));
    }

    // One row for each environment. The enum travels as an int, which Qt Test can store without a
    // metatype of its own, and the test casts it back. The filters are written as
    // description|patterns pairs closed by "||", the form in which the request carries them before
    // qtFilter translates it.
    void theRoadOfAMacAssessment_data() {
        QTest::addColumn<int>("environment");
        QTest::addColumn<int>("welcomeButton");
        QTest::addColumn<QString>("dialogNumber");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("importFilter");
        QTest::addColumn<QString>("saveFilter");
        QTest::addColumn<QString>("grade");
        QTest::newRow("freshwater")
            << static_cast<int>(Environment::Freshwater) << 1074 << QStringLiteral("140")
            << QStringLiteral("Freshwater MAC Assessment")
            << QStringLiteral(
                   "Freshwater MAC data (*.csv *.txt *.tsv)|*.csv;*.txt;*.tsv|All files (*)|*||")
            << QStringLiteral("Freshwater MAC file (*.csv)|*.csv||") << QStringLiteral("D");
        QTest::newRow("marine")
            << static_cast<int>(Environment::Marine) << 1075 << QStringLiteral("130")
            << QStringLiteral("Marine MAC Assessment")
            << QStringLiteral(
                   "Marine MAC data (*.csv *.txt *.tsv)|*.csv;*.txt;*.tsv|All files (*)|*||")
            << QStringLiteral("Marine MAC file (*.csv)|*.csv||") << QStringLiteral("D");
    }

    // The full path: welcome dialog, menu, MAC dialog, import, calculation, report, and OK back
    // out. Everything is queued before the one click on the welcome button, which returns only
    // when the nested dialogs have ended.
    void theRoadOfAMacAssessment() {
        QFETCH(int, environment);
        QFETCH(int, welcomeButton);
        QFETCH(QString, dialogNumber);
        QFETCH(QString, caption);
        QFETCH(QString, importFilter);
        QFETCH(QString, saveFilter);
        QFETCH(QString, grade);
        const auto env = static_cast<Environment>(environment);
        WelcomeDialog welcome(app(), ports_);

        // Used up in the order of asking: the import gets the first name, the report the second.
        files_.answers = {std::string{"sunnyside.csv"}, std::string{"report.csv"}};
        // Script of the menu. Its click on 1077 opens the MAC dialog, which takes the next script
        // from the queue; the click on 1 ends the menu only after that dialog has closed.
        runner_.scripts.push_back([](QDialog& menu) {
            click(menu, 1077);
            click(menu, 1);
        });
        // Captures by reference are sound here because the script runs within the click below,
        // while this function's variables still live.
        runner_.scripts.push_back([&](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), caption);
            // Before any import: zeros, the season labels, no results, the name passed in.
            QCOMPARE(text(dialog, 1186), QStringLiteral("No site location provided"));
            QCOMPARE(text(dialog, 1115), QStringLiteral("Year 1"));
            QCOMPARE(text(dialog, 1119), QStringLiteral("Year 5"));
            QCOMPARE(text(dialog, 1121), QStringLiteral("0"));
            QCOMPARE(text(dialog, 1182), QStringLiteral("0"));
            QCOMPARE(text(dialog, 1175), QString{});

            click(dialog, 1108);
            QCOMPARE(text(dialog, 1186), QStringLiteral("Sunnyside Beach 18W"));
            // Importing replaces the placeholders with real seasons, the latest first: "Year 1"
            // becomes 2024 and "Year 5" becomes 2020.
            QCOMPARE(text(dialog, 1115), QStringLiteral("2024"));
            QCOMPARE(text(dialog, 1119), QStringLiteral("2020"));
            QCOMPARE(text(dialog, 1121), QStringLiteral("110"));
            QCOMPARE(text(dialog, 1126), QStringLiteral("502"));
            QCOMPARE(text(dialog, 1174), QString{});  // computed, not shown yet
            QCOMPARE(text(dialog, 1175), QString{});

            auto* sure = dialog.findChild<QLabel*>(QStringLiteral("macCertainty"));
            auto* bySeason = dialog.findChild<QWidget*>(QStringLiteral("gradeBySeason"));
            // Both pointers are used below, so they are checked first; a null here ends the script
            // instead of the program.
            QVERIFY(sure != nullptr && bySeason != nullptr);
            QCOMPARE(sure->text(), QString{});
            auto* seasons = bySeason->findChild<QTableWidget*>();
            QVERIFY(seasons != nullptr);
            QCOMPARE(seasons->rowCount(), 0);  // nothing calculated yet

            click(dialog, 1014);
            QCOMPARE(text(dialog, 1174), QStringLiteral("1000.0"));
            QCOMPARE(text(dialog, 1175), grade);
            QCOMPARE(text(dialog, 1176), QString::fromLatin1(kComplete));
            // How sure, and the grade at every season's end, as the core has them.
            const MacAssessment& mac = site(env).mac;
            QCOMPARE(sure->text(),
                     QStringLiteral("MAC D (certain at 90 %); 90 % range 840 to 1000"));
            // The expected history is computed afresh from the same samples, so the table is
            // checked against the core and not against numbers copied into the test.
            const std::vector<SeasonGrade> history = macHistory(mac.samples, env);
            QVERIFY(seasons->isVisible());
            QCOMPARE(seasons->rowCount(), static_cast<int>(history.size()));
            // The table runs the other way from the labels: label 1115 holds the latest season,
            // whereas here the latest is the last row. The bold check on row 0 further down needs
            // at least two rows, because with one row it would be the last as well.
            const int last = seasons->rowCount() - 1;
            QCOMPARE(seasons->verticalHeaderItem(last)->text(), QStringLiteral("2024"));
            QCOMPARE(seasons->item(last, 0)->text(), grade);
            QCOMPARE(seasons->item(last, 1)->text(), QStringLiteral("1000.0"));
            QVERIFY(seasons->item(last, 0)->font().bold());  // the current window stands out
            QVERIFY(!seasons->item(0, 0)->font().bold());
            QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("historyWords"))->text(),
                     QString::fromStdString(historyWords(history)));

            // The report is written before OK, while the results are still on show.
            click(dialog, 1109);
            click(dialog, 1);
        });
        click(welcome, welcomeButton);

        // Numbers of the modal dialogs in the order they opened: the menu first, then the MAC
        // dialog. The welcome dialog is not among them, since the test holds it itself.
        QCOMPARE(runner_.opened,
                 (std::vector<QString>{
                     env == Environment::Freshwater ? QStringLiteral("139") : QStringLiteral("137"),
                     dialogNumber}));
        QCOMPARE(files_.requests.size(), std::size_t{2});
        QCOMPARE(files_.requests[0],
                 (FileDialogRequest{FileDialogRequest::Kind::Open, importFilter.toStdString(),
                                    "*.csv", "", "Import MAC Data"}));
        // The name proposed for the report is that of the imported file. The queued answer is a
        // different name, so the save goes to report.csv and leaves the data file as it was.
        QCOMPARE(files_.requests[1],
                 (FileDialogRequest{FileDialogRequest::Kind::Save, saveFilter.toStdString(),
                                    "sunnyside.csv", "csv", "Save MAC Report"}));
        // The assessment outlives its dialog, so the expected report can still be made from it
        // here.
        QCOMPARE(fileText("report.csv"), macReportText(site(env).mac));
        QCOMPARE(site(env).mac.siteName, std::string{"Sunnyside Beach 18W"});
        QVERIFY(messages_.entries.empty());
    }

    // A table of two beaches: the officer picks the second; the dialog then shows what the same
    // beach's data file shows. Cancelling the choice changes nothing.
    void aTableOfSeveralSitesImportsTheChosenSite() {
        // The table is built from the two data files, so a correct import must give the same
        // figures as importing sunnyside.csv itself.
        QFile table(QStringLiteral("beaches.csv"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write("Beach,Sample Date,E. coli (MPN/100 mL)\r\n");
        for (const auto& [file, beach] : {std::pair{"marie.csv", "Marie Curtis"},
                                          std::pair{"sunnyside.csv", "Sunnyside Beach 18W"}}) {
            QFile data(QString::fromLatin1(file));
            QVERIFY(data.open(QIODevice::ReadOnly));
            data.readLine();
            data.readLine();  // the site name and the column headings
            while (!data.atEnd()) {
                // Turns a data line into a table row: for Marie Curtis, "2003,1,14,5,A,S" would
                // become "Marie Curtis,2003-1-14,5". The method and depth fields are dropped.
                // trimmed() takes off the line end, and lines with fewer than four fields, such as
                // an empty last one, are passed over.
                const QList<QByteArray> fields = data.readLine().trimmed().split(',');
                if (fields.size() >= 4) {
                    table.write(QByteArray(beach) + ',' + fields[0] + '-' + fields[1] + '-' +
                                fields[2] + ',' + fields[3] + "\r\n");
                }
            }
        }
        // Writes out what is still buffered. The import opens the file by name while this object
        // is alive, and could otherwise read a shortened table.
        table.close();

        // Three imports follow: the plain data file for the figures to compare with, then the
        // table twice. The first site question is cancelled; the second is answered with index 1,
        // counted from zero, which is "Sunnyside Beach 18W".
        files_.answers = {std::string{"sunnyside.csv"}, std::string{"beaches.csv"},
                          std::string{"beaches.csv"}};
        bench_.sites.answers = {std::nullopt, TableSiteChoice{1, false}};
        throughMacDialog(Environment::Freshwater, [](MacDialog& dialog) {
            click(dialog, 1108);
            click(dialog, 1014);
            // The figures from the plain data file, kept to compare with after the cancelled
            // choice and again after the real one.
            QStringList shown;  // the latest season's size, percentile, grade and extent
            for (const int number : {1121, 1174, 1175, 1176}) {
                shown << text(dialog, number);
            }
            QCOMPARE(shown[2], QStringLiteral("D"));
            click(dialog, 1108);  // cancelled in the site dialog: the data set stays
            click(dialog, 1014);
            for (int i = 0; const int number : {1121, 1174, 1175, 1176}) {
                QCOMPARE(text(dialog, number), shown[i++]);
            }
            click(dialog, 1108);
            click(dialog, 1014);
            QCOMPARE(text(dialog, 1186), QStringLiteral("Sunnyside Beach 18W"));
            for (int i = 0; const int number : {1121, 1174, 1175, 1176}) {
                QCOMPARE(text(dialog, number), shown[i++]);
            }
        });
        // Two questions for three imports: the data file of a single beach asks for no site.
        QCOMPARE(bench_.sites.questions.size(), std::size_t{2});
        QCOMPARE(site(Environment::Freshwater).mac.siteName, std::string{"Sunnyside Beach 18W"});
        QCOMPARE(bench_.sites.questions[0].fileName, std::string{"beaches.csv"});
        QCOMPARE(bench_.sites.questions[0].siteNames,
                 (std::vector<std::string>{"Marie Curtis", "Sunnyside Beach 18W"}));
        QCOMPARE(site(Environment::Freshwater).mac.dataFileName, std::string{"beaches.csv"});
        QVERIFY(messages_.entries.empty());
    }

    void cancellingAFileDialogChangesNothing() {
        SiteAssessment& fresh = site(Environment::Freshwater);
        // The first empty answer cancels the import, the second the saving of the report.
        files_.answers = {std::nullopt, std::nullopt};
        throughMacDialog(Environment::Freshwater, [](MacDialog& dialog) {
            click(dialog, 1108);
            click(dialog, 1109);
            QCOMPARE(text(dialog, 1121), QStringLiteral("0"));
            QCOMPARE(text(dialog, 1115), QStringLiteral("Year 1"));
        });
        QVERIFY(!fresh.mac.dataLoaded);
        QCOMPARE(fresh.mac.dataFileName, std::string{});
        // The default report name is still in place, and the check below shows that no file was
        // made under it.
        QCOMPARE(fresh.mac.reportFileName, std::string{"FreshwaterMAC.csv"});
        QVERIFY(!QFile::exists(QStringLiteral("FreshwaterMAC.csv")));

        files_.answers = {std::nullopt};
        // This menu is never shown or run; a button's click() works without that. The only dialog
        // recorded by the runner is therefore the MAC dialog opened above.
        EnvironmentMenuDialog menu(fresh, ports_);
        click(menu, 1110);
        QCOMPARE(fresh.importFileName, std::string{});
        QVERIFY(runner_.opened.size() == 1);  // no dialog opened by the import
    }

    void failedImportsShowTheirMessageAndTheirTable() {
        {
            // The inner block destroys the QFile, which closes it and writes out its buffer before
            // the import reads it.
            QFile bad(QStringLiteral("bad.csv"));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("Bad Beach,,\r\n2003,1,14,5,A,S\r\n2003,1,15,5,A,Q\r\n");
        }
        // A good import comes first so that there is a data set to fall back on; the good one at
        // the end shows that the dialog still works after two failures.
        files_.answers = {std::string{"sunnyside.csv"}, std::string{"bad.csv"},
                          std::string{"missing.csv"}, std::string{"marie.csv"}};
        throughMacDialog(Environment::Freshwater, [this](MacDialog& dialog) {
            click(dialog, 1108);
            QCOMPARE(text(dialog, 1126), QStringLiteral("502"));

            // A bad data line: the previous set is back with a zeroed table, and its name.
            click(dialog, 1108);
            QCOMPARE(messages_.entries.back(),
                     (RecordedMessage{"Invalid Depth entry on dataline 2\n(Valid entries: S,D)\n"
                                      "Dataline: 2003,1,15,5,A,Q\nImporting of datafile aborted.",
                                      "Import Failed - Invalid Entry"}));
            QCOMPARE(text(dialog, 1115), QStringLiteral("0"));
            QCOMPARE(text(dialog, 1126), QStringLiteral("0"));
            QCOMPARE(text(dialog, 1186), QStringLiteral("Sunnyside Beach 18W"));
            QCOMPARE(text(dialog, 1175), QString{});

            // A file that cannot be opened leaves the table as it was.
            click(dialog, 1108);
            QCOMPARE(messages_.entries.back(),
                     (RecordedMessage{
                         "Error opening MAC data file missing.csv: No such file or directory",
                         "Error"}));
            QCOMPARE(text(dialog, 1126), QStringLiteral("0"));

            click(dialog, 1108);
            QCOMPARE(text(dialog, 1126), QStringLiteral("483"));
            QCOMPARE(text(dialog, 1186), QStringLiteral("Marie Curtis Park East Beach 31W"));
        });
        // One message for each failed import and none for the two good ones.
        QCOMPARE(messages_.entries.size(), std::size_t{2});
        // Trying to read a file that is not there must not create it.
        QVERIFY(!QFile::exists(QStringLiteral("missing.csv")));
    }

    void aFileWithoutDataSaysSo() {
        {
            QFile empty(QStringLiteral("empty.csv"));
            QVERIFY(empty.open(QIODevice::WriteOnly));
            // A name and column headings but no samples: the file opens and reads, yet has nothing
            // to import. The name "Lonely Cove" is not taken over either, as the empty label below
            // shows.
            empty.write("Lonely Cove\r\nyear,month,day,count,method,depth\r\n");
        }
        files_.answers = {std::string{"empty.csv"}};
        throughMacDialog(Environment::Marine, [](MacDialog& dialog) {
            click(dialog, 1108);
            QCOMPARE(text(dialog, 1186), QString{});  // the name before: none
            QCOMPARE(text(dialog, 1121), QStringLiteral("0"));
        });
        QCOMPARE(messages_.entries,
                 (std::vector<RecordedMessage>{
                     {"No MAC data found in file empty.csv", "Data input failure"}}));
    }

    void okStoresTheShownNameAndEscapeKeepsTheOld() {
        SiteAssessment& marine = site(Environment::Marine);
        {
            QFile unnamed(QStringLiteral("unnamed.csv"));
            QVERIFY(unnamed.open(QIODevice::WriteOnly));
            // The name line starts with a comma, so its first field, the site name, is empty. The
            // loop then adds twenty samples, from "2003,1,1,10,A,S" to "2003,1,20,10,A,S".
            QByteArray data(",no name\r\n");
            for (int day = 1; day <= 20; ++day) {
                data += "2003,1," + QByteArray::number(day) + ",10,A,S\r\n";
            }
            unnamed.write(data);
        }
        files_.answers = {std::string{"unnamed.csv"}};
        EnvironmentMenuDialog menu(marine, ports_);
        runner_.scripts.push_back([](QDialog& dialog) {
            click(dialog, 1108);
            QCOMPARE(text(dialog, 1186), QString{});
            // Leaving by Escape must not store the name on show. The assessment still has its
            // default name afterwards, although the label was already empty.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        click(menu, 1077);
        QCOMPARE(marine.mac.siteName, std::string{"No site location provided"});

        // The same menu opens the dialog again, this time without an import, and only OK is
        // pressed.
        runner_.scripts.push_back([](QDialog& dialog) { click(dialog, 1); });
        click(menu, 1077);
        QCOMPARE(marine.mac.siteName, std::string{});  // OK stores the empty text shown
    }

    void theMenuFindsEverythingAsItWasLeftAndTheEnvironmentsStayApart() {
        // One answer is enough, as only the first of the three dialogs imports.
        files_.answers = {std::string{"marie.csv"}};
        throughMacDialog(Environment::Freshwater, [](MacDialog& dialog) {
            click(dialog, 1108);
            click(dialog, 1014);
        });
        throughMacDialog(Environment::Freshwater, [](MacDialog& dialog) {
            // Nothing is imported or calculated in this second dialog: the figures come from the
            // assessment, which keeps the data and the fact that results were shown.
            QCOMPARE(text(dialog, 1126), QStringLiteral("483"));
            QCOMPARE(text(dialog, 1175), QStringLiteral("D"));
            QCOMPARE(text(dialog, 1186), QStringLiteral("Marie Curtis Park East Beach 31W"));
        });
        throughMacDialog(Environment::Marine, [](MacDialog& dialog) {
            QCOMPARE(text(dialog, 1126), QStringLiteral("0"));
            QCOMPARE(text(dialog, 1175), QString{});
            QCOMPARE(text(dialog, 1186), QStringLiteral("No site location provided"));
        });
    }

    void aPreviousSfrgAssessmentShowsInTheMacDialog() {
        {
            // An application and message recorder of its own writes the file, then goes away with
            // the block. What the test later finds in the bench's assessment can thus come only
            // from earlier.all.
            RecordingMessages earlierMessages;
            AssessmentApp earlier;
            earlier.marineAssessment.mac.dataFileName = "sunnyside.csv";
            // importMacData returns 1 for a successful import.
            QCOMPARE(earlier.marineAssessment.importMacData(MacSource::DataFile, earlierMessages),
                     1);
            QVERIFY(saveCombinedFile(earlier.marineAssessment, "earlier.all", earlierMessages));
        }
        SiteAssessment& marine = site(Environment::Marine);
        files_.answers = {std::string{"earlier.all"}};
        EnvironmentMenuDialog menu(marine, ports_);
        click(menu, 1110);
        QCOMPARE(
            files_.requests.back(),
            (FileDialogRequest{FileDialogRequest::Kind::Open, "Marine SFRG file (*.all)|*.all||",
                               "*.all", "", "Import Previous SFRG Assessment"}));
        QCOMPARE(marine.importFileName, std::string{"earlier.all"});
        throughMacDialog(Environment::Marine, [](MacDialog& dialog) {
            QCOMPARE(text(dialog, 1126), QStringLiteral("502"));
            // There was no click on 1014: the imported assessment brings its results along.
            QCOMPARE(text(dialog, 1174), QStringLiteral("1000.0"));  // results at once
            QCOMPARE(text(dialog, 1186), QStringLiteral("Sunnyside Beach 18W"));
        });
    }

    void theWelcomeDialogEndsOnEscapeAndOffersAbout() {
        WelcomeDialog welcome(app(), ports_);
        welcome.show();
        // Queued before the action is triggered, because the About dialog runs within trigger().
        runner_.scripts.push_back([](QDialog& about) {
            QCOMPARE(about.windowTitle(), QStringLiteral("About Kelpwise"));
            click(about, 1);
        });
        auto* aboutAction = welcome.findChild<QAction*>(QStringLiteral("16"));
        QVERIFY(aboutAction != nullptr);
        QCOMPARE(aboutAction->text(), QStringLiteral("&About Kelpwise..."));
        QVERIFY(welcome.actions().contains(aboutAction));  // the context menu
        QCOMPARE(aboutAction->shortcut(), QKeySequence(Qt::Key_F1));
        aboutAction->trigger();
        QCOMPARE(runner_.opened, std::vector<QString>{QStringLiteral("100")});

        QTest::keyClick(&welcome, Qt::Key_Escape);
        QCOMPARE(welcome.result(), int{QDialog::Rejected});
        // A QDialog's result is Rejected from the start, so this check is what shows that Escape
        // closed the window; it is also why the dialog had to be shown first.
        QVERIFY(!welcome.isVisible());
    }

    void theQtFileDialogIsSetUpFromTheRequest() {
        // Qt reads the patterns from the brackets of the description, so each pair keeps only its
        // first half. In the second example the descriptions "A (*.a)" and "B (*.b)" remain and
        // are joined with Qt's ";;".
        QCOMPARE(qtFilter("FreshWater SFRG file (*.fws)|*.fws||"),
                 QStringLiteral("FreshWater SFRG file (*.fws)"));
        QCOMPARE(qtFilter("A (*.a)|*.a|B (*.b)|*.b||"), QStringLiteral("A (*.a);;B (*.b)"));

        QFileDialog save;
        QtFileDialogs::configure(save,
                                 {FileDialogRequest::Kind::Save, "Marine MAC file (*.csv)|*.csv||",
                                  "sunnyside.csv", "csv", "Save MAC Report"});
        QCOMPARE(save.windowTitle(), QStringLiteral("Save MAC Report"));
        QCOMPARE(save.acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(!save.testOption(QFileDialog::DontConfirmOverwrite));  // asks before replacing
        QCOMPARE(save.defaultSuffix(), QStringLiteral("csv"));
        QCOMPARE(save.nameFilters(), QStringList{QStringLiteral("Marine MAC file (*.csv)")});
        // Canonical paths are compared because a temporary folder can be reached through a
        // symbolic link, which would make equal folders look different.
        QCOMPARE(QDir(save.directory()).canonicalPath(), QDir::current().canonicalPath());

        QFileDialog open;
        QtFileDialogs::configure(
            open, {FileDialogRequest::Kind::Open,
                   "Freshwater MAC data (*.csv *.txt *.tsv)|*.csv;*.txt;*.tsv|All files (*)|*||",
                   "*.csv", "", "Import MAC Data"});
        QCOMPARE(open.acceptMode(), QFileDialog::AcceptOpen);
        // ExistingFile would have the dialog itself turn away a name that is not there, and the
        // import's own error message would not be reached.
        QCOMPARE(open.fileMode(), QFileDialog::AnyFile);  // a missing file is the reader's to say
        QCOMPARE(open.defaultSuffix(), QString{});
        // Both filters show, the tables' first.
        QCOMPARE(open.nameFilters(),
                 (QStringList{QStringLiteral("Freshwater MAC data (*.csv *.txt *.tsv)"),
                              QStringLiteral("All files (*)")}));
        QCOMPARE(open.selectedNameFilter(),
                 QStringLiteral("Freshwater MAC data (*.csv *.txt *.tsv)"));
    }

    void messageBoxesShowTheirTextAsItIs() {
        QMessageBox box;
        QtMessages::configure(box, "Dataline: 2003,1,15,<b>5</b>,A,X", "Import Failed",
                              MessageKind::Error);
        // Messages quote lines from data files. With the default format Qt may take tags in them
        // for markup, and "<b>5</b>" would show as a bold 5 instead of what the file holds.
        QCOMPARE(box.textFormat(), Qt::PlainText);
        QCOMPARE(box.text(), QStringLiteral("Dataline: 2003,1,15,<b>5</b>,A,X"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Import Failed"));
        QCOMPARE(box.buttons().size(), qsizetype{1});
        QVERIFY(box.parent() == nullptr);
    }

    // The question before unsaved work is dropped: Save..., Discard and Cancel, Escape for
    // Cancel, and each button's answer.
    void theDiscardQuestionOffersSaveDiscardAndCancel() {
        const std::vector<std::pair<QMessageBox::StandardButton, DiscardAnswer>> cases{
            {QMessageBox::Save, DiscardAnswer::Save},
            {QMessageBox::Discard, DiscardAnswer::Discard},
            {QMessageBox::Cancel, DiscardAnswer::Cancel}};
        for (const auto& [button, answer] : cases) {
            // A new box for each case, so that no earlier click can supply the answer.
            QMessageBox box;
            QtQuestions::configure(box, "Discard the unsaved freshwater assessment?", "Kelpwise");
            QCOMPARE(box.text(), QStringLiteral("Discard the unsaved freshwater assessment?"));
            QCOMPARE(box.buttons().size(), qsizetype{3});
            QCOMPARE(box.button(QMessageBox::Save)->text(), QStringLiteral("Save\u2026"));
            QCOMPARE(box.escapeButton(), box.button(QMessageBox::Cancel));
            // show() returns at once where exec() would wait for a user. The click then closes the
            // box, and the answer is read from the finished box.
            box.show();
            box.button(button)->click();
            QVERIFY(!box.isVisible());
            QCOMPARE(QtQuestions::answerOf(box), answer);
        }
    }

    // Each box carries the icon of its kind.
    void messageBoxesShowTheIconOfTheirKind() {
        // The names differ for one pair only: Qt calls the icon for errors Critical.
        const std::vector<std::pair<MessageKind, QMessageBox::Icon>> cases{
            {MessageKind::Information, QMessageBox::Information},
            {MessageKind::Warning, QMessageBox::Warning},
            {MessageKind::Error, QMessageBox::Critical}};
        for (const auto& [kind, icon] : cases) {
            QMessageBox box;
            QtMessages::configure(box, "text", "caption", kind);
            QCOMPARE(box.icon(), icon);
        }
    }

    void dialogsAreDrawnForTheEye() {
        const QString folder = QStringLiteral(KELPWISE_SCREENSHOTS) + QLatin1Char('/');
        // Shows, draws and closes one dialog. A failed check returns from the lambda before
        // close(), and the test goes on to the next picture.
        const auto save = [&folder](QWidget& dialog, const QString& name) {
            dialog.show();
            QVERIFY(dialog.grab().save(folder + name));
            QVERIFY(QFile(folder + name).size() > 0);
            dialog.close();
        };
        WelcomeDialog welcome(app(), ports_);
        save(welcome, QStringLiteral("welcome.png"));
        AboutDialog about;
        save(about, QStringLiteral("about.png"));
        for (Environment env : {Environment::Freshwater, Environment::Marine}) {
            const QString name = env == Environment::Freshwater ? QStringLiteral("freshwater")
                                                                : QStringLiteral("marine");
            EnvironmentMenuDialog menu(site(env), ports_);
            save(menu, QStringLiteral("menu-%1.png").arg(name));
            // Fills the assessment directly instead of clicking through the dialog. This has to
            // come before the MacDialog is made, which then opens with data and results in place.
            site(env).mac.dataFileName = "sunnyside.csv";
            QCOMPARE(site(env).importMacData(MacSource::DataFile, messages_), 1);
            site(env).mac.dataLoaded = true;
            site(env).mac.resultsShown = true;
            MacDialog mac(site(env), ports_, site(env).mac.siteName);
            save(mac, QStringLiteral("mac-%1.png").arg(name));
        }
    }
};

}  // namespace kelpwise

// Makes main() with a QApplication, which widgets need. The moc include after it supplies the
// meta-object code for DialogTest; since the class is declared in a .cpp file, that code has to be
// included here, below the class.
QTEST_MAIN(kelpwise::DialogTest)
#include "dialog_test.moc"
