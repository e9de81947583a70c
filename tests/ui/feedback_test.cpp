#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include "assessment/combined_file.h"
#include "bench_test.h"
#include "dialog_gallery.h"
#include "gui/mac_dialog.h"
#include "gui/welcome_dialog.h"

namespace kelpwise {

using namespace testing;

// What a command says it did: the status lines of saves and imports, the one message for MAC
// data chosen as an assessment, the report name offered for one site of a table, and the two
// grades a follow-up lies between.
class FeedbackTest : public BenchTest {
    Q_OBJECT

public:
    FeedbackTest()
        : BenchTest({{"sunnyside-beach-18W.csv", "sunnyside.csv"},
                     {"tables/lab-export.csv", "lab.csv"}}) {}

private:
    SiteAssessment& site(Environment environment) { return bench_.app->assessment(environment); }

    void through(Environment environment, int command,
                 const std::function<void(QDialog&)>& script) {
        bench_.throughMenu(environment, command, script,
                           [this](QDialog& dialog) { bench_.escapeDiscarding(dialog); });
    }

    // Very Low with the sample file's D: a follow-up between Fair and Poor.
    void prepareFollowup() {
        SiteAssessment& fresh = site(Environment::Freshwater);
        fresh.mac.dataFileName = "sunnyside.csv";
        QCOMPARE(fresh.importMacData(MacSource::DataFile, bench_.messages), 1);
        fresh.freshwaterChecklist().impacts.refreshSicResults();
        QVERIFY(fresh.freshwaterChecklist().impacts.selectPrimaryImpact(0));
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void theMacReportSaySavedUntilTheNextChange() {
        bench_.files.answers = {std::string{"sunnyside.csv"}, std::string{"report.csv"}};
        through(Environment::Freshwater, 1077, [](QDialog& mac) {
            click(mac, 1108);
            QCOMPARE(text(mac, 1301), QString{});
            click(mac, 1109);
            QCOMPARE(text(mac, 1301), QStringLiteral("Saved to report.csv"));
            click(mac, 1014);  // a change: the line is empty again
            QCOMPARE(text(mac, 1301), QString{});
        });
        QVERIFY(QFile::exists(QStringLiteral("report.csv")));
        QVERIFY(bench_.messages.entries.empty());
    }

    // One site of several: its report beside the table, never the table itself.
    void oneSiteOfATableIsOfferedItsOwnReportName() {
        bench_.files.answers = {std::string{"lab.csv"}, std::nullopt, std::string{"sunnyside.csv"},
                                std::nullopt};
        bench_.sites.answers = {TableSiteChoice{1, false}};
        through(Environment::Freshwater, 1077, [](QDialog& mac) {
            click(mac, 1108);
            click(mac, 1109);
            click(mac, 1108);  // a data file of one site: its own name, as always
            click(mac, 1109);
        });
        QCOMPARE(bench_.sites.questions.size(), std::size_t{1});
        const std::vector<FileDialogRequest>& asked = bench_.files.requests;
        QCOMPARE(asked.size(), std::size_t{4});
        const std::string site = bench_.sites.questions[0].siteNames.at(1);
        QCOMPARE(site, std::string{"Harbour Steps"});
        QCOMPARE(asked[1].initialName, std::string{"lab.csv.Harbour_Steps.mac.csv"});
        QCOMPARE(asked[3].initialName, std::string{"sunnyside.csv"});
    }

    void theSfrgSaveSaysSavedAndAFollowupSaysBetweenWhat() {
        prepareFollowup();
        bench_.files.answers = {std::string{"site.fws"}};
        through(Environment::Freshwater, 1018, [](QDialog& sfrg) {
            QCOMPARE(text(sfrg, 1305), QString{});
            click(sfrg, 1013);
            QCOMPARE(text(sfrg, 1170), QStringLiteral("Followup"));
            QCOMPARE(text(sfrg, 1305), QStringLiteral("Fair and Poor"));
            click(sfrg, 1011);
            QCOMPARE(text(sfrg, 1303), QStringLiteral("Saved to site.fws"));
            click(sfrg, 1173);
            QCOMPARE(text(sfrg, 1170), QStringLiteral("Poor"));
            QCOMPARE(text(sfrg, 1305), QString{});
            QCOMPARE(text(sfrg, 1303), QString{});
        });
        QVERIFY(QFile::exists(QStringLiteral("site.fws")));
    }

    // Import Previous SFRG says what it read, and the SFRG dialog shows the imported grade.
    void anImportSaysSoAndItsGradeShowsAtOnce() {
        prepareFollowup();
        SiteAssessment& fresh = site(Environment::Freshwater);
        fresh.calculateSfrg();
        fresh.applyIrreconcilableFollowup();
        QVERIFY(saveCombinedFile(fresh, "saved.fws", bench_.messages));

        bench_.app = std::make_unique<AssessmentApp>();
        bench_.files.answers = {std::string{"saved.fws"}};
        bench_.runner.scripts.push_back([](QDialog& sfrg) {
            QCOMPARE(text(sfrg, 1166), QStringLiteral("D"));
            QCOMPARE(text(sfrg, 1170), QStringLiteral("Poor"));  // settled, as saved
            QVERIFY(!enabled(sfrg, 1173));
            sfrg.reject();
        });
        EnvironmentMenuDialog menu(site(Environment::Freshwater), bench_.ports);
        click(menu, 1110);
        QCOMPARE(text(menu, 1304), QStringLiteral("Imported saved.fws"));
        click(menu, 1018);
        QVERIFY(bench_.runner.scripts.empty());
        QVERIFY(bench_.messages.entries.empty());
    }

    void macDataChosenAsAnAssessmentGetsOneMessage() {
        bench_.files.answers = {std::string{"sunnyside.csv"}};
        EnvironmentMenuDialog menu(site(Environment::Freshwater), bench_.ports);
        click(menu, 1110);
        QCOMPARE(bench_.messages.entries,
                 (std::vector<RecordedMessage>{
                     {"sunnyside.csv holds MAC data, not a saved assessment: open it with "
                      "Assess MAC \xE2\x86\x92 Import data",
                      "Not a Saved Assessment"}}));
        QCOMPARE(text(menu, 1304), QString{});
        QVERIFY(site(Environment::Freshwater).mac.samples.empty());
    }

    // Unsaved work is asked about when the program ends; Cancel keeps it running, Save...
    // saves the combined file first, and with nothing unsaved nothing is asked.
    void endingWithUnsavedWorkAsksFirst() {
        {
            WelcomeDialog welcome(*bench_.app, bench_.ports);
            welcome.show();
            UiTestBench::pressEscape(welcome);
            QVERIFY(!welcome.isVisible());
            QVERIFY(bench_.questions.asked.empty());
        }
        prepareFollowup();
        WelcomeDialog welcome(*bench_.app, bench_.ports);
        welcome.show();
        bench_.questions.answers = {DiscardAnswer::Cancel, DiscardAnswer::Save};
        UiTestBench::pressEscape(welcome);
        QVERIFY(welcome.isVisible());
        QCOMPARE(bench_.questions.asked,
                 std::vector<std::string>{"Kelpwise: Discard the unsaved freshwater assessment?"});
        bench_.files.answers = {std::string{"kept.fws"}};
        click(welcome, 1);
        QVERIFY(!welcome.isVisible());
        QVERIFY(QFile::exists(QStringLiteral("kept.fws")));
        QVERIFY(!site(Environment::Freshwater).hasUnsavedWork());
        QCOMPARE(site(Environment::Freshwater).sfrgGradeText, std::string{"Followup"});
    }

    // Escape on a sheet with changes asks; Cancel stays, Save... keeps them and saves the SIC
    // report, and the assessment then holds unsaved work no more than the saves left.
    void escapeOnAChangedSheetAsksFirst() {
        bench_.files.answers = {std::string{"kept.sic"}};
        bench_.questions.answers = {DiscardAnswer::Cancel, DiscardAnswer::Save};
        bench_.runner.scripts.push_back([this](QDialog& sheet) {
            goToPage(sheet, 3);
            click(on(sheet), 1199);  // a hazard marked present
            UiTestBench::pressEscape(sheet);
            QVERIFY(sheet.isVisible());
            UiTestBench::pressEscape(sheet);
            QVERIFY(!sheet.isVisible());
            QCOMPARE(sheet.result(), int{QDialog::Accepted});
            QCOMPARE(bench_.questions.asked,
                     (std::vector<std::string>{
                         "Kelpwise: Discard the changes to the freshwater checklist?",
                         "Kelpwise: Discard the changes to the freshwater checklist?"}));
        });
        EnvironmentMenuDialog menu(site(Environment::Freshwater), bench_.ports);
        click(menu, 1017);
        QVERIFY(bench_.runner.scripts.empty());
        QVERIFY(QFile::exists(QStringLiteral("kept.sic")));
        QVERIFY(site(Environment::Freshwater).freshwaterChecklist().impacts.rows.at(2).present);
        // The checklist changed and was saved as it stands: nothing is left unsaved.
        QVERIFY(!site(Environment::Freshwater).hasUnsavedWork());
        // A change that no save took is.
        bench_.runner.scripts.push_back([](QDialog& sheet) {
            goToPage(sheet, 3);
            click(on(sheet), 1201);
            click(sheet, 1);
        });
        click(menu, 1017);
        QVERIFY(site(Environment::Freshwater).hasUnsavedWork());
    }

    // What every dialog shows reads as written: no misspelling, no double space inside a
    // sentence, and every "Press \"X\"" names a button of the dialog.
    void theTextsOnScreenAreSpelt_data() { DialogGallery::addRows(); }
    void theTextsOnScreenAreSpelt() {
        QFETCH(QString, dialog);
        DialogGallery gallery(bench_);
        const std::unique_ptr<QDialog> shownDialog = gallery.open(dialog);
        QStringList texts{shownDialog->windowTitle()};
        QStringList buttons;
        for (const QLabel* label : shownDialog->findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (const QGroupBox* group : shownDialog->findChildren<QGroupBox*>()) {
            texts << group->title();
        }
        for (const QAbstractButton* button : shownDialog->findChildren<QAbstractButton*>()) {
            texts << button->text();
            buttons << button->text().remove(QChar(u'\u2026')).remove(QLatin1Char('&'));
        }
        const QStringList typos{
            QStringLiteral("jusrisdiction"), QStringLiteral("Suitablility"),
            QStringLiteral("Assesssment"),   QStringLiteral("convervative"),
            QStringLiteral("SFRC"),          QStringLiteral("Other Considerations")};
        // Two spaces after a sentence's end are the texts' own; so is the compliance heading
        // of the environment table ("%days  <").
        const QRegularExpression doubleSpace(QStringLiteral("(?<!%days)(?<![.? ])  "));
        const QRegularExpression press(QStringLiteral("Press \"([^\"]+)\""));
        for (const QString& text : texts) {
            const QString trimmed = text.trimmed();
            for (const QString& typo : typos) {
                QVERIFY2(!trimmed.contains(typo), qPrintable(trimmed));
            }
            QVERIFY2(!doubleSpace.match(trimmed).hasMatch(), qPrintable(trimmed));
            for (auto match = press.globalMatch(trimmed); match.hasNext();) {
                const QString named = match.next().captured(1).trimmed();
                QVERIFY2(buttons.contains(named), qPrintable(named));
            }
        }
    }

    void theSicSaveSaysSaved() {
        bench_.files.answers = {std::string{"checklist.sic"}};
        through(Environment::Freshwater, 1017, [](QDialog& sheet) {
            goToPage(sheet, 5);
            QCOMPARE(text(on(sheet), 1302), QString{});
            click(on(sheet), 1111);
            QCOMPARE(text(on(sheet), 1302), QStringLiteral("Saved to checklist.sic"));
            control<QListWidget>(on(sheet), 1073)->setCurrentRow(0);
            click(on(sheet), 1159);
            QCOMPARE(text(on(sheet), 1302), QString{});
        });
        QVERIFY(QFile::exists(QStringLiteral("checklist.sic")));
    }
};

}  // namespace kelpwise

QTEST_MAIN(kelpwise::FeedbackTest)
#include "feedback_test.moc"
