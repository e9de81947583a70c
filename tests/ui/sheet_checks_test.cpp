/*
 * Drives the freshwater and marine checklist sheets with mouse, key and wheel events and checks
 * what reaches the assessment's record. A test takes an assessment from the bench, sets up its
 * record, and has openSheet build and show the matching dialog around that same record. Controls
 * are then found by number on the page in view. A page's values reach the record when the page is
 * left, so the tests change page before they read an answer back; the SIC grade is written by its
 * own button. Each test runs once per environment through its _data function.
 */
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <variant>

#include "bench_test.h"
#include "gui/checklist/freshwater_checklist_sheet.h"
#include "gui/checklist/marine_checklist_sheet.h"

namespace kelpwise {

using namespace testing;

namespace {

// Messages that note, at the moment each is shown, which page of the sheet is in view.
class WatchingMessages final : public Messages {
public:
    // Starts as a function that does nothing, because calling an empty std::function throws and
    // present calls it for each message.
    std::function<void()> watch = [] {};
    std::vector<std::string> texts;

private:
    // The watch runs before present returns, so it sees the sheet as it stands while the message
    // is up, before the sheet can go on to switch pages.
    void present(const std::string& text, const std::string&, MessageKind) override {
        texts.push_back(text);
        watch();
    }
};

// The dialog owns the tab widget, so tabs is valid only as long as dialog is alive.
struct Sheet {
    std::unique_ptr<QDialog> dialog;
    QTabWidget* tabs = nullptr;
};

// The environment's checklist sheet, built as Assess SIC builds it, and shown.
Sheet openSheet(SiteAssessment& site, UiPorts& ports, bool atSicPage) {
    Sheet sheet;
    if (site.environment() == Environment::Freshwater) {
        sheet.dialog = std::make_unique<FreshwaterChecklistSheet>(site.freshwaterChecklist(), ports,
                                                                  atSicPage);
    } else {
        sheet.dialog =
            std::make_unique<MarineChecklistSheet>(site.marineChecklist(), ports, atSicPage);
    }
    // show() returns at once, unlike exec(), so the test can go on working the open sheet. The
    // isVisible() checks need it too: a child of a hidden dialog is never visible.
    sheet.dialog->show();
    sheet.tabs = sheet.dialog->findChild<QTabWidget*>();
    return sheet;
}

int primaryImpactOf(SiteAssessment& site) {
    // The lambda is compiled for both record types, so both need an impacts.primaryImpact of the
    // same type.
    return std::visit([](auto& record) { return record.impacts.primaryImpact; }, site.checklist);
}

// The environment travels as an int, and each test casts it back after QFETCH. The column name
// must match the variable named in QFETCH.
void addEnvironmentRows() {
    QTest::addColumn<int>("environment");
    QTest::newRow("freshwater") << static_cast<int>(Environment::Freshwater);
    QTest::newRow("marine") << static_cast<int>(Environment::Marine);
}

}  // namespace

class SheetChecksTest : public BenchTest {
    Q_OBJECT

private:
    SiteAssessment& site(Environment environment) { return bench_.app->assessment(environment); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Qt lets a list have a current row with no entry selected: a Tab onto it gives the
    // focus frame only, and Ctrl+click takes a selection away. Neither may grade.
    void calculateSicGradesOnlyASelectedEntry_data() { addEnvironmentRows(); }
    void calculateSicGradesOnlyASelectedEntry() {
        QFETCH(int, environment);
        SiteAssessment& assessment = site(static_cast<Environment>(environment));
        const bool fresh = assessment.environment() == Environment::Freshwater;
        // What primaryImpact must still read after a click on the button with nothing selected: 19
        // for freshwater, 18 for marine.
        const int noGrade = fresh ? 19 : 18;
        // Three rows cause an effect, none chosen yet: the list holds three, none selected.
        const std::vector<int> rows =
            fresh ? std::vector<int>{2, 5, 9} : std::vector<int>{4, 9, 16};
        // The record is filled before the sheet is built, since the list is counted straight after
        // opening with no page change to refresh it.
        std::visit(
            [&rows](auto& record) {
                for (int row : rows) {
                    record.impacts.setPresent(row, true);
                    record.impacts.setCausesEffect(row, true);
                }
            },
            assessment.checklist);
        Sheet sheet = openSheet(assessment, bench_.ports, true);
        // This reference stays with the SIC page when another page comes into view, so the clicks
        // on it further down wait until page 5 is back.
        QWidget& page = on(*sheet.dialog);
        auto* list = control<QListWidget>(page, 1073);
        QCOMPARE(list->count(), 3);
        QVERIFY(list->selectedItems().isEmpty());

        // A widget gets keyboard focus only in the active window. Without this step the list would
        // not receive its focus event, and the current row checked below would not be set.
        sheet.dialog->activateWindow();
        QApplication::processEvents();
        QVERIFY(sheet.dialog->isActiveWindow());
        list->setFocus(Qt::TabFocusReason);  // what Tab onto the list does
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->selectedItems().isEmpty());
        click(page, 1159);
        QCOMPARE(primaryImpactOf(assessment), noGrade);
        QCOMPARE(text(page, 1160), QString{});

        // visualItemRect answers in viewport coordinates, so the mouse events go to the viewport
        // and not to the list itself.
        const QPoint second = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QVERIFY(list->item(1)->isSelected());
        // Ctrl+click turns the selection off but leaves the row current. Both are checked first,
        // or the click on the button would not test the case meant here.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(list->selectedItems().isEmpty());
        click(page, 1159);
        QCOMPARE(primaryImpactOf(assessment), noGrade);
        QCOMPARE(text(page, 1160), QString{});

        // Leaving and coming back shows no selection the officer did not make.
        goToPage(*sheet.dialog, 3);
        goToPage(*sheet.dialog, 5);
        QVERIFY(list->selectedItems().isEmpty());
        click(page, 1159);
        QCOMPARE(primaryImpactOf(assessment), noGrade);

        // A selected entry grades.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        click(page, 1159);
        // The record keeps the row's number, not its place in the list: the entry at index 1 is 5
        // for freshwater and 9 for marine.
        QCOMPARE(primaryImpactOf(assessment), rows[1]);
        QVERIFY(!text(page, 1160).isEmpty());
    }

