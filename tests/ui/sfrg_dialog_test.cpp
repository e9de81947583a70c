/*
 * Drives the SFRG dialog, which joins the SIC and MAC grades into one grade, and checks how a
 * follow-up is settled and what is saved. The smaller tests set grades directly in the assessment
 * and then open the dialog from the menu. The longest one goes from the welcome dialog through all
 * the steps, with one queued script per nested dialog in the order they open. The assessment lives
 * in bench_.app and so outlasts a dialog; that test swaps in a new app to show that the saved file
 * alone brings the work back.
 */
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "assessment/combined_file.h"
#include "bench_test.h"
#include "common/text_file.h"
#include "gui/welcome_dialog.h"
#include "mac/mac_report.h"
#include "sic/freshwater/freshwater_sic_report.h"

namespace kelpwise {

using namespace testing;

class SfrgDialogTest : public BenchTest {
    Q_OBJECT

public:
    SfrgDialogTest() : BenchTest({{"sunnyside-beach-18W.csv", "sunnyside.csv"}}) {}

private:
    // Looked up anew on every call, so it stays right after a test replaces bench_.app. A
    // reference kept across that step would dangle.
    SiteAssessment& site(Environment environment) { return bench_.app->assessment(environment); }

    // Scripts may leave the dialog open, since an ending is passed along, or end it themselves by
    // clicking 1.
    void throughSfrg(Environment environment, const std::function<void(QDialog&)>& script) {
        bench_.throughMenu(environment, 1018, script, UiTestBench::pressEscape);
    }

    // A missing file gives a marker text, so the comparison fails with something readable.
    static std::string fileText(const std::string& name) {
        return readWholeFile(name).value_or("<missing>");
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void withNothingEnteredBothGradesAreRequired() {
        throughSfrg(Environment::Freshwater, [](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(),
                     QStringLiteral("Freshwater Suitability for Recreational Grade"));
            QCOMPARE(text(dialog, 1169), QStringLiteral("No site location provided"));
            QCOMPARE(text(dialog, 1166), QStringLiteral("No Grade"));
            QCOMPARE(text(dialog, 1172), QStringLiteral("N/A"));
            QCOMPARE(text(dialog, 1167), QStringLiteral("No SIC grade determined"));
            QCOMPARE(text(dialog, 1171), QStringLiteral("19: No SIC grade determined."));
            // The grade stays empty until 1013 is clicked, even though the inputs are already
            // shown.
            QCOMPARE(text(dialog, 1170), QString{});
            click(dialog, 1013);
            QCOMPARE(text(dialog, 1170),
                     QStringLiteral("No SFRG Grade: SIC and MAC Grades Required"));
            // 1168 and 1173 settle a follow-up, so they stay disabled for any other result.
            QVERIFY(!enabled(dialog, 1168));
            QVERIFY(!enabled(dialog, 1173));
        });
        // The result is held in the assessment too, and not just shown in the dialog.
        QCOMPARE(site(Environment::Freshwater).sfrgGrade, SfrgGrade::BothRequired);
    }

    void aFollowupIsSettledOnThePoorerGrade() {
        SiteAssessment& marine = site(Environment::Marine);
        MarineChecklist& checklist = marine.marineChecklist();
        // The impact is marked present and causing an effect before the refresh, because the
        // primary impact is then picked by its position among the refreshed results. Row 16 is the
        // only one set, so it is at position 0.
        checklist.impacts.setPresent(16, true);
        checklist.impacts.setCausesEffect(16, true);
        checklist.impacts.refreshSicResults();
        QVERIFY(checklist.impacts.selectPrimaryImpact(0));  // row 16: Very High
        // The best MAC grade against a Very High SIC grade: the two contradict each other, so the
        // matrix gives a follow-up instead of a grade.
        marine.mac.grade = MacGrade::A;
        throughSfrg(Environment::Marine, [](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(),
                     QStringLiteral("Marine Suitability for Recreational Grade"));
            QCOMPARE(text(dialog, 1167), QStringLiteral("Very High"));
            click(dialog, 1013);
            QCOMPARE(text(dialog, 1170), QStringLiteral("Followup"));
            QVERIFY(enabled(dialog, 1168));
            QVERIFY(enabled(dialog, 1173));
            // Takes the poorer of the two grades in question, after which nothing is left to
            // settle and both buttons go off.
            click(dialog, 1173);
            QCOMPARE(text(dialog, 1170), QStringLiteral("Very Poor"));
            QVERIFY(!enabled(dialog, 1168));
            QVERIFY(!enabled(dialog, 1173));
            click(dialog, 1013);  // the matrix again: the follow-up is open again
            QCOMPARE(text(dialog, 1170), QStringLiteral("Followup"));
            QVERIFY(enabled(dialog, 1173));
        });
    }

