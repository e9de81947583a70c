/*
 * Drives TableSiteDialog and QtTableSiteChooser with mouse and keyboard and compares what they
 * show and return. Tables come from HandTable in memory, from an export on disk, or from text
 * parsed in place. Tests of the display build the dialog themselves and find its widgets by object
 * name. Tests of the result queue a script in runner_ and then call choose(), which opens the
 * dialog through that runner; the script works the open dialog, and the returned choice is
 * compared afterwards. The script therefore has to be queued before choose() is called.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/qt_dialog_ports.h"
#include "gui/qt_text.h"
#include "gui/table_site_dialog.h"
#include "hand_table.h"
#include "scripted_ports.h"

// Lets the optional choice be a column type in a data-driven test, since addColumn and QFETCH need
// a registered metatype. The macro specializes a Qt template, so it has to stay outside the
// kelpwise namespace.
Q_DECLARE_METATYPE(std::optional<kelpwise::TableSiteChoice>)

namespace kelpwise {

using namespace testing;

namespace {

// Records a failure when the list is missing but still returns null, because qFail does not leave
// the calling test. QVERIFY cannot be used here: it expands to a plain return, which a function
// with a result does not allow.
QListWidget* siteList(QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("sites"));
    if (list == nullptr) {
        QTest::qFail("the dialog has no site list", __FILE__, __LINE__);
    }
    return list;
}

// Gives null when no combo box has that object name; the callers here dereference the result
// without a check, so a renamed box crashes the test instead of failing it.
QComboBox* columnBox(QDialog& dialog, const char* name) {
    return dialog.findChild<QComboBox*>(QString::fromLatin1(name));
}

QCheckBox* monthFirstBox(QDialog& dialog) {
    return dialog.findChild<QCheckBox*>(QStringLiteral("monthFirst"));
}

// Collects the row texts from top to bottom, so that one QCOMPARE checks wording, order and number
// of rows together.
QStringList rowsOf(QListWidget& list) {
    QStringList rows;
    for (int i = 0; i < list.count(); ++i) {
        rows << list.item(i)->text();
    }
    return rows;
}

// Presses a row with the mouse as the user does: on the spot the list draws it.
void clickRow(QListWidget& list, int row) {
    // The click goes to the viewport because a Qt item view takes mouse input there, and
    // visualItemRect is given in viewport coordinates.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(row)).center());
}

// As a window system sends a double-click to a widget: a click, then the second press as a
// double-click.
void doubleClickRow(QListWidget& list, int row) {
    const QPoint at = list.visualItemRect(list.item(row)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

// Buttons are found by their number written as the object name: 1 is OK and 2 is Cancel. The
// visibility check needs a shown dialog. A failing QVERIFY returns from this helper only, so the
// caller carries on with the failure already recorded.
void clickButton(QDialog& dialog, int number) {
    auto* button = dialog.findChild<QPushButton*>(QString::number(number));
    QVERIFY(button != nullptr && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

// The site picker that "Import data" opens for a table of several sites, or whose dates read
// either way.
class TableSiteDialogTest : public QObject {
    Q_OBJECT

private:
    // Shared by the test functions: scripts holds what to do with the dialogs still to be opened,
    // opened holds the names of those that were.
    ScriptedModalRunner runner_;

private slots:
    // Runs once before the tests and fixes the default locale, so that text formatted through it
    // does not vary with the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // Qt Test calls this before each test function and each data row, so a script left over by a
    // failed row cannot run in the next one.
    void init() {
        runner_.scripts.clear();
        runner_.opened.clear();
    }

    void eachRowShowsTheSiteItsSamplesAndTheirDates() {
        const HandTable sites(HandTable::threeSites(), false);
        TableSiteDialog dialog(sites.table, "lab-export.csv");
        // The scroll bar range read below depends on the laid-out size, so the dialog is shown
        // first.
        dialog.show();
        QListWidget* list = siteList(dialog);
        QVERIFY(list != nullptr);
        // The wording follows the count and the dates: 12 samples give a plural and a range, while
        // one sample gives the singular and a single date. A comma or quotation marks in a name
        // appear unchanged.
        QCOMPARE(rowsOf(*list),
                 (QStringList{QStringLiteral("Sunny Cove, North  (12 samples, 2024-01-15 to "
                                             "2024-03-02)"),
                              QStringLiteral("Harbour Steps  (1 sample, 2024-01-15)"),
                              QStringLiteral("The \"Point\"  (2 samples, 2023-12-30 to "
                                             "2024-01-05)")}));
        // The current row and the selection are separate states in Qt, so both are checked: the
        // first site has to be chosen already when the dialog opens.
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->item(0)->isSelected());
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);  // each row shows whole
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose a Site"));
        // The explanation names the file and how many sites it holds.
        const auto labels = dialog.findChildren<QLabel*>();
        // The labels are searched by text because this one is not looked up by an object name.
        // Only the start of its sentence is matched here.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
            return label->text().contains(
                QStringLiteral("\"lab-export.csv\" holds the samples "
                               "of 3 sites"));
        }));
    }

    // What the reader makes of a real export shows as it is.
    void aTableReadFromAFileShowsItsSites() {
        // KELPWISE_TEST_DATA is a string literal given to the build, joined to the rest of the
        // path at compile time.
        const TableReadResult table =
            readSampleTableFile(KELPWISE_TEST_DATA "/tables/lab-export.csv", "");
        QVERIFY(table.isTable && !table.error);
        TableSiteDialog dialog(table, "lab-export.csv");
        QListWidget* list = siteList(dialog);
        QVERIFY(list != nullptr);
        QCOMPARE(rowsOf(*list),
                 (QStringList{QStringLiteral("Sunny Cove, North  (3 samples, 2023-11-30 to "
                                             "2024-01-22)"),
                              QStringLiteral("Harbour Steps  (2 samples, 2023-11-02 to "
                                             "2024-01-15)"),
                              QStringLiteral("The \"Point\"  (1 sample, 2023-12-30)")}));
    }

    // A site with a bad row is listed, and says so; one of bad rows only has no samples.
    void aSiteWithABadRowSaysSo() {
        // North has one good row. South has one bad row (abc) and one good one, so it counts 1
        // sample and shows only the good row's date, 2024-01-17. East's single row is bad, so it
        // has neither a count nor a date to show.
        const std::string text =
            "Site,Date,Count\nNorth,2024-01-15,5\nSouth,2024-01-16,abc\nSouth,2024-01-17,"
            "4\nEast,2024-01-18,x\n";
        const TableReadResult table = readSampleTable({text, "bad-rows.csv", ""});
        // A bad count does not set the error of the whole table; it is reported on the row of its
        // site.
        QVERIFY(table.isTable && !table.error);
        TableSiteDialog dialog(table, "bad-rows.csv");
        QListWidget* list = siteList(dialog);
        QVERIFY(list != nullptr);
        QCOMPARE(rowsOf(*list),
                 (QStringList{QStringLiteral("North  (1 sample, 2024-01-15)"),
                              QStringLiteral("South  (1 sample, 2024-01-17; a bad row, not "
                                             "importable)"),
                              QStringLiteral("East  (no samples; a bad row, not importable)")}));
    }

    void theMonthFirstBoxShowsOnlyWhereTheDatesReadEitherWay_data() {
        QTest::addColumn<int>("sites");
        QTest::addColumn<bool>("ambiguous");
        QTest::newRow("three sites, dates read one way") << 3 << false;
        QTest::newRow("three sites, dates read either way") << 3 << true;
        // With one site there is nothing to pick between, but the order of day and month is still
        // open, so the box has to show here too.
        QTest::newRow("one site, dates read either way") << 1 << true;
    }

    void theMonthFirstBoxShowsOnlyWhereTheDatesReadEitherWay() {
        QFETCH(int, sites);
        QFETCH(bool, ambiguous);
        std::vector<HandTable::Site> rows = HandTable::threeSites();
        // Keeps the first sites of the hand-made three. Asking for more than three would append
        // default-made sites, so the data rows stay at 1 or 3.
        rows.resize(static_cast<std::size_t>(sites));
        const HandTable table(rows, ambiguous);
        TableSiteDialog dialog(table.table, "export.csv");
        // Without show() isVisible() is false for every child widget, and the rows that expect the
        // box would fail.
        dialog.show();
        QCOMPARE(siteList(dialog)->count(), sites);
        QCheckBox* box = monthFirstBox(dialog);
        QVERIFY(box != nullptr);
        QCOMPARE(box->isVisible(), ambiguous);
        QVERIFY(!box->isChecked());  // day first unless the officer says otherwise
        // The explanation has to appear and disappear together with the box, so both are compared
        // with the same flag.
        const auto labels = dialog.findChildren<QLabel*>();
        const bool explained = std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
            return label->text().contains(QStringLiteral("reads either way"));
        });
        QCOMPARE(explained, ambiguous);
    }

    // The Qt chooser runs the dialog through the modal runner and gives back what was picked.
    void theChooserGivesWhatWasPicked_data() {
        QTest::addColumn<bool>("ambiguous");
        QTest::addColumn<QString>("way");
        QTest::addColumn<std::optional<TableSiteChoice>>("expected");
        // The name serves twice: as the tag of the data row and as the way that the script below
        // compares against. Both spellings must stay identical, since a name that matches no
        // branch leaves the dialog untouched.
        const auto row = [](const char* name, bool ambiguous,
                            const std::optional<TableSiteChoice>& c) {
            QTest::newRow(name) << ambiguous << QString::fromLatin1(name) << c;
        };
        // The site in a choice is an index from 0, so "row 2" in a name stands for 1 here. The
        // columns are left at their default and are not compared by this test.
        row("OK at once", false, TableSiteChoice{0, false});
        row("row 2, month first, OK", true, TableSiteChoice{1, true});
        row("row 3 by the arrow keys, Return", true, TableSiteChoice{2, false});
        row("month first by Space, Return", true, TableSiteChoice{0, true});
        row("Alt+S to the list, Down, Return", false, TableSiteChoice{1, false});
        row("double-click on row 2", false, TableSiteChoice{1, false});
        // Cancel and Escape come after a row or the box was changed, so an empty result also shows
        // that such changes are dropped.
        row("row 2, Cancel", true, std::nullopt);
        row("month first, Escape", true, std::nullopt);
    }

    void theChooserGivesWhatWasPicked() {
        QFETCH(bool, ambiguous);
        QFETCH(QString, way);
        QFETCH(std::optional<TableSiteChoice>, expected);
        const HandTable sites(HandTable::threeSites(), ambiguous);
        // Only queued here; it runs inside choose() below, while the captured way is still in
        // scope. A QVERIFY that fails in it returns from the lambda, not from the test.
        runner_.scripts.push_back([&way](QDialog& dialog) {
            QListWidget* list = siteList(dialog);
            QCheckBox* box = monthFirstBox(dialog);
            QVERIFY(list != nullptr && box != nullptr);
            if (way == QStringLiteral("OK at once")) {
                clickButton(dialog, 1);
            } else if (way == QStringLiteral("row 2, month first, OK")) {
                clickRow(*list, 1);
                QTest::mouseClick(box, Qt::LeftButton);
                clickButton(dialog, 1);
            } else if (way == QStringLiteral("row 3 by the arrow keys, Return")) {
                // Row 0 is current when the dialog opens, so two presses of Down go 0, 1, 2 and
                // end on the third site.
                list->setFocus();
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
            } else if (way == QStringLiteral("month first by Space, Return")) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Space);
                QTest::keyClick(box, Qt::Key_Return);
            } else if (way == QStringLiteral("Alt+S to the list, Down, Return")) {
                // Qt handles an Alt shortcut only in the active window, and activation may arrive
                // as an event. The events are processed and the result checked first, so a window
                // that stays inactive is reported as such and not as a broken shortcut.
                dialog.activateWindow();
                QCoreApplication::processEvents();
                QCOMPARE(QApplication::activeWindow(), &dialog);
                // Focus is put on OK first, so the list can only have it afterwards if the
                // shortcut moved it there.
                dialog.findChild<QPushButton*>(QStringLiteral("1"))->setFocus();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
                QCOMPARE(QApplication::focusWidget(), list);  // the caption's buddy
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
            } else if (way == QStringLiteral("double-click on row 2")) {
                doubleClickRow(*list, 1);
            } else if (way == QStringLiteral("row 2, Cancel")) {
                clickRow(*list, 1);
                clickButton(dialog, 2);
            } else if (way == QStringLiteral("month first, Escape")) {
                QTest::mouseClick(box, Qt::LeftButton);
                QTest::keyClick(&dialog, Qt::Key_Escape);
            }
        });
        QtTableSiteChooser chooser(runner_);
        // The empty last argument means that no way to read the table again is given; these rows
        // choose a site and a date order only.
        const std::optional<TableSiteChoice> choice = chooser.choose(sites.table, "export.csv", {});
        // An empty queue proves that the script really ran. Without this check a chooser that
        // opened nothing would pass the rows that expect no choice.
        QVERIFY(runner_.scripts.empty());
        QCOMPARE(runner_.opened, std::vector<QString>{QStringLiteral("tableSite")});
        QCOMPARE(choice.has_value(), expected.has_value());
        // has_value() was compared just above; the values are read only when both sides have one,
        // as dereferencing an empty optional is undefined.
        if (choice && expected) {
            QCOMPARE(choice->site, expected->site);
            QCOMPARE(choice->monthFirst, expected->monthFirst);
        }
    }

    // Names are bytes as read: valid UTF-8 shows as it is, every other byte as Windows-1252.
    void aSiteNameShowsByTheTextRule_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // The literal is split after the escape because a hex escape takes in every hex digit that
        // follows, and the next letter is an a. Byte E7 is ç and byte 96 an en dash in
        // Windows-1252.
        QTest::newRow("Windows-1252") << QByteArray(
                                             "Pla\xE7"
                                             "a Nova \x96 Sul")
                                      << QStringLiteral(u"Plaça Nova – Sul");
        // The same name in UTF-8: C3 A7 is ç and E2 80 93 the en dash, so both rows must show the
        // same text.
        QTest::newRow("UTF-8") << QByteArray(
                                      "Pla\xC3\xA7"
                                      "a Nova \xE2\x80\x93 Sul")
                               << QStringLiteral(u"Plaça Nova – Sul");
        QTest::newRow("no name") << QByteArray() << QStringLiteral("(no name)");
    }

    void aSiteNameShowsByTheTextRule() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // The name under test is in row 0; the second site makes this a table of several sites.
        const HandTable sites({{bytes.toStdString(), 4, {2024, 6, 1}, {2024, 6, 29}},
                               {"Bay 2", 1, {2024, 6, 1}, {2024, 6, 1}}},
                              false);
        TableSiteDialog dialog(sites.table, "portal.tsv");
        QCOMPARE(siteList(dialog)->item(0)->text(),
                 shown + QStringLiteral("  (4 samples, 2024-06-01 to 2024-06-29)"));
    }

    // The file's name is bytes too, and shows as it is, "%2" included.
    void theExplanationNamesTheFile_data() {
        QTest::addColumn<QByteArray>("fileName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("lab-export.csv") << QStringLiteral("lab-export.csv");
        // A name that itself holds a marker would be damaged if another arg() were applied to the
        // text after the name had been put in.
        QTest::newRow("a place marker")
            << QByteArray("100%2 e.coli.csv") << QStringLiteral("100%2 e.coli.csv");
        QTest::newRow("Windows-1252") << QByteArray(
                                             "Bah\xED"
                                             "a.csv")
                                      << QStringLiteral(u"Bahía.csv");
    }

    void theExplanationNamesTheFile() {
        QFETCH(QByteArray, fileName);
        QFETCH(QString, shown);
        const HandTable sites(HandTable::threeSites(), false);
        TableSiteDialog dialog(sites.table, fileName.toStdString());
        // A single arg() fills %1 and does not look at the inserted text again, so "100%2
        // e.coli.csv" stays whole in the expected sentence.
        const QString expected = QStringLiteral(
                                     "\"%1\" holds the samples of 3 sites. Choose the "
                                     "site to import.")
                                     .arg(shown);
        const auto labels = dialog.findChildren<QLabel*>();
        QVERIFY2(
            std::any_of(labels.begin(), labels.end(),
                        [&expected](const QLabel* label) { return label->text() == expected; }),
            qPrintable(expected));
    }

    // A table of many sites keeps the dialog on the screen: the list scrolls.
    void manySitesFitTheScreen() {
        std::vector<HandTable::Site> rows;
        for (int i = 0; i < 300; ++i) {
            rows.push_back({"Site " + std::to_string(i), 10, {2020, 1, 1}, {2024, 12, 31}});
        }
        // The dates are made ambiguous as well, so the month-first box and its explanation take up
        // height beside the 300 rows.
        const HandTable sites(rows, true);
        TableSiteDialog dialog(sites.table, "export.csv");
        dialog.show();
        const QRect area = dialog.screen()->availableGeometry();
        // frameGeometry() includes the window's title bar and borders, and availableGeometry()
        // leaves out areas the desktop keeps for itself, so the whole window has to fit the usable
        // part.
        QVERIFY(area.contains(dialog.frameGeometry()));
        QListWidget* list = siteList(dialog);
        QCOMPARE(list->count(), 300);
        // A maximum above 0 means that the rows do not fit into the view and the list scrolls.
        QVERIFY(list->verticalScrollBar()->maximum() > 0);
    }

    // Saves a picture for a person to look at. The test itself checks only that a file was written
    // and is not empty, so a change in appearance does not fail it.
    void theDialogIsDrawnForTheEye() {
        const QString folder = QStringLiteral(KELPWISE_SCREENSHOTS) + QLatin1Char('/');
        QDir().mkpath(folder);
        const HandTable sites(HandTable::threeSites(), true);
        TableSiteDialog dialog(sites.table, "lab-export.csv");
        dialog.show();
        const QString file = folder + QStringLiteral("table-site.png");
        QVERIFY(dialog.grab().save(file));
        QVERIFY(QFile(file).size() > 0);
    }
    // The three column choices show what was found; without a way to read the table again
    // they cannot change.
    void theColumnChoicesShowWhatWasFound() {
        const TableReadResult table =
            readSampleTableFile(KELPWISE_TEST_DATA "/tables/lab-export.csv", "");
        QVERIFY(table.isTable && !table.error);
        TableSiteDialog dialog(table, "lab-export.csv");
        dialog.show();
        QCOMPARE(columnBox(dialog, "siteColumn")->currentText(), QStringLiteral("1. Site"));
        QCOMPARE(columnBox(dialog, "dateColumn")->currentText(), QStringLiteral("2. Sample Date"));
        QCOMPARE(columnBox(dialog, "countColumn")->currentText(),
                 QStringLiteral("3. E. coli (MPN/100 mL)"));
        // The dialog is built without a rereader here, so the box shows its column but is
        // disabled.
        QVERIFY(!columnBox(dialog, "countColumn")->isEnabled());
        // Columns that the reader found by itself are not reported as a choice.
        QVERIFY(dialog.choice().columns.empty());
    }

    // A table whose count is not clear opens with no site and OK off; choosing the count
    // reads the table again and shows its sites, and the choice carries the columns.
    void choosingAColumnReadsTheTableAgain() {
        // Result and Count both hold plain numbers, so either could be the count and the reader
        // cannot settle on one.
        const std::string text =
            "Beach,Date,Result,Count\nWeir,2024-06-01,1,50\nPier,2024-06-02,2,60\n"
            "Weir,2024-06-09,1,70\n";
        const TableReadResult table = readSampleTable({text, "unclear.csv", "Named"});
        QVERIFY(table.error && table.columns.anyUnclear());
        int reads = 0;
        // Stands in for reading the file again: it parses the same text with the chosen columns
        // and counts the calls. It captures locals by reference, which holds because choose() is
        // called in this same scope.
        const TableRereader reread = [&](const TableColumnChoice& columns) {
            ++reads;
            TableOptions options;
            options.columns = columns;
            return readSampleTable({text, "unclear.csv", "Named"}, options);
        };
        runner_.scripts.push_back([&](QDialog& dialog) {
            QListWidget* list = siteList(dialog);
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("1"));
            QComboBox* count = columnBox(dialog, "countColumn");
            QCOMPARE(list->count(), 0);
            QVERIFY(!ok->isEnabled());
            QCOMPARE(count->currentText(), QStringLiteral("(choose)"));
            auto* problem = dialog.findChild<QLabel*>(QStringLiteral("columnProblem"));
            QVERIFY(problem->isVisible());
            QVERIFY(problem->text().contains(QStringLiteral("could be the count")));

            // By the keyboard, as the officer does: Alt+U to the count, End to its last column.
            dialog.activateWindow();
            QCoreApplication::processEvents();
            QTest::keyClick(&dialog, Qt::Key_U, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), count);
            // End moves to the last entry of the box, which is the fourth column of the text.
            QTest::keyClick(count, Qt::Key_End);
            QCOMPARE(count->currentText(), QStringLiteral("4. Count"));
            // One change of the column must read the table once, not once for each entry passed
            // over.
            QCOMPARE(reads, 1);
            // With the fourth column as the count, Weir has the rows of 06-01 and 06-09 and Pier
            // the one of 06-02. The sites stand in the order in which they first appear.
            QCOMPARE(rowsOf(*list), (QStringList{QStringLiteral("Weir  (2 samples, 2024-06-01 to "
                                                                "2024-06-09)"),
                                                 QStringLiteral("Pier  (1 sample, 2024-06-02)")}));
            QVERIFY(ok->isEnabled());
            QVERIFY(!problem->isVisible());

            // No site column: the table is one site, named as it was given.
            QComboBox* site = columnBox(dialog, "siteColumn");
            site->setFocus();
            // Home goes to the first entry, the one for no site column. The three rows then form a
            // single site under the name passed to readSampleTable.
            QTest::keyClick(site, Qt::Key_Home);
            QCOMPARE(site->currentText(), QStringLiteral("(none: one site)"));
            QCOMPARE(rowsOf(*list).size(), 1);
            QVERIFY(list->item(0)->text().startsWith(QStringLiteral("Named  (3 samples")));
            QTest::keyClick(site, Qt::Key_Down);  // back to the Beach column
            QCOMPARE(rowsOf(*list).size(), 2);
            clickRow(*list, 1);
            clickButton(dialog, 1);
        });
        QtTableSiteChooser chooser(runner_);
        const std::optional<TableSiteChoice> choice = chooser.choose(table, "unclear.csv", reread);
        QVERIFY(runner_.scripts.empty());
        QVERIFY(choice.has_value());
        QCOMPARE(choice->site, std::size_t{1});
        // Picks count columns from 0 while the box labels count from 1, so "4. Count" is at(3).
        QVERIFY(choice->columns[ColumnRole::Count] == ColumnPick::at(3));
        QVERIFY(choice->columns[ColumnRole::Site] == ColumnPick::at(0));
        // The date box was never touched, yet its column is in the choice too: once a column has
        // been chosen by hand, the three roles are returned together.
        QVERIFY(choice->columns[ColumnRole::Date] == ColumnPick::at(1));
    }
};

}  // namespace kelpwise

// Supplies a main() that creates the QApplication the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(kelpwise::TableSiteDialogTest)
#include "table_site_dialog_test.moc"