    // A Yes/No pair shows the record's answer on its button, Yes first, neither when it is
    // unanswered; leaving the page takes the checked button back as the answer.
    void aYesNoAnswerIsItsButton_data() {
        QTest::addColumn<int>("environment");
        QTest::addColumn<int>("given");  // YesNoAnswer
        for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
            const char* name = environment == Environment::Freshwater ? "freshwater" : "marine";
            for (const auto& [answer, word] :
                 {std::pair{YesNoAnswer::Yes, "yes"}, std::pair{YesNoAnswer::No, "no"},
                  std::pair{YesNoAnswer::NotAnswered, "not answered"}}) {
                QTest::addRow("%s %s", name, word)
                    << static_cast<int>(environment) << static_cast<int>(answer);
            }
        }
    }
    void aYesNoAnswerIsItsButton() {
        QFETCH(int, environment);
        QFETCH(int, given);
        const auto answer = static_cast<YesNoAnswer>(given);
        SiteAssessment& assessment = site(static_cast<Environment>(environment));
        // Both lambdas spell out a reference as return type. With a deduced type they would return
        // a copy, and the assignment below could not reach the record.
        const auto loading = [&assessment]() -> YesNoAnswer& {
            return std::visit([](auto& record) -> YesNoAnswer& { return record.seasonalLoading; },
                              assessment.checklist);
        };
        loading() = answer;
        Sheet sheet = openSheet(assessment, bench_.ports, false);
        goToPage(*sheet.dialog, 2);
        constexpr int kYesButton = 1155;
        constexpr int kNoButton = 1063;
        QCOMPARE(checked(on(*sheet.dialog), kYesButton), answer == YesNoAnswer::Yes);
        QCOMPARE(checked(on(*sheet.dialog), kNoButton), answer == YesNoAnswer::No);

        // Picks the button that is not checked yet: Yes becomes No, while No and unanswered become
        // Yes. The answer therefore has to change, and a page that wrote nothing back would fail.
        const bool yes = answer != YesNoAnswer::Yes;
        click(on(*sheet.dialog), yes ? kYesButton : kNoButton);
        goToPage(*sheet.dialog, 3);
        QCOMPARE(loading(), yes ? YesNoAnswer::Yes : YesNoAnswer::No);
    }