    void closingAfterAFollowupKeepsAndSavesIt() {
        SiteAssessment& fresh = site(Environment::Freshwater);
        // The opposite contradiction: a poor MAC grade with a Very Low SIC grade.
        fresh.mac.grade = MacGrade::D;
        fresh.freshwaterChecklist().impacts.refreshSicResults();
        QVERIFY(fresh.freshwaterChecklist().impacts.selectPrimaryImpact(0));  // no impact: Very Low
        throughSfrg(Environment::Freshwater, [](QDialog& dialog) {
            click(dialog, 1013);
            QCOMPARE(text(dialog, 1170), QStringLiteral("Followup"));
            click(dialog, 1);
        });
        // The enum value keeps which two grades are open, Fair and Poor, while the text says only
        // Followup.
        QCOMPARE(fresh.sfrgGrade, SfrgGrade::FollowupFairPoor);
        QCOMPARE(fresh.sfrgGradeText, std::string{"Followup"});

        bench_.files.answers = {std::string{"followup.fws"}};
        // The dialog is opened a second time and saves without a new calculation, so what goes
        // into the file is the grade held from before.
        throughSfrg(Environment::Freshwater, [](QDialog& dialog) {
            QCOMPARE(text(dialog, 1170), QString{});  // empty, though a grade is held
            QVERIFY(!enabled(dialog, 1173));
            click(dialog, 1011);
        });
        QCOMPARE(bench_.files.requests.back(),
                 (FileDialogRequest{FileDialogRequest::Kind::Save,
                                    "FreshWater SFRG file (*.fws)|*.fws||", "FreshWaterSFRG.fws",
                                    "fws", "Save SFRG Assessment"}));
        const std::string saved = fileText("followup.fws");
        QVERIFY(saved.find("\r\nSFRC Assessment Grade  -  ,Followup\r\n") != std::string::npos);
        // The combined file is the three sections joined in this order with nothing between them:
        // SFRG, SIC, MAC.
        QCOMPARE(saved, sfrgSectionText(fresh) + sicReportText(fresh.freshwaterChecklist()) +
                            macReportText(fresh.mac));
        QCOMPARE(fresh.saveFileName, std::string{"followup.fws"});
    }

    // Qt Test runs theRoadOfOneAssessment once for each row here. The environment travels as an
    // int and is cast back in the test.
    void theRoadOfOneAssessment_data() {
        QTest::addColumn<int>("environment");
        QTest::addColumn<int>("welcomeButton");
        QTest::addColumn<int>("hazardsPage");
        QTest::addColumn<QList<int>>("clicks");  // on that page: a Low impact
        QTest::addColumn<QString>("lowImpact");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("freshwater")
            << static_cast<int>(Environment::Freshwater) << 1074 << 4 << QList<int>{1217, 1218}
            << QStringLiteral("12: Runoff from feral animals (e.g., forest/bush)")
            << QStringLiteral("road.fws");
        QTest::newRow("marine") << static_cast<int>(Environment::Marine) << 1075 << 4
                                << QList<int>{1093, 1090, 1089}
                                << QStringLiteral("14: River - focal points of drainage")
                                << QStringLiteral("road.all");
    }

