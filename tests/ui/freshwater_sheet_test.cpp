/*
 * Drives the freshwater checklist sheet by control number and checks both what it shows and what
 * it writes to the record. The tests open the sheet from the menu, act on it in a script that runs
 * while it is open, and often read the record again once it has closed. Two ways of writing matter
 * throughout: hazard boxes and the site type button change the record at once, while the text
 * fields of the first page are read on leaving it or on OK. Pages and list entries count from 0,
 * and impact rows are indexed by question number.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "assessment/assessment_app.h"
#include "bench_test.h"
#include "common/recording_messages.h"
#include "common/text_file.h"
#include "gui/environment_menu_dialog.h"
#include "sic/freshwater/freshwater_sic_report.h"

namespace kelpwise {

using namespace testing;

class FreshwaterSheetTest : public BenchTest {
    Q_OBJECT

private:
    // Short names for parts of the bench, which belongs to the base class and so is built before
    // these references bind to it.
    RecordingMessages& messages_ = bench_.messages;
    ScriptedFileDialogs& files_ = bench_.files;
    ScriptedModalRunner& runner_ = bench_.runner;
    UiPorts& ports_ = bench_.ports;

    // Looks the app up on each call instead of keeping a reference, so it still finds the right
    // one if bench_.app is given a new object.
    AssessmentApp& app() { return *bench_.app; }
    FreshwaterChecklist& record() { return app().freshwaterAssessment.freshwaterChecklist(); }

    // Assess SIC (or `command`) from the freshwater menu, with `script` acting on the sheet.
    void assessSic(const std::function<void(QDialog&)>& script, int command = 1017) {
        // A script that does not end with OK leaves the sheet to the closing step, which is Escape
        // with the changes discarded. A failing QCOMPARE or QVERIFY in a script returns from the
        // script only, so the checks after assessSic still run.
        bench_.throughMenu(Environment::Freshwater, command, script,
                           [this](QDialog& sheet) { bench_.escapeDiscarding(sheet); });
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void aNewRecordsSheet() {
        assessSic([](QDialog& sheet) {
            QCOMPARE(sheet.windowTitle(), QStringLiteral("Freshwater SIC Assessment"));
            QCOMPARE(currentPage(sheet), 0);
            QVERIFY(checked(on(sheet), 1237));  // River/Stream
            QVERIFY(!checked(on(sheet), 1187));
            QCOMPARE(control<QLineEdit>(on(sheet), 1140)->text(), QString{});
            QCOMPARE(control<QLineEdit>(on(sheet), 1244)->text(), QStringLiteral("6000000"));
            auto* tabs = sheet.findChild<QTabWidget*>();
            QCOMPARE(tabs->count(), 6);
            QCOMPARE(tabs->tabText(5), QStringLiteral("SIC Assessment"));
            QVERIFY(control<QPushButton>(sheet, 2)->isHidden());
            // This page mixes two kinds of question. Those from 13 to 18 are locked as long as the
            // upstream answer is No, while question 11 does not depend on it: its present box is
            // open and its effect box waits for that box alone.
            goToPage(sheet, 4);
            QVERIFY(checked(on(sheet), 1236));  // no upstream discharge
            for (int number : {1219, 1220, 1191, 1192, 1229, 1234}) {
                QVERIFY2(!enabled(sheet, number), qPrintable(QString::number(number)));
            }
            QVERIFY(enabled(on(sheet), 1215));
            QVERIFY(!enabled(on(sheet), 1216));  // until question 11 is present
        });
    }

    void presentAndEffectBoxesWriteTheRecordAtOnce() {
        assessSic([this](QDialog& sheet) {
            goToPage(sheet, 3);
            QVERIFY(!enabled(on(sheet), 1209));
            click(on(sheet), 1210);  // question 7 is present: its numbers run the other way
            QVERIFY(enabled(on(sheet), 1209));
            QCOMPARE(record().impacts.rows[7].present, true);
            click(on(sheet), 1209);
            QCOMPARE(record().impacts.rows[7].causesEffect, true);
            // Taking back present must take the effect with it, in the boxes and in the record;
            // otherwise an absent hazard would still count as causing an effect.
            click(on(sheet), 1210);
            QVERIFY(!checked(on(sheet), 1209));
            QVERIFY(!enabled(on(sheet), 1209));
            QCOMPARE(record().impacts.rows[7].present, false);
            QCOMPARE(record().impacts.rows[7].causesEffect, false);
            click(on(sheet), 1023);  // question 10
            click(on(sheet), 1024);
            QCOMPARE(record().impacts.rows[10].causesEffect, true);
        });
        QCOMPARE(record().impacts.rows[10].causesEffect,
                 true);  // kept after Escape: written at once
    }

    void upstreamNoClearsQuestionsThirteenToEighteen() {
        assessSic([this](QDialog& sheet) {
            goToPage(sheet, 4);
            // 1235 is Yes and 1236 is No. Yes unlocks the present boxes, and each effect box opens
            // once its present box is ticked, so the clicks below have to go in pairs, present
            // first.
            click(on(sheet), 1235);
            QVERIFY(enabled(on(sheet), 1219));
            QVERIFY(enabled(on(sheet), 1229));
            click(on(sheet), 1219);
            click(on(sheet), 1220);
            click(on(sheet), 1191);
            click(on(sheet), 1192);
            QCOMPARE(record().impacts.rows[18].causesEffect, true);
            click(on(sheet), 1236);
            QCOMPARE(record().upstreamDischarge, YesNoAnswer::No);
            // Both ends are included: 13 and 18 are the rows ticked above, and the four between
            // them must be clear as well.
            for (int row = 13; row <= 18; ++row) {
                QCOMPARE(record().impacts.rows[static_cast<std::size_t>(row)].present, false);
                QCOMPARE(record().impacts.rows[static_cast<std::size_t>(row)].causesEffect, false);
            }
            QVERIFY(!checked(on(sheet), 1219));
            QVERIFY(!enabled(on(sheet), 1220));
            click(on(sheet), 1235);  // Yes again brings nothing back
            QVERIFY(!checked(on(sheet), 1219));
            QVERIFY(!enabled(on(sheet), 1220));
            QCOMPARE(record().impacts.rows[13].present, false);
            click(sheet, 1);
        });
        QCOMPARE(record().upstreamDischarge, YesNoAnswer::Yes);
    }

    void riverStreamBeforeAndAfterHazardsTwoWasShown() {
        // A new record already has River/Stream, so the site starts as a lake to make the click on
        // 1237 a real change. That click sets the upstream answer to No in the record, and page 4,
        // filled only when first shown, then picks up the No.
        record().setSiteType(kFreshwaterSiteLake);
        record().setUpstreamDischarge(YesNoAnswer::Yes);
        assessSic([this](QDialog& sheet) {
            click(on(sheet), 1237);  // before page 4 has been shown
            QCOMPARE(record().upstreamDischarge, YesNoAnswer::No);
            goToPage(sheet, 4);
            QVERIFY(checked(on(sheet), 1236));
            QVERIFY(!enabled(on(sheet), 1219));
            click(sheet, 1);
        });
        QCOMPARE(record().upstreamDischarge, YesNoAnswer::No);

        // The first half left a river with the answer No, so the lake and the Yes are set up
        // again. This time page 4 is shown while the answer is Yes and keeps that Yes in its own
        // buttons. The click on 1237 changes the record to No, but OK writes the page's answer
        // over it, which leaves River/Stream with Yes.
        record().setSiteType(kFreshwaterSiteLake);
        record().setUpstreamDischarge(YesNoAnswer::Yes);
        assessSic([this](QDialog& sheet) {
            goToPage(sheet, 4);
            QVERIFY(checked(on(sheet), 1235));
            goToPage(sheet, 0);
            click(on(sheet), 1237);  // after: page 4's own answer wins at OK
            QCOMPARE(record().upstreamDischarge, YesNoAnswer::No);
            click(sheet, 1);
        });
        QCOMPARE(record().upstreamDischarge, YesNoAnswer::Yes);
        QCOMPARE(record().site.siteType, kFreshwaterSiteRiverStream);
    }

    void anOutOfRangeNorthingKeepsTheUserOnSiteId() {
        assessSic([this](QDialog& sheet) {
            control<QLineEdit>(on(sheet), 1143)->setText(QStringLiteral("District Council"));
            // One below the lowest northing allowed, 5000000, so the check at the boundary itself
            // is tested. The easting is valid, which leaves a single message to expect.
            control<QLineEdit>(on(sheet), 1244)->setText(QStringLiteral("4999999"));
            control<QLineEdit>(on(sheet), 1245)->setText(QStringLiteral("2600000"));
            goToPage(sheet, 2);
            QCOMPARE(currentPage(sheet), 0);
            QCOMPARE(messages_.entries.size(), std::size_t{1});
            QCOMPARE(
                messages_.entries[0].text,
                std::string{"NZMS northing (metres): Please enter an integer between 5000000 and "
                            "7000000."});
            // Read so far, the failing value included, is in the record already.
            QCOMPARE(record().site.northing, 4999999);
            QCOMPARE(record().site.easting, 2600000);
            QCOMPARE(record().site.localAuthority, std::string{"District Council"});
            click(sheet, 1);  // OK cannot close the sheet either
            QVERIFY(sheet.isVisible());
            QCOMPARE(messages_.entries.size(), std::size_t{2});
        });
        QCOMPARE(record().site.northing, 4999999);  // Escape keeps it

        assessSic([this](QDialog& sheet) {
            // setText puts the letters in without key presses, so they reach the integer check,
            // which typed letters would not. The message list still holds the two entries of the
            // first sheet, hence back() below.
            control<QLineEdit>(on(sheet), 1245)->setText(QStringLiteral("east"));
            goToPage(sheet, 1);
            QCOMPARE(currentPage(sheet), 0);
            QCOMPARE(messages_.entries.back().text,
                     std::string{"NZMS easting (metres): Please enter an integer."});
            QCOMPARE(record().site.easting, 2600000);  // text that is no integer is not taken
            // Both fields have to be put right before the page can be left, because the northing
            // stored by the first sheet, 4999999, is still out of range.
            control<QLineEdit>(on(sheet), 1245)->setText(QStringLiteral("2700000"));
            control<QLineEdit>(on(sheet), 1244)->setText(QStringLiteral("5500000"));
            goToPage(sheet, 1);
            QCOMPARE(currentPage(sheet), 1);
        });
        QCOMPARE(record().site.northing, 5500000);
    }

    // A number field takes only digits from the keyboard: letters never reach its check.
    void aNumberFieldTakesOnlyDigits() {
        assessSic([](QDialog& sheet) {
            auto* easting = control<QLineEdit>(on(sheet), 1245);
            easting->clear();
            // Only the digits 2, 6, 0, 0, 0, 0, 0 get through, which makes 2600000, a valid
            // easting; the page can therefore be left on the way to the area field.
            QTest::keyClicks(easting, QStringLiteral("2a6b0c0d00e0"));
            QCOMPARE(easting->text(), QStringLiteral("2600000"));
            goToPage(sheet, 2);
            auto* area = control<QLineEdit>(on(sheet), 1012);
            QVERIFY(area != nullptr);
            area->clear();
            QTest::keyClicks(area, QStringLiteral("-12.5x"));
            QCOMPARE(area->text(), QStringLiteral("125"));  // a whole number, never below 0
            click(sheet, 1);
        });
        QCOMPARE(record().site.easting, 2600000);
    }

    void calculateSicAndChangingAnAnswerAfterwards() {
        assessSic([this](QDialog& sheet) {
            goToPage(sheet, 3);
            for (int number : {1199, 1200, 1205, 1206, 1213, 1214}) {  // rows 2, 5 and 9
                click(sheet, number);
            }
            goToPage(sheet, 5);
            auto* list = control<QListWidget>(on(sheet), 1073);
            QCOMPARE(list->count(), 3);
            // Entry 1 is the second of the three listed impacts, 2, 5 and 9, so it selects
            // question 5. Calculating makes 5 the primary impact and leaves the other two, 2 and
            // 9, as the CAC references.
            list->setCurrentRow(1);
            click(on(sheet), 1159);
            QCOMPARE(text(on(sheet), 1160), QStringLiteral("Very High"));
            QCOMPARE(text(on(sheet), 1161),
                     QStringLiteral("5: Primary or secondary treatment facilities"));
            QCOMPARE(text(on(sheet), 1162), QStringLiteral("CAC references: 2, 9"));
            QCOMPARE(record().impacts.primaryImpact, 5);

            goToPage(sheet, 3);
            // The result was worked out with question 9 among the impacts. Once 9 drops out, the
            // grade, the texts and the selection are all emptied, and primaryImpact goes to 19,
            // which here stands for no impact chosen.
            click(on(sheet), 1214);  // question 9 no longer causes an effect
            goToPage(sheet, 5);
            QCOMPARE(text(on(sheet), 1160), QString{});
            QCOMPARE(text(on(sheet), 1161), QString{});
            QVERIFY(list->selectedItems().isEmpty());
            QCOMPARE(record().impacts.primaryImpact, 19);
        });
    }

    void aChangeAfterCalculateDropsTheSicAtOk() {
        assessSic([this](QDialog& sheet) {
            goToPage(sheet, 5);
            // With no hazard causing an effect there is nothing to select, and calculating gives
            // primary impact 0. That is a result, unlike 19, which means there is none.
            click(on(sheet), 1159);  // no impact: Very Low
            QCOMPARE(text(on(sheet), 1160), QStringLiteral("Very Low"));
            QCOMPARE(record().impacts.primaryImpact, 0);
            goToPage(sheet, 3);
            click(on(sheet), 1197);
            click(on(sheet), 1198);
            // OK is clicked from page 3, without going back to the SIC page, so the outdated
            // result has to be dropped by OK and not by showing that page again.
            click(sheet, 1);
        });
        QCOMPARE(record().impacts.primaryImpact, 19);
    }

    void saveSicAssessmentWritesTheReport() {
        // One answer for each click on the save button, in order: the first is cancelled, the
        // second names a file.
        files_.answers = {std::nullopt, std::string{"clear-lake.fsf"}};
        assessSic([this](QDialog& sheet) {
            control<QLineEdit>(on(sheet), 1140)->setText(QStringLiteral("Clear Lake"));
            goToPage(sheet, 5);  // leaving Site ID stores the location
            click(on(sheet), 1238);
            QCOMPARE(record().further.rainfallTriggers, YesNoAnswer::Yes);
            click(on(sheet), 1111);  // cancelled
            QCOMPARE(record().sicOutputFileName, std::string{"FreshWaterSIC.fsf"});
            click(on(sheet), 1111);
        });
        // The second request still offers the default name, because the cancelled one left
        // sicOutputFileName alone. Only the name chosen now replaces it.
        QCOMPARE(
            files_.requests.back(),
            (FileDialogRequest{FileDialogRequest::Kind::Save, "Freshwater SIC File (*.fsf)|*.fsf||",
                               "FreshWaterSIC.fsf", "fsf", "Save SIC Assessment"}));
        QCOMPARE(record().sicOutputFileName, std::string{"clear-lake.fsf"});
        // A file that cannot be read becomes an empty string, which fails against the report text.
        // The next line shows that text is not empty: rfind from position 0 matches only a prefix,
        // here the site location typed on the first page.
        QCOMPARE(readWholeFile("clear-lake.fsf").value_or(""), sicReportText(record()));
        QVERIFY(sicReportText(record()).rfind("Clear Lake\r\n", 0) == 0);
        QVERIFY(!QFile::exists(QStringLiteral("FreshWaterSIC.fsf")));
    }

    void importPreviousSicAssessmentOpensAtTheSicPage() {
        FreshwaterChecklist saved;
        saved.site.siteLocation = "Clear Lake";
        saved.setUpstreamDischarge(YesNoAnswer::Yes);
        for (int row : {2, 5, 9}) {
            saved.impacts.setPresent(row, true);
            saved.impacts.setCausesEffect(row, true);
        }
        saved.impacts.primaryImpact = 5;
        // writeSicReport takes the file name from the record, so it is set before the call, and
        // the same name is then given as the answer to the import.
        saved.sicOutputFileName = "saved.fsf";
        QVERIFY(writeSicReport(saved, messages_));

        files_.answers = {std::string{"saved.fsf"}};
        assessSic(
            [](QDialog& sheet) {
                QCOMPARE(currentPage(sheet), 5);
                QCOMPARE(text(on(sheet), 1160), QStringLiteral("Very High"));
                QCOMPARE(text(on(sheet), 1162), QStringLiteral("CAC references: 2, 9"));
                QCOMPARE(control<QListWidget>(on(sheet), 1073)->currentRow(), 1);
            },
            1078);
        QCOMPARE(
            files_.requests.back(),
            (FileDialogRequest{FileDialogRequest::Kind::Open, "Freshwater SIC File (*.fsf)|*.fsf||",
                               "*.fsf", "", "Import Previous SIC Assessment"}));
        QCOMPARE(record().site.siteLocation, std::string{"Clear Lake"});

        files_.answers = {std::nullopt};  // Cancel still opens the sheet, at the SIC page
        // One menu serves both commands, since openAtSicPage is kept in it: the import sets it for
        // its own sheet, and it must be cleared again or the later Assess SIC would open at page 5
        // too. The scripts run in the order they are queued, one for each sheet opened.
        EnvironmentMenuDialog menu(app().freshwaterAssessment, ports_);
        runner_.scripts.push_back([](QDialog& sheet) {
            QCOMPARE(currentPage(sheet), 5);
            QTest::keyClick(&sheet, Qt::Key_Escape);
        });
        runner_.scripts.push_back([](QDialog& sheet) {
            QCOMPARE(currentPage(sheet), 0);  // a second Assess SIC starts at the first page
            QTest::keyClick(&sheet, Qt::Key_Escape);
        });
        click(menu, 1078);
        QVERIFY(!menu.openAtSicPage);
        click(menu, 1017);
        // The cancelled import left the record alone, so the 5 read from saved.fsf by the first
        // import is still there.
        QCOMPARE(record().impacts.primaryImpact, 5);
    }

    void theSheetIsDrawnForTheEye() {
        assessSic([](QDialog& sheet) {
            for (int page = 0; page < 6; ++page) {
                goToPage(sheet, page);
                QCoreApplication::processEvents();  // the shown page's layout, as a user sees it
                // The pictures are for looking at and are not compared with anything. The check is
                // on save, which returns false when the file cannot be written, for example
                // because the folder does not exist. KELPWISE_SCREENSHOTS has to be a string
                // literal, as it is joined to the file name at compile time.
                QVERIFY(sheet.grab().save(
                    QStringLiteral(KELPWISE_SCREENSHOTS "/freshwater-sheet-%1.png").arg(page)));
            }
        });
    }
};

}  // namespace kelpwise

QTEST_MAIN(kelpwise::FreshwaterSheetTest)
#include "freshwater_sheet_test.moc"