    // The wind direction is the entry selected: one taken away by Ctrl+click is gone.
    void theWindDirectionIsTheSelectedEntry_data() { addEnvironmentRows(); }
    void theWindDirectionIsTheSelectedEntry() {
        QFETCH(int, environment);
        SiteAssessment& assessment = site(static_cast<Environment>(environment));
        const auto direction = [&assessment] {
            return std::visit([](auto& record) { return record.windDirection; },
                              assessment.checklist);
        };
        Sheet sheet = openSheet(assessment, bench_.ports, false);
        goToPage(*sheet.dialog, 2);
        auto* list = control<QListWidget>(on(*sheet.dialog), 1157);
        const QPoint east = list->visualItemRect(list->item(3)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, east);
        goToPage(*sheet.dialog, 3);
        QCOMPARE(direction(), 3);

        goToPage(*sheet.dialog, 2);
        QVERIFY(list->item(3)->isSelected());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, east);
        // The row is still current although nothing is selected, so a page that went by
        // currentRow() would record 3 again instead of -1.
        QCOMPARE(list->currentRow(), 3);
        goToPage(*sheet.dialog, 3);
        QCOMPARE(direction(), -1);
        goToPage(*sheet.dialog, 2);
        QVERIFY(list->selectedItems().isEmpty());
    }

    // The validation message appears over the page that holds the failing field, whatever
    // way the user tries to leave it.
    void aFailingValueIsCheckedBeforeTheTabSwitches_data() {
        QTest::addColumn<int>("environment");
        QTest::addColumn<QString>("way");
        for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
            const char* name = environment == Environment::Freshwater ? "freshwater" : "marine";
            for (const char* way : {"click", "arrow key", "ctrl+tab", "wheel"}) {
                QTest::addRow("%s, %s", name, way)
                    << static_cast<int>(environment) << QString::fromLatin1(way);
            }
        }
    }
    void aFailingValueIsCheckedBeforeTheTabSwitches() {
        QFETCH(int, environment);
        QFETCH(QString, way);
        WatchingMessages messages;
        // Only the messages differ from the bench's own ports. Both locals are declared before the
        // sheet, so they are destroyed after it.
        UiPorts ports{messages, bench_.files, bench_.runner, bench_.sites, bench_.questions};
        Sheet sheet = openSheet(site(static_cast<Environment>(environment)), ports, false);
        QWidget* siteId = sheet.tabs->widget(0);
        QWidget* landUse = sheet.tabs->widget(1);
        auto* easting = control<QLineEdit>(*siteId, 1245);
        // The easting is one above the upper limit of 3000000. The other field gets a value that
        // draws no message, so the single message expected below is the easting's.
        control<QLineEdit>(*siteId, 1244)->setText(QStringLiteral("6000000"));
        easting->setText(QStringLiteral("3000001"));
        auto* bar = sheet.tabs->findChild<QTabBar*>();

        const auto leaveSiteId = [&] {
            if (way == QStringLiteral("click")) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            } else if (way == QStringLiteral("arrow key")) {
                QTest::keyClick(bar, Qt::Key_Right);
            } else if (way == QStringLiteral("ctrl+tab")) {
                // The key goes to the field, which does not use it, and travels up through its
                // parents to the tab widget.
                QTest::keyClick(easting, Qt::Key_Tab, Qt::ControlModifier);
            } else {
                // An angle delta of -120 is one notch of a common wheel turned down, which moves
                // the tab bar on by one tab.
                const QPointF at = bar->tabRect(0).center();
                QWheelEvent down(at, bar->mapToGlobal(at), QPoint{}, QPoint{0, -120}, Qt::NoButton,
                                 Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(bar, &down);
            }
        };

        // Each starts at the value that fails its check, so a watch that never ran cannot pass for
        // a good result.
        int pageAtMessage = -1;
        bool siteIdInView = false;
        bool landUseInView = true;
        messages.watch = [&] {
            pageAtMessage = sheet.tabs->currentIndex();
            siteIdInView = siteId->isVisible();
            landUseInView = landUse->isVisible();
        };
        leaveSiteId();
        QCOMPARE(
            messages.texts,
            std::vector<std::string>{
                "NZMS easting (metres): Please enter an integer between 2000000 and 3000000."});
        QCOMPARE(pageAtMessage, 0);
        QVERIFY(siteIdInView);
        QVERIFY(!landUseInView);
        QCOMPARE(sheet.tabs->currentIndex(), 0);
        QVERIFY(siteId->isVisible());
        QCOMPARE(sheet.dialog->focusWidget(), easting);

        // Put right, the same way leaves the page, once.
        easting->setText(QStringLiteral("2500000"));
        // The message count stays at 1 afterwards, which shows that a corrected value leaves
        // without a second complaint.
        leaveSiteId();
        QCOMPARE(sheet.tabs->currentIndex(), 1);
        QVERIFY(landUse->isVisible());
        QCOMPARE(messages.texts.size(), std::size_t{1});
    }
};

}  // namespace kelpwise

QTEST_MAIN(kelpwise::SheetChecksTest)
#include "sheet_checks_test.moc"