    void theRoadOfOneAssessment() {
        QFETCH(int, environment);
        QFETCH(int, welcomeButton);
        QFETCH(int, hazardsPage);
        QFETCH(QList<int>, clicks);
        QFETCH(QString, lowImpact);
        QFETCH(QString, fileName);
        const auto env = static_cast<Environment>(environment);
        ScriptedModalRunner& runner = bench_.runner;
        // The first answer serves the import in the MAC dialog, the second the save in the SFRG
        // dialog.
        bench_.files.answers = {std::string{"sunnyside.csv"}, fileName.toStdString()};
        SfrgGrade calculated = SfrgGrade::BothRequired;  // as before any calculation

        // Each click here opens a nested dialog and returns when that one has ended. The runner
        // takes a script off the queue before running it, so the next three serve MAC, SIC and
        // SFRG in the order of the clicks.
        runner.scripts.push_back([](QDialog& menu) {
            click(menu, 1077);
            click(menu, 1017);
            click(menu, 1018);
            click(menu, 1);
        });
        runner.scripts.push_back([](QDialog& mac) {
            click(mac, 1108);
            click(mac, 1014);
            QCOMPARE(text(mac, 1175), QStringLiteral("D"));
            click(mac, 1);
        });
        // Captures by reference hold because the scripts run while this function is still active.
        runner.scripts.push_back([&](QDialog& sheet) {
            goToPage(sheet, hazardsPage);
            for (int number : clicks) {
                click(on(sheet), number);
            }
            goToPage(sheet, 5);
            // The one impact entered on the hazards page is the first in the list, and 1159 makes
            // it the primary impact that sets the SIC grade.
            control<QListWidget>(on(sheet), 1073)->setCurrentRow(0);
            click(on(sheet), 1159);
            QCOMPARE(text(on(sheet), 1160), QStringLiteral("Low"));
            click(sheet, 1);
        });
        runner.scripts.push_back([&](QDialog& sfrg) {
            QCOMPARE(text(sfrg, 1169), QStringLiteral("Sunnyside Beach 18W"));
            click(sfrg, 1013);
            QCOMPARE(text(sfrg, 1170), QStringLiteral("Followup"));  // Low with D
            // Read before 1173 settles the follow-up, because the later run calculates again and
            // must arrive at this unsettled grade.
            calculated = site(env).sfrgGrade;
            click(sfrg, 1173);
            QCOMPARE(text(sfrg, 1170), QStringLiteral("Poor"));
            click(sfrg, 1011);
            click(sfrg, 1);
        });
        {
            // The inner block ends the welcome dialog before bench_.app is replaced, since the
            // dialog was built on the old app.
            WelcomeDialog welcome(*bench_.app, bench_.ports);
            click(welcome, welcomeButton);
        }
        // An empty queue proves that every expected dialog really opened; the runner itself
        // reports those that were not expected.
        QVERIFY(runner.scripts.empty());
        QVERIFY(bench_.messages.entries.empty());

        // A later run imports the combined file and finds the same assessment.
        bench_.app = std::make_unique<AssessmentApp>();
        // The combined file is the only answer. The sample file is not offered again, so all the
        // results below must come from what was saved.
        bench_.files.answers = {fileName.toStdString()};
        runner.scripts.push_back([](QDialog& menu) {
            click(menu, 1110);
            click(menu, 1077);
            click(menu, 1017);
            click(menu, 1018);
            click(menu, 1);
        });
        // Nothing is imported or calculated here: grade, data set and site name must already be in
        // place.
        runner.scripts.push_back([](QDialog& mac) {
            QCOMPARE(text(mac, 1175), QStringLiteral("D"));
            QCOMPARE(text(mac, 1176),
                     QStringLiteral("Complete Data Set (5 years with at least 100 samples)"));
            QCOMPARE(text(mac, 1186), QStringLiteral("Sunnyside Beach 18W"));
            click(mac, 1);
        });
        runner.scripts.push_back([&](QDialog& sheet) {
            goToPage(sheet, 5);
            QCOMPARE(text(on(sheet), 1160), QStringLiteral("Low"));
            QCOMPARE(text(on(sheet), 1161), lowImpact);
            click(sheet, 1);
        });
        // The inputs are back at once, but the grade has to be calculated again, and it comes out
        // as the follow-up and not as the settled Poor.
        runner.scripts.push_back([&](QDialog& sfrg) {
            QCOMPARE(text(sfrg, 1166), QStringLiteral("D"));
            QCOMPARE(text(sfrg, 1172),
                     QStringLiteral("Complete Data Set (5 years with at least 100 samples)"));
            QCOMPARE(text(sfrg, 1167), QStringLiteral("Low"));
            QCOMPARE(text(sfrg, 1171), lowImpact);
            click(sfrg, 1013);
            QCOMPARE(site(env).sfrgGrade, calculated);
            QCOMPARE(text(sfrg, 1170), QStringLiteral("Followup"));
            click(sfrg, 1);
        });
        {
            WelcomeDialog welcome(*bench_.app, bench_.ports);
            click(welcome, welcomeButton);
        }
        QVERIFY(runner.scripts.empty());
        QVERIFY(bench_.messages.entries.empty());
    }

    void theDialogIsDrawnForTheEye() {
        throughSfrg(Environment::Marine, [](QDialog& dialog) {
            click(dialog, 1013);
            // KELPWISE_SCREENSHOTS must be a string literal, as it is joined to the file name at
            // compile time. Its folder must exist, because save() does not create one.
            QVERIFY(dialog.grab().save(QStringLiteral(KELPWISE_SCREENSHOTS "/sfrg-marine.png")));
        });
    }
};

}  // namespace kelpwise

QTEST_MAIN(kelpwise::SfrgDialogTest)
#include "sfrg_dialog_test.moc"
