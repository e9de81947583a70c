/*
 * Drives the marine SIC sheet through the main menu, as a user would, and checks both what its
 * controls show and what lands in the bench's marine record. A test hands a script to
 * throughSheet, which opens the sheet and lets the script click and type by control number. Pages
 * count from 0, and some numbers recur on different pages, so a script has to go to the right page
 * before it uses a number. Checks inside the script see the sheet live; checks after throughSheet
 * see the record once the sheet has closed.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "../core/example_records.h"
#include "assessment/assessment_app.h"
#include "bench_test.h"
#include "common/recording_messages.h"
#include "gui/environment_menu_dialog.h"
#include "sic/marine/marine_sic_report.h"

namespace kelpwise {

using namespace testing;

// Qt Test runs the private slots as tests, in the order of their declaration, so helpers such as
// record() belong in the plain private section.
class MarineSheetTest : public BenchTest {
    Q_OBJECT

private:
    // Both references are bound once to members of bench_. Replacing bench_.app, as the save and
    // import test does, leaves them valid.
    RecordingMessages& messages_ = bench_.messages;
    ScriptedFileDialogs& files_ = bench_.files;

    // Looked up afresh on each call, because one test replaces bench_.app; a reference kept across
    // that would dangle.
    MarineChecklist& record() { return bench_.app->marineAssessment.marineChecklist(); }

    // Assess SIC (or `command`) from the marine menu, with `script` acting on the sheet.
    void throughSheet(const std::function<void(QDialog&)>& script, int command = 1017) {
        // A script may end with the sheet still open, as the one for a new record does. The last
        // callback then leaves the sheet and discards its edits, so that the menu call can return.
        bench_.throughMenu(Environment::Marine, command, script,
                           [this](QDialog& sheet) { bench_.escapeDiscarding(sheet); });
    }

private slots:
    // Runs once, before the first test. The C locale fixes the decimal point, so 8500.5 is read
    // and shown alike on whatever machine runs the test.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // A fresh record has no site type, while the beach and river questions already stand at No, so
    // the controls that depend on them start disabled.
    void aNewRecordsSheet() {
        throughSheet([](QDialog& sheet) {
            QCOMPARE(sheet.windowTitle(), QStringLiteral("Marine SIC Assessment"));
            for (int number : {1139, 1061, 1062, 1063}) {
                QVERIFY(!checked(on(sheet), number));  // no site type yet
            }
            goToPage(sheet, 2);
            QVERIFY(checked(on(sheet), 1070));  // no beach
            for (int number : {1013, 1015, 1058, 1059, 1083, 1085, 1084, 1086}) {
                QVERIFY2(!enabled(on(sheet), number), qPrintable(QString::number(number)));
            }
            goToPage(sheet, 4);
            QVERIFY(checked(on(sheet), 1094));
            // 1084 was also tested on page 2: the number is the same, but here it means this
            // page's own control.
            for (int number : {1081, 1082, 1084, 1092, 1102, 1107}) {
                QVERIFY2(!enabled(on(sheet), number), qPrintable(QString::number(number)));
            }
            QVERIFY(enabled(on(sheet), 1100));  // question 16 does not depend on the river
            // 1099 is the effect box of question 16 and waits for the present box, 1100, to be
            // ticked.
            QVERIFY(!enabled(on(sheet), 1099));
        });
    }

    // The Yes or No answer reaches the record at the click, typed measurements only with a change
    // of page. A later No zeroes the four fields on screen at once, and their values in the record
    // by the time the sheet has closed.
    void beachNoAfterTypedMeasurementsShowsZeros() {
        throughSheet([this](QDialog& sheet) {
            goToPage(sheet, 2);
            click(on(sheet), 1064);
            QCOMPARE(record().hasBeach, YesNoAnswer::Yes);  // at once
            QVERIFY(enabled(on(sheet), 1013));
            control<QLineEdit>(on(sheet), 1013)->setText(QStringLiteral("8500.5"));
            control<QLineEdit>(on(sheet), 1015)->setText(QStringLiteral("450"));
            control<QLineEdit>(on(sheet), 1058)->setText(QStringLiteral("45"));
            control<QLineEdit>(on(sheet), 1059)->setText(QStringLiteral("20"));
            // The fields are read when their page is left, so the record is compared only after
            // this move.
            goToPage(sheet, 3);
            QCOMPARE(record().beachAverageArea, 8500.5F);
            QCOMPARE(record().beachLength, 450);
            goToPage(sheet, 2);
            click(on(sheet), 1070);
            QCOMPARE(record().hasBeach, YesNoAnswer::No);
            for (int number : {1013, 1015, 1058, 1059}) {
                QCOMPARE(control<QLineEdit>(on(sheet), number)->text(), QStringLiteral("0"));
            }
            goToPage(sheet, 0);
        });
        QCOMPARE(record().beachAverageArea, 0.0F);
        QCOMPARE(record().beachLength, 0);
        QCOMPARE(record().lowTideWidth, 0);
        QCOMPARE(record().highTideWidth, 0);
    }

    // OK reads the fields in order and stops at the first one out of range. The texts and even the
    // rejected northing are in the record by then, but the easting is not.
    void okWithAnOutOfRangeNorthingKeepsTheSheetOpen() {
        // Differs from the 2600000 typed below, so an easting left alone can be told from one that
        // was stored.
        record().site.easting = 2400000;
        throughSheet([this](QDialog& sheet) {
            click(on(sheet), 1062);
            control<QLineEdit>(on(sheet), 1055)->setText(QStringLiteral("Field officer"));
            control<QLineEdit>(on(sheet), 1140)->setText(QStringLiteral("North Beach"));
            control<QLineEdit>(on(sheet), 1143)->setText(QStringLiteral("District Council"));
            control<QLineEdit>(on(sheet), 1244)->setText(QStringLiteral("4999999"));
            control<QLineEdit>(on(sheet), 1245)->setText(QStringLiteral("2600000"));
            // 1 is the OK button. It belongs to the sheet and not to a page, hence sheet instead
            // of on(sheet).
            click(sheet, 1);
            QVERIFY(sheet.isVisible());
            QCOMPARE(currentPage(sheet), 0);
            QCOMPARE(messages_.entries.size(), std::size_t{1});
            QCOMPARE(record().site.siteType, 2);
            QCOMPARE(record().site.personName, std::string{"Field officer"});
            QCOMPARE(record().site.siteLocation, std::string{"North Beach"});
            QCOMPARE(record().site.localAuthority, std::string{"District Council"});
            QCOMPARE(record().site.northing, 4999999);
            QCOMPARE(record().site.easting, 2400000);  // read after the northing: not yet
        });
    }

    // A No to the river question unticks and disables the boxes that depend on it, and a later Yes
    // enables them again without bringing the ticks back. Question 12 stands for the group.
    void theRiverAnswerSwitchesQuestionsTenToFifteen() {
        throughSheet([this](QDialog& sheet) {
            goToPage(sheet, 4);
            click(on(sheet), 1093);
            // The present box has to come first, as the effect box 1085 is disabled until it is
            // ticked.
            click(on(sheet), 1086);  // question 12: present and effect boxes run the other way
            click(on(sheet), 1085);
            // Rows are indexed by question number, so question 12 is rows[12], with no shift by
            // one.
            QCOMPARE(record().impacts.rows[12].causesEffect, true);
            click(on(sheet), 1094);
            QVERIFY(!checked(on(sheet), 1086));
            QVERIFY(!checked(on(sheet), 1085));
            QVERIFY(!enabled(on(sheet), 1086));
            QVERIFY(!enabled(on(sheet), 1085));
            QCOMPARE(record().impacts.rows[12].present, false);
            QCOMPARE(record().impacts.rows[12].causesEffect, false);
            click(on(sheet), 1093);
            QVERIFY(enabled(on(sheet), 1086));
            QVERIFY(!checked(on(sheet), 1086));
            // The river is back, but the present box is now empty, so the effect box stays off.
            QVERIFY(!enabled(on(sheet), 1085));
            QCOMPARE(record().riverDischarge, YesNoAnswer::Yes);
        });
    }

    // The list on page 5 has one entry for each row that causes an effect, or a single entry when
    // none does. The chosen entry becomes the primary impact and the others are named as CAC
    // references.
    void calculateSicWithRowsFourNineAndSixteen() {
        throughSheet([this](QDialog& sheet) {
            goToPage(sheet, 5);
            QCOMPARE(control<QListWidget>(on(sheet), 1073)->count(), 1);
            click(on(sheet), 1159);  // nothing causes an effect: Very Low
            QCOMPARE(text(on(sheet), 1160), QStringLiteral("Very Low"));
            QCOMPARE(text(on(sheet), 1161), QStringLiteral("0: No significant source indicated."));
            QCOMPARE(text(on(sheet), 1162), QString{});

            goToPage(sheet, 3);
            // Present, then effect, for each question. Two numbers go to a question, from 1079 and
            // 1080 for question 1, so question 4 starts at 1079 + 2 * 3 = 1085 and question 9 at
            // 1079 + 2 * 8 = 1095.
            for (int number : {1085, 1086, 1095, 1096}) {  // questions 4 and 9
                click(on(sheet), number);
            }
            goToPage(sheet, 4);
            click(on(sheet), 1100);  // question 16
            click(on(sheet), 1099);
            goToPage(sheet, 5);
            auto* list = control<QListWidget>(on(sheet), 1073);
            QCOMPARE(list->count(), 3);
            QVERIFY(list->selectedItems().isEmpty());  // changed since the last Calculate SIC
            QCOMPARE(text(on(sheet), 1160), QString{});
            // The entries are questions 4, 9 and 16 in that order, so row 1 is question 9, which
            // leaves 4 and 16 as the references.
            list->setCurrentRow(1);
            click(on(sheet), 1159);
            QCOMPARE(text(on(sheet), 1160), QStringLiteral("High"));
            QCOMPARE(text(on(sheet), 1161), QStringLiteral("9: Water craft mooring or use"));
            QCOMPARE(text(on(sheet), 1162), QStringLiteral("CAC references: 4, 16"));

            goToPage(sheet, 3);
            click(on(sheet), 1079);  // question 1 present only: no change to the effects
            goToPage(sheet, 5);
            QCOMPARE(text(on(sheet), 1160), QStringLiteral("High"));
            goToPage(sheet, 3);
            click(on(sheet), 1080);  // now it causes an effect: a change
            goToPage(sheet, 5);
            QCOMPARE(text(on(sheet), 1160), QString{});
            QCOMPARE(text(on(sheet), 1162), QString{});
            QVERIFY(control<QListWidget>(on(sheet), 1073)->selectedItems().isEmpty());
            click(on(sheet), 1159);  // no entry selected: nothing happens
            QCOMPARE(text(on(sheet), 1160), QString{});
            QCOMPARE(record().impacts.primaryImpact, 18);
        });
    }

    // A round trip: the example record is saved through the sheet, a new app imports the file, and
    // the two records are compared.
    void savedAndImportedAgainTheExampleRecordComesBack() {
        record() = marineExample();
        // Without the snapshot the effects would count as changed since the last calculation, and
        // page 5 would not show the result that the script looks for.
        record().impacts.takeEffectSnapshot();  // as Calculate SIC left it
        record().sicOutputFileName = "MarineSIC.sic";
        // Stands for the name the user picks. It differs from the suggested MarineSIC.sic, so the
        // two can be told apart in the record afterwards.
        files_.answers = {std::string{"north-beach.sic"}};
        throughSheet([](QDialog& sheet) {
            goToPage(sheet, 5);
            QCOMPARE(text(on(sheet), 1162), QStringLiteral("CAC references: 4, 16"));
            click(on(sheet), 1111);
            click(sheet, 1);
        });
        QCOMPARE(
            files_.requests.back(),
            (FileDialogRequest{FileDialogRequest::Kind::Save, "Marine SIC file (*.sic)|*.sic||",
                               "MarineSIC.sic", "sic", "Save SIC Assessment"}));

        // The new app has none of the first one's state, so what the sheet shows next has to come
        // from the file.
        bench_.app = std::make_unique<AssessmentApp>();
        files_.answers = {std::string{"north-beach.sic"}};
        throughSheet(
            [](QDialog& sheet) {
                // The import command, 1078, opens the sheet on the results page and not on page 0.
                QCOMPARE(currentPage(sheet), 5);
                QCOMPARE(text(on(sheet), 1160), QStringLiteral("High"));
                QCOMPARE(text(on(sheet), 1162), QStringLiteral("CAC references: 4, 16"));
                goToPage(sheet, 2);
                QVERIFY(checked(on(sheet), 1064));
                QVERIFY(enabled(on(sheet), 1013));
                QCOMPARE(control<QLineEdit>(on(sheet), 1013)->text(), QStringLiteral("8500.5"));
                QCOMPARE(control<QListWidget>(on(sheet), 1157)->currentRow(), 7);
                click(sheet, 1);
            },
            1078);
        // The import notes the name of the file it read, so the expected record cannot be the
        // plain example.
        MarineChecklist expected = marineExample();
        expected.sicInputFileName = "north-beach.sic";
        expected.sicOutputFileName = "MarineSIC.sic";
        expected.impacts.takeEffectSnapshot();
        // Copying the expected snapshot over takes it out of the comparison; the other members
        // that operator== looks at have to survive the round trip themselves.
        record().impacts.effectSnapshot = expected.impacts.effectSnapshot;
        // The texts are compared first because a mismatch there prints both strings, while the
        // check below can only say that the records differ.
        QCOMPARE(sicReportText(record()), sicReportText(expected));
        QVERIFY(record() == expected);
        QVERIFY(messages_.entries.empty());
    }

    // Saves a picture of each of the six pages for a person to look at; no appearance is judged
    // here. The screenshot folder has to exist beforehand, as saving a pixmap creates no folders.
    void theSheetIsDrawnForTheEye() {
        throughSheet([](QDialog& sheet) {
            for (int page = 0; page < 6; ++page) {
                goToPage(sheet, page);
                QCoreApplication::processEvents();  // the shown page's layout, as a user sees it
                QVERIFY(sheet.grab().save(
                    QStringLiteral(KELPWISE_SCREENSHOTS "/marine-sheet-%1.png").arg(page)));
            }
        });
    }
};

}  // namespace kelpwise

// The generated moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(kelpwise::MarineSheetTest)
#include "marine_sheet_test.moc"
