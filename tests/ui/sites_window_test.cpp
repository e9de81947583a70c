/*
 * Tests the Sites window from the menu button to its csv and pdf, mostly by comparing it with the
 * command line grader run on the same files. The helpers write data files, tables and saved
 * assessments under the current folder, and openFolder has the window read them and waits for
 * readingEnded, since the reading is done on a thread of its own. Tests then look at the rows
 * through the table view's model, which follows the sorting and the filters. Answers for file
 * dialogs, site questions and nested dialogs are queued in the bench before the click that uses
 * them, because that click does not return until they are used.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assessment/combined_file.h"
#include "bench_test.h"
#include "gui/environment_menu_dialog.h"
#include "gui/site_reading.h"
#include "gui/site_rows_model.h"
#include "gui/sites_window.h"
#include "mac/mac_grade.h"

namespace kelpwise {

using namespace testing;

namespace {

// The controls carry these numbers as their object names. This one is looked up in the menu, the
// others in the Sites window.
constexpr int kManySites = 1500;  // the menu's button
constexpr int kOpenFiles = 1501;
constexpr int kOpenFolder = 1502;
constexpr int kTextFilter = 1503;
constexpr int kGradeFilter = 1504;
constexpr int kCounts = 1505;
constexpr int kTable = 1506;
constexpr int kCancel = 1508;
constexpr int kExport = 1509;
constexpr int kReport = 1510;

// The fields of a csv line whose fields hold no comma.
std::vector<std::string> fieldsOf(const std::string& line) {
    // Empty fields are kept: "a,,b" gives "a", "" and "b", and an empty line gives one empty
    // field.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma = line.find(','); comma != std::string::npos;
         comma = line.find(',', start)) {
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    // The last field has no comma after it, so it is added outside the loop. The result has one
    // field more than the line has commas.
    fields.push_back(line.substr(start));
    return fields;
}

// Five seasons of 22 samples, most of them `count` and every fifth a tenth of it: the Hazen
// 95th percentile is `count`, so the count picks the grade.
std::vector<std::string> seasonsOf(int count) {
    std::vector<std::string> samples;
    for (int year = 2020; year <= 2024; ++year) {
        // In each season i = 0, 5, 10, 15 and 20 get the tenth, which makes 25 low values among
        // 110. The Hazen rank of the 95th percentile is 0.5 + 0.95 x 110 = 105, well inside the 85
        // high ones.
        for (int i = 0; i < 22; ++i) {
            const int value = i % 5 == 0 ? count / 10 : count;
            // The first eleven samples fall on 1 to 11 June and the rest on 1 to 11 July, so no
            // two samples of a season share a date: i = 0 is 6,1 and i = 21 is 7,11.
            samples.push_back(std::to_string(year) + "," + std::to_string(6 + i / 11) + "," +
                              std::to_string(1 + i % 11) + "," + std::to_string(value));
        }
    }
    return samples;
}

void writeFile(const QString& name, const std::string& text) {
    // An ofstream does not make missing folders, so the path is made first; mkpath also succeeds
    // when the folder is already there.
    QDir().mkpath(QFileInfo(name).absolutePath());
    // Binary mode keeps the \r\n of the texts as written on every platform.
    std::ofstream out(name.toStdString(), std::ios::binary);
    out << text;
}

void writeDataFile(const QString& name, const std::string& site, int count) {
    // The five commas after the site name fill the line up to the six columns of the header. Each
    // sample brings four fields, and the method and depth added below make six again.
    std::string text = site + ",,,,,\r\nyear,month,day,count,method,depth\r\n";
    for (const std::string& sample : seasonsOf(count)) {
        text += sample + ",A,S\r\n";
    }
    writeFile(name, text);
}

// A portal's table of several sites, one row a sample, the sites interleaved.
void writeTable(const QString& name, const std::vector<std::pair<std::string, int>>& sites) {
    // At least one site must be given, because the loop below takes its length from the first
    // one's samples. That length holds for all of them, as seasonsOf gives 110 samples whatever
    // the count.
    std::string text = "Beach Name,Sample Date,E. coli (MPN/100 mL),Notes\r\n";
    std::vector<std::vector<std::string>> samples;
    samples.reserve(sites.size());
    for (const auto& [site, count] : sites) {
        samples.push_back(seasonsOf(count));
    }
    for (std::size_t i = 0; i < samples.front().size(); ++i) {
        // With the sites in the inner loop, neighbouring rows belong to different sites, so a
        // reader has to gather a site's samples by name and not by runs of rows.
        for (std::size_t s = 0; s < sites.size(); ++s) {
            // "2020,6,1,200" as "2020-06-01"
            const std::vector<std::string> f = fieldsOf(samples[s][i]);
            // Pads a month or day to two digits: "6" becomes "06" and "11" stays.
            const auto two = [](const std::string& n) { return n.size() < 2 ? "0" + n : n; };
            text += "\"" + sites[s].first + "\"," + f[0] + "-" + two(f[1]) + "-" + two(f[2]) + "," +
                    f[3] + ",\r\n";
        }
    }
    writeFile(name, text);
}

// A long export, one row a measurement: every visit's E. coli and its Enterococci, which a
// freshwater grade leaves out of the grade (and says so).
void writeLongTable(const QString& name, const std::vector<std::pair<std::string, int>>& sites) {
    // The two rows of a visit share site and date, and only the characteristic's name tells them
    // apart.
    std::string text = "Site,ActivityStartDate,CharacteristicName,ResultMeasureValue\r\n";
    for (const auto& [site, count] : sites) {
        for (const std::string& sample : seasonsOf(count)) {
            const std::vector<std::string> f = fieldsOf(sample);
            const auto two = [](const std::string& n) { return n.size() < 2 ? "0" + n : n; };
            const std::string visit = site + "," + f[0] + "-" + two(f[1]) + "-" + two(f[2]);
            text += visit + ",Escherichia coli," + f[3] + "\r\n";
            // Counting these would show in the grade: half of a site's values would be 600, so a
            // site with a count of 20 would have a 95th percentile of 600.
            text += visit + ",Enterococcus,600\r\n";
        }
    }
    writeFile(name, text);
}
}  // namespace

// The Sites window: every site of a folder or of several files, graded as the grader grades
// them, sorted in grade order, filtered, counted, exported as the grader's csv, reported, and
// each opened in the MAC dialog of the menu as importing it alone would.
class SitesWindowTest : public BenchTest {
    Q_OBJECT

private:
    // The assessment the tests build their menu on, so it is also where a MAC dialog opened from
    // the window leaves its import.
    SiteAssessment& site() { return bench_.app->assessment(Environment::Freshwater); }

    // A saved assessment of a B site whose checklist names `question` as its primary impact
    // (0: none, Very Low).
    void writeSaved(const QString& name, const std::string& siteName, int question) {
        // The data file exists only for the import. It is removed at the end, since a .txt file
        // left in the folder would be listed as a site of its own.
        const QString data = name + QStringLiteral(".data.txt");
        writeDataFile(data, siteName, 200);
        // An assessment of its own, so that writing the fixture leaves the bench's assessment
        // untouched.
        SiteAssessment saved{Environment::Freshwater};
        saved.mac.dataFileName = data.toStdString();
        // A failed check returns from this helper only. The test is marked as failed, but
        // makeRegion carries on with the next file.
        QCOMPARE(saved.importMacData(MacSource::DataFile, bench_.messages), 1);
        ImpactState& impacts = saved.freshwaterChecklist().impacts;
        if (question != 0) {
            impacts.setPresent(question, true);
            impacts.setCausesEffect(question, true);
        }
        // The results are rebuilt from the impacts just set before one is picked by its index. At
        // most one question causes an effect here, so index 0 is that question, or the "none"
        // entry when question is 0.
        impacts.refreshSicResults();
        QVERIFY(impacts.selectPrimaryImpact(0));
        // Comes last because the SFRG combines the MAC grade of the import with the SIC of the
        // impact just chosen.
        saved.calculateSfrg();
        QVERIFY(saveCombinedFile(saved, name.toStdString(), bench_.messages));
        QVERIFY(QFile::remove(data));
    }

    // region/: data files of each grade, a table of three sites, a broken file, three saved
    // assessments (SIC Very Low, Moderate and High), and files of no kind the window reads.
    void makeRegion(const QString& folder) {
        // The counts decide the grades the tests expect: 20 gives A, 200 (in writeSaved) B, 400 C
        // and 2000 D. One file lies a folder deeper, so the reading has to go down into
        // subfolders.
        writeDataFile(folder + QStringLiteral("/plain/a-cove.csv"), "Clear Cove", 20);
        writeDataFile(folder + QStringLiteral("/plain/deep/d-outfall.txt"), "Outfall Beach", 2000);
        writeDataFile(folder + QStringLiteral("/plain/c-river.tsv"), "River Mouth", 400);
        // The order matters to the double-click test, which picks Pine Point as the third site,
        // index 2.
        writeTable(folder + QStringLiteral("/plain/portal.csv"),
                   {{"Harbour Steps", 2000}, {"Sunny Cove", 20}, {"Pine Point", 400}});
        writeFile(folder + QStringLiteral("/plain/broken.csv"), "this is no data\r\nat all\r\n");
        writeFile(folder + QStringLiteral("/plain/notes.doc"), "not read");
        writeSaved(folder + QStringLiteral("/saved/low.fws"), "Low Bay", 0);
        writeSaved(folder + QStringLiteral("/saved/moderate.fws"), "Moderate Bay", 3);
        writeSaved(folder + QStringLiteral("/saved/high.fws"), "High Bay", 2);
        // Tests check this same list for messages of the window, so it has to be empty when they
        // start.
        QVERIFY(bench_.messages.entries.empty());
    }

    // Opens the Sites window from a menu, and reads `folder` in it to the end.
    SitesWindow* openFolder(EnvironmentMenuDialog& menu, const std::string& folder) {
        // The window is a child of the menu, so the pointer returned here must not be used after
        // the menu is gone.
        click(menu, kManySites);
        auto* window = menu.findChild<SitesWindow*>();
        if (window == nullptr) {
            return nullptr;
        }
        // The spy is connected before the reading starts, or a quick read could end unnoticed.
        QSignalSpy ended(window, &SitesWindow::readingEnded);
        bench_.files.answers.push_back(folder);
        click(*window, kOpenFolder);
        // On failure the macro executes a plain return, which does not compile in a function
        // returning a pointer, so it sits in a void lambda. After a timeout the window is still
        // returned, with the test already marked as failed.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000); }();
        return window;
    }

    static QTableView& tableOf(SitesWindow& window) {
        return *window.findChild<QTableView*>(QString::number(kTable));
    }

    // The column's shown texts, top to bottom.
    static std::vector<QString> shownColumn(SitesWindow& window, SiteColumn column) {
        // This is the model the view shows, so its rows are the filtered ones in their sorted
        // order. A row number taken from it holds only until the next sort, filter or read.
        const QAbstractItemModel& shown = *tableOf(window).model();
        std::vector<QString> texts;
        for (int row = 0; row < shown.rowCount(); ++row) {
            texts.push_back(shown.index(row, static_cast<int>(column)).data().toString());
        }
        return texts;
    }

    static void clickHeading(SitesWindow& window, SiteColumn column) {
        QHeaderView& header = *tableOf(window).horizontalHeader();
        const int section = static_cast<int>(column);
        // Brings the column into view, as a click on a heading scrolled out of the viewport would
        // miss. It needs at least one row, because the index of row 0 in an empty table is
        // invalid.
        tableOf(window).scrollTo(tableOf(window).model()->index(0, section));
        // The middle of the heading keeps clear of its edges, where a press would start a resize
        // instead of a sort.
        const QPoint at(header.sectionViewportPosition(section) + header.sectionSize(section) / 2,
                        header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, at);
    }

    // The grader's csv of `arguments`, run in the current folder.
    static QByteArray graderCsv(const QStringList& arguments) {
        // The process inherits the current folder, so the relative paths it prints, such as
        // region/plain/broken.csv, can match the window's.
        QProcess grader;
        grader.start(QStringLiteral(KELPWISE_GRADE),
                     QStringList{QStringLiteral("--format"), QStringLiteral("csv")} + arguments);
        if (!grader.waitForFinished(60000)) {
            // An empty result stands for a grader that did not start or finish within a minute;
            // the comparisons with expected rows then fail.
            return {};
        }
        return grader.readAllStandardOutput();
    }

    static std::vector<QByteArray> bodyLines(const QByteArray& csv) {
        // split gives at least one item even for empty input, so stepping over the heading line is
        // valid there too and leaves an empty body.
        QList<QByteArray> lines = csv.split('\n');
        std::vector<QByteArray> body(lines.begin() + 1, lines.end());
        // The newline at the end of the csv leaves an empty last item, which is no row.
        std::erase(body, QByteArray{});
        return body;
    }

    static QByteArray fileBytes(const QString& name) {
        QFile file(name);
        // A file that was not written reads as empty, so the caller's comparison fails and needs
        // no separate check.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray{};
    }

    // The row of `site` in the shown table.
    static QModelIndex rowOf(SitesWindow& window, const QString& site) {
        // Gives the first row with that name, in column 0, or an invalid index when the site is
        // filtered out or missing. Callers mostly take just the row from it and pick their own
        // column.
        const std::vector<QString> sites = shownColumn(window, SiteColumn::Site);
        const auto found = std::find(sites.begin(), sites.end(), site);
        if (found == sites.end()) {
            return {};
        }
        return tableOf(window).model()->index(static_cast<int>(found - sites.begin()), 0);
    }

private slots:
    // Some cells are compared with QString::number, which writes a decimal point in any locale, so
    // the window's numbers must not follow the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void aFolderListsEverySiteAsTheGraderGradesIt() {
        makeRegion(QStringLiteral("region"));
        EnvironmentMenuDialog menu(site(), bench_.ports);
        SitesWindow* window = openFolder(menu, "region");
        QVERIFY(window != nullptr);
        // Although a child of the menu, it is a window of its own, and closing it deletes it.
        QVERIFY(window->isWindow());
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(bench_.files.requests.back().kind, FileDialogRequest::Kind::Folder);

        // Every data file and table site of the folder, and every saved assessment: as the
        // grader lists them without and with --combined.
        const std::vector<QByteArray> plain =
            bodyLines(graderCsv({QStringLiteral("--freshwater"), QStringLiteral("region")}));
        const std::vector<QByteArray> saved =
            bodyLines(graderCsv({QStringLiteral("--freshwater"), QStringLiteral("--combined"),
                                 QStringLiteral("region")}));
        QCOMPARE(plain.size(), 7U);  // three files, three table sites, the broken file
        QCOMPARE(saved.size(), 3U);
        // Seven rows and three make ten. The .doc file must not appear, and neither must the data
        // files that writeSaved removed.
        QCOMPARE(window->model().rowCount(), static_cast<int>(plain.size() + saved.size()));

        // The broken file's row stands out and says why.
        const QModelIndex broken = [&] {
            const std::vector<QString> files = shownColumn(*window, SiteColumn::File);
            const auto at =
                std::find(files.begin(), files.end(), QStringLiteral("region/plain/broken.csv"));
            // Were the file not listed, the row would be one past the last, which the validity
            // check below is there to catch.
            return tableOf(*window).model()->index(static_cast<int>(at - files.begin()),
                                                   static_cast<int>(SiteColumn::Mac));
        }();
        QVERIFY(broken.isValid());
        QCOMPARE(broken.data().toString(), QStringLiteral("not graded"));
        QVERIFY(broken.data(Qt::BackgroundRole).isValid());
        QVERIFY(!broken.data(Qt::ToolTipRole).toString().isEmpty());
        const QModelIndex graded = rowOf(*window, QStringLiteral("Clear Cove"));
        // The counterpart of the broken row: a background on every row would not make that one
        // stand out.
        QVERIFY(!graded.data(Qt::BackgroundRole).isValid());

        // The saved assessments carry their SIC, SFRG and follow-up as the grader reads them.
        const QModelIndex high = rowOf(*window, QStringLiteral("High Bay"));
        const int row = high.row();
        const auto cell = [&](SiteColumn column) {
            return tableOf(*window).model()->index(row, static_cast<int>(column)).data().toString();
        };
        // The comma in the prefix makes it match the whole file name and not just its beginning.
        const auto savedHigh = std::find_if(saved.begin(), saved.end(), [](const QByteArray& l) {
            return l.startsWith("region/saved/high.fws,");
        });
        QVERIFY(savedHigh != saved.end());
        // The fields are counted from the end of the line, so the number of columns ahead of them
        // does not matter. split knows nothing of quotes, so this relies on the last five fields
        // holding no comma.
        const QList<QByteArray> fields = savedHigh->split(',');
        QCOMPARE(cell(SiteColumn::Sic), QString::fromUtf8(fields[fields.size() - 3]));
        QCOMPARE(cell(SiteColumn::Sfrg), QString::fromUtf8(fields[fields.size() - 2]));
        QCOMPARE(cell(SiteColumn::Followup), QString::fromUtf8(fields[fields.size() - 1]));
        QVERIFY(!cell(SiteColumn::Followup).isEmpty());
        // The 90 % range's grades, as the grader's grade_low and grade_high give them.
        const QString low = QString::fromUtf8(fields[fields.size() - 5]);
        const QString highEnd = QString::fromUtf8(fields[fields.size() - 4]);
        // Equal ends read as "B only"; different ones are joined by an en dash, the lower first.
        QCOMPARE(cell(SiteColumn::Certainty),
                 low == highEnd ? low + QStringLiteral(" only") : low + QChar(0x2013) + highEnd);
        QVERIFY(!cell(SiteColumn::History).isEmpty());

        // The count per grade above the table: the grader's grades counted.
        std::map<QString, int> counts;
        for (const std::vector<QByteArray>* lines : {&plain, &saved}) {
            for (const QByteArray& line : *lines) {
                const std::vector<std::string> f = fieldsOf(line.toStdString());
                // Field 1 says whether the row was graded and field 6 holds the grade. The region
                // gives A 2, B 3, C 2, D 2 and not graded 1, the ten rows in all.
                ++counts[f[1] == "true" ? QString::fromStdString(f[6])
                                        : QStringLiteral("not graded")];
            }
        }
        QCOMPARE(counts.size(), 5U);  // A to D and the broken file
        const QString label = window->findChild<QLabel*>(QString::number(kCounts))->text();
        for (const auto& [grade, count] : counts) {
            QVERIFY2(label.contains(grade + QLatin1Char(' ') + QString::number(count)),
                     qPrintable(label));
        }
    }

    void severalFilesAreReadAsChosen() {
        writeTable(QStringLiteral("portal.csv"), {{"Harbour Steps", 2000}, {"Sunny Cove", 20}});
        writeDataFile(QStringLiteral("cove.csv"), "Clear Cove", 20);
        EnvironmentMenuDialog menu(site(), bench_.ports);
        click(menu, kManySites);
        SitesWindow& window = *menu.findChild<SitesWindow*>();
        QSignalSpy ended(&window, &SitesWindow::readingEnded);
        // The answer is queued before the button is clicked, since the file dialog is answered
        // during the click.
        bench_.files.answers.push_back(std::string{"portal.csv"});
        click(window, kOpenFiles);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000);
        // No heading has been clicked yet, so the sites stand in the order in which the table
        // first names them.
        QCOMPARE(
            shownColumn(window, SiteColumn::Site),
            (std::vector<QString>{QStringLiteral("Harbour Steps"), QStringLiteral("Sunny Cove")}));
        // A second choice replaces the rows.
        bench_.files.answers.push_back(std::string{"cove.csv"});
        click(window, kOpenFiles);
        // The same spy goes on counting, so the second read is over when it reaches 2.
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 60000);
        QCOMPARE(shownColumn(window, SiteColumn::Site),
                 std::vector<QString>{QStringLiteral("Clear Cove")});
    }

    // Grades sort in grade order, not as words, and ungraded rows stay last either way.
    void headingsSortInGradeOrder_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");  // the distinct texts, in order
        // Clear Cove and Sunny Cove are A, the three saved sites B, River Mouth and Pine Point C,
        // Outfall Beach and Harbour Steps D.
        QTest::newRow("MAC") << static_cast<int>(SiteColumn::Mac)
                             << QStringList{QStringLiteral("A"), QStringLiteral("B"),
                                            QStringLiteral("C"), QStringLiteral("D"),
                                            QStringLiteral("not graded")};
        // Sorted as words, High would come first and Very Low last. The empty text belongs to the
        // seven rows of region/plain, which have no SIC.
        QTest::newRow("SIC") << static_cast<int>(SiteColumn::Sic)
                             << QStringList{QStringLiteral("Very Low"), QStringLiteral("Moderate"),
                                            QStringLiteral("High"), QString{}};
        // All three saved sites have a MAC grade of B, so the SIC alone sets them apart here.
        QTest::newRow("SFRG") << static_cast<int>(SiteColumn::Sfrg)
                              << QStringList{QStringLiteral("Very Good"), QStringLiteral("Good"),
                                             QStringLiteral("Followup"), QString{}};
        // Texts: a row with none (a saved assessment without a follow-up, a file with no
        // site) goes last either way, as a missing grade does.
        QTest::newRow("Follow-up") << static_cast<int>(SiteColumn::Followup)
                                   << QStringList{QStringLiteral("Fair and Poor"), QString{}};
        QTest::newRow("Site")
            << static_cast<int>(SiteColumn::Site)
            << QStringList{QStringLiteral("Clear Cove"),   QStringLiteral("Harbour Steps"),
                           QStringLiteral("High Bay"),     QStringLiteral("Low Bay"),
                           QStringLiteral("Moderate Bay"), QStringLiteral("Outfall Beach"),
                           QStringLiteral("Pine Point"),   QStringLiteral("River Mouth"),
                           QStringLiteral("Sunny Cove"),   QString{}};
    }
    void headingsSortInGradeOrder() {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        makeRegion(QStringLiteral("region"));
        EnvironmentMenuDialog menu(site(), bench_.ports);
        SitesWindow* window = openFolder(menu, "region");
        QVERIFY(window != nullptr);
        // Merges only neighbouring equal texts: A, A, B, B, B becomes A, B. A grade split into two
        // runs by a wrong order would appear twice and fail the comparison.
        const auto distinct = [&] {
            QStringList texts;
            for (const QString& text : shownColumn(*window, static_cast<SiteColumn>(column))) {
                if (texts.isEmpty() || texts.back() != text) {
                    texts.push_back(text);
                }
            }
            return texts;
        };
        clickHeading(*window, static_cast<SiteColumn>(column));
        QCOMPARE(tableOf(*window).horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(distinct(), ascending);
        clickHeading(*window, static_cast<SiteColumn>(column));
        QCOMPARE(tableOf(*window).horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QStringList descending = ascending;
        // For the MAC column this turns A, B, C, D, not graded into D, C, B, A, not graded.
        std::reverse(descending.begin(), descending.end() - 1);  // the last stays last
        QCOMPARE(distinct(), descending);
    }

    void theTextAndGradeFiltersNarrowTheRowsAndTheirCount() {
        makeRegion(QStringLiteral("region"));
        EnvironmentMenuDialog menu(site(), bench_.ports);
        SitesWindow* window = openFolder(menu, "region");
        QVERIFY(window != nullptr);
        auto* text = window->findChild<QLineEdit*>(QString::number(kTextFilter));
        auto* grade = window->findChild<QComboBox*>(QString::number(kGradeFilter));
        auto* counts = window->findChild<QLabel*>(QString::number(kCounts));

        QTest::keyClicks(text, QStringLiteral("cove"));  // in any case
        QCOMPARE(
            shownColumn(*window, SiteColumn::Site),
            (std::vector<QString>{QStringLiteral("Clear Cove"), QStringLiteral("Sunny Cove")}));
        QVERIFY2(counts->text().contains(QStringLiteral("A 2")), qPrintable(counts->text()));
        // A grade with no row left keeps its place in the counts, with a 0.
        QVERIFY2(counts->text().contains(QStringLiteral("D 0")), qPrintable(counts->text()));

        // Both filters apply together, so the text has to go first: no cove has grade D.
        text->clear();
        grade->setCurrentIndex(grade->findText(QStringLiteral("D")));
        // The rows keep their reading order, in which deep/d-outfall.txt comes before portal.csv.
        QCOMPARE(shownColumn(*window, SiteColumn::Site),
                 (std::vector<QString>{QStringLiteral("Outfall Beach"),
                                       QStringLiteral("Harbour Steps")}));
        QVERIFY2(counts->text().contains(QStringLiteral("D 2")), qPrintable(counts->text()));
        QVERIFY2(counts->text().contains(QStringLiteral("A 0")), qPrintable(counts->text()));

        grade->setCurrentIndex(grade->findText(QStringLiteral("not graded")));
        // Compared by file because this row has no site name to show.
        QCOMPARE(shownColumn(*window, SiteColumn::File),
                 std::vector<QString>{QStringLiteral("region/plain/broken.csv")});
        // The grade filter is still on "not graded", so the text only has the broken file's row
        // left to remove.
        QTest::keyClicks(text, QStringLiteral("nothing like it"));
        QCOMPARE(tableOf(*window).model()->rowCount(), 0);
    }

    // A table's site opened from the window is the MAC dialog's import of that site alone.
    void doubleClickOpensTheSitesMacDialogAsImportingItAlone() {
        makeRegion(QStringLiteral("region"));
        EnvironmentMenuDialog menu(site(), bench_.ports);
        SitesWindow* window = openFolder(menu, "region");
        QVERIFY(window != nullptr);
        const QModelIndex pine = rowOf(*window, QStringLiteral("Pine Point"));
        QVERIFY(pine.isValid());
        QString shownName;
        // Queued before the double-click, which opens the MAC dialog and returns only after the
        // script has closed it. The name is read first, while the dialog is still open.
        bench_.runner.scripts.push_back([&](QDialog& mac) {
            shownName = text(mac, 1186);
            click(mac, 1);
        });
        QTableView& table = tableOf(*window);
        // visualRect answers in viewport coordinates, so both mouse events are sent to the
        // viewport.
        const QRect cell = table.visualRect(pine);
        // A double-click as the platform delivers it: a click, then the second press.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        // Exactly one dialog was opened, so the single click before the double one opened nothing
        // by itself.
        QCOMPARE(bench_.runner.opened, std::vector<QString>{QStringLiteral("140")});
        QVERIFY(bench_.sites.questions.empty());  // the row named the site
        QCOMPARE(shownName, QStringLiteral("Pine Point"));
        // A reference to the live assessment. The comparison import further down uses an app of
        // its own, or it would overwrite what is compared.
        const MacAssessment& opened = site().mac;
        const int row = pine.row();
        const auto cellText = [&](SiteColumn column) {
            return table.model()->index(row, static_cast<int>(column)).data().toString();
        };
        QCOMPARE(QString::fromStdString(gradeText(opened.grade)), cellText(SiteColumn::Mac));
        QCOMPARE(QString::number(opened.hazenPercentile, 'f', 1), cellText(SiteColumn::Hazen));

        // The same table imported alone through Assess MAC, its third site chosen.
        AssessmentApp alone;
        EnvironmentMenuDialog aloneMenu(alone.assessment(Environment::Freshwater), bench_.ports);
        bench_.files.answers.push_back(std::string{"region/plain/portal.csv"});
        // Sites are counted from 0, so 2 is Pine Point in the table makeRegion wrote.
        bench_.sites.answers.push_back(TableSiteChoice{.site = 2});
        bench_.runner.scripts.push_back([](QDialog& mac) {
            click(mac, 1108);
            click(mac, 1);
        });
        click(aloneMenu, 1077);
        // The one question comes from this import. The list was empty after the double-click, so
        // opening from the row asked nothing.
        QCOMPARE(bench_.sites.questions.size(), 1U);
        const MacAssessment& imported = alone.assessment(Environment::Freshwater).mac;
        QCOMPARE(opened.siteName, imported.siteName);
        QCOMPARE(opened.grade, imported.grade);
        QCOMPARE(opened.hazenPercentile, imported.hazenPercentile);
        QCOMPARE(opened.latestSeason, imported.latestSeason);
        QCOMPARE(opened.certainty, imported.certainty);
        QVERIFY(opened.annualRows == imported.annualRows);
        QCOMPARE(opened.samples.size(), imported.samples.size());
        QCOMPARE(opened.reportFileName, imported.reportFileName);
        QCOMPARE(opened.dataFileName, imported.dataFileName);
    }

    // Enter on a saved assessment imports it whole, as Import Previous SFRG Assessment does.
    void enterOnASavedAssessmentImportsIt() {
        makeRegion(QStringLiteral("region"));
        EnvironmentMenuDialog menu(site(), bench_.ports);
        SitesWindow* window = openFolder(menu, "region");
        QVERIFY(window != nullptr);
        const QModelIndex moderate = rowOf(*window, QStringLiteral("Moderate Bay"));
        QVERIFY(moderate.isValid());
        bench_.runner.scripts.push_back([](QDialog& mac) { click(mac, 1); });
        QTableView& table = tableOf(*window);
        // Return acts on the current row, so that is set first. Keys go to the view itself, unlike
        // mouse events, which go to its viewport.
        table.setCurrentIndex(moderate);
        QTest::keyClick(&table, Qt::Key_Return);
        QCOMPARE(bench_.runner.opened, std::vector<QString>{QStringLiteral("140")});
        QCOMPARE(QString::fromStdString(site().primaryImpactRow().categoryText),
                 table.model()
                     ->index(moderate.row(), static_cast<int>(SiteColumn::Sic))
                     .data()
                     .toString());
        QCOMPARE(site().mac.siteName, std::string{"Moderate Bay"});
        // The path is kept as the window listed it, relative to the folder that was chosen.
        QCOMPARE(site().importFileName, std::string{"region/saved/moderate.fws"});
    }

    // Export is the grader's csv of the same inputs, byte for byte.
    void exportIsTheGradersCsv_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("options");
        // Each folder holds one kind of input, because the grader reads saved assessments only
        // with --combined and one run gives one csv.
        QTest::newRow("data files and a table")
            << QStringLiteral("region/plain") << QStringList{QStringLiteral("--freshwater")};
        QTest::newRow("saved assessments")
            << QStringLiteral("region/saved")
            << QStringList{QStringLiteral("--freshwater"), QStringLiteral("--combined")};
    }
    void exportIsTheGradersCsv() {
        QFETCH(QString, folder);
        QFETCH(QStringList, options);
        makeRegion(QStringLiteral("region"));
        EnvironmentMenuDialog menu(site(), bench_.ports);
        SitesWindow* window = openFolder(menu, folder.toStdString());
        QVERIFY(window != nullptr);
        // The export lands beside the region and not in it, so the grader's run below does not
        // find it as one more input.
        bench_.files.answers.push_back(std::string{"sites.csv"});
        click(*window, kExport);
        QCOMPARE(bench_.files.requests.back().kind, FileDialogRequest::Kind::Save);
        QVERIFY(bench_.messages.entries.empty());
        const QByteArray grader = graderCsv(options + QStringList{folder});
        // Asks for a heading and at least two rows, so that two empty outputs cannot pass as
        // equal.
        QVERIFY(grader.count('\n') > 2);
        QCOMPARE(fileBytes(QStringLiteral("sites.csv")), grader);
    }

    // A folder of both kinds: each file's row is the grader's for its kind.
    void exportOfAMixedFolderHoldsEachKindsRows() {
        makeRegion(QStringLiteral("region"));
        EnvironmentMenuDialog menu(site(), bench_.ports);
        SitesWindow* window = openFolder(menu, "region");
        QVERIFY(window != nullptr);
        bench_.files.answers.push_back(std::string{"sites.csv"});
        click(*window, kExport);
        std::vector<QByteArray> exported = bodyLines(fileBytes(QStringLiteral("sites.csv")));
        std::vector<QByteArray> expected =
            bodyLines(graderCsv({QStringLiteral("--freshwater"), QStringLiteral("region")}));
        const std::vector<QByteArray> saved =
            bodyLines(graderCsv({QStringLiteral("--freshwater"), QStringLiteral("--combined"),
                                 QStringLiteral("region")}));
        expected.insert(expected.end(), saved.begin(), saved.end());
        // The window lists both kinds in one go while the expected rows come from two grader runs,
        // so the order may differ. Sorting both sides compares the rows alone and still notices a
        // missing or doubled one.
        std::sort(exported.begin(), exported.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(exported, expected);
    }

    void reportWritesTheRegionPdfOfTheListedSites() {
        makeRegion(QStringLiteral("region"));
        EnvironmentMenuDialog menu(site(), bench_.ports);
        SitesWindow* window = openFolder(menu, "region");
        QVERIFY(window != nullptr);
        // Only the sites shown go in: the coves.
        QTest::keyClicks(window->findChild<QLineEdit*>(QString::number(kTextFilter)),
                         QStringLiteral("Bay"));
        bench_.files.answers.push_back(std::string{"region.pdf"});
        click(*window, kReport);
        QVERIFY(bench_.messages.entries.empty());
        // Checked ahead of the skip below, so that a machine without pdftotext still proves a pdf
        // was written.
        QVERIFY(fileBytes(QStringLiteral("region.pdf")).startsWith("%PDF-"));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        QProcess pdftotext;
        // The last argument sends the text to standard output, and -layout keeps it in the order
        // it has on the page.
        pdftotext.start(
            QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("region.pdf"), QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(60000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // Worst first: High Bay's follow-up before Moderate Bay's Good before Low Bay's Very Good.
        const qsizetype high = text.indexOf(QStringLiteral("High Bay"));
        const qsizetype moderate = text.indexOf(QStringLiteral("Moderate Bay"));
        const qsizetype low = text.indexOf(QStringLiteral("Low Bay"));
        // indexOf gives -1 for a missing name. With high at least 0 and the others each larger,
        // the one condition proves both that all three are there and that they are in order.
        QVERIFY2(high >= 0 && high < moderate && moderate < low, qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Clear Cove")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Site: Moderate Bay")));

        // A table's site comes in as its MAC dialog imports it: that site, not the table's
        // first.
        auto* filter = window->findChild<QLineEdit*>(QString::number(kTextFilter));
        // keyClicks adds to what the field holds, so without this the filter would read "BayPine".
        filter->clear();
        QTest::keyClicks(filter, QStringLiteral("Pine"));
        bench_.files.answers.push_back(std::string{"pine.pdf"});
        click(*window, kReport);
        QVERIFY(bench_.messages.entries.empty());
        QProcess pine;
        pine.start(QStringLiteral("pdftotext"), {QStringLiteral("pine.pdf"), QStringLiteral("-")});
        QVERIFY(pine.waitForFinished(60000));
        const QString pineText = QString::fromUtf8(pine.readAllStandardOutput());
        QVERIFY2(pineText.contains(QStringLiteral("Site: Pine Point")), qPrintable(pineText));
        // Harbour Steps is the first site of portal.csv, the one an import that ignored the row's
        // site could pick up.
        QVERIFY2(!pineText.contains(QStringLiteral("Harbour Steps")), qPrintable(pineText));
    }

    // Sites graded from a table whose other parameters' rows were left out are graded, in the
    // window as by the grader: the region report holds their sections too.
    void reportHoldsSitesGradedWithRowsLeftOut() {
        writeLongTable(QStringLiteral("long/export.csv"), {{"Weir Pool", 20}, {"Mill Race", 400}});
        EnvironmentMenuDialog menu(site(), bench_.ports);
        SitesWindow* window = openFolder(menu, "long");
        QVERIFY(window != nullptr);
        // Counts of 20 and 400 give A and C, which shows that the Enterococci rows of 600 stayed
        // out of the grades.
        QCOMPARE(shownColumn(*window, SiteColumn::Mac),
                 (std::vector<QString>{QStringLiteral("A"), QStringLiteral("C")}));
        QVERIFY(rowOf(*window, QStringLiteral("Weir Pool"))
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("left out")));
        bench_.files.answers.push_back(std::string{"long.pdf"});
        click(*window, kReport);
        // The message argument may be evaluated even when the check holds, and front() on an empty
        // list is undefined, hence the test inside it.
        QVERIFY2(
            bench_.messages.entries.empty(),
            bench_.messages.entries.empty() ? "" : bench_.messages.entries.front().text.c_str());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("long.pdf"), QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(60000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Site: Weir Pool")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Site: Mill Race")), qPrintable(text));
    }

    // A table changed since it was listed no longer holds the site of a row: the report says
    // so and leaves it out, never reporting another site, or none, in its place.
    void reportLeavesOutASiteItsTableNoLongerHolds_data() {
        QTest::addColumn<QStringList>("sites");  // of the table written over the listed one
        // With one site in the table there is nothing to choose between, with two there is. In
        // neither case may another site stand in for Pine Point.
        QTest::newRow("one other site") << QStringList{QStringLiteral("Other Beach")};
        QTest::newRow("two other sites")
            << QStringList{QStringLiteral("Other Beach"), QStringLiteral("Far Beach")};
    }
    void reportLeavesOutASiteItsTableNoLongerHolds() {
        QFETCH(QStringList, sites);
        makeRegion(QStringLiteral("region"));
        EnvironmentMenuDialog menu(site(), bench_.ports);
        SitesWindow* window = openFolder(menu, "region");
        QVERIFY(window != nullptr);
        std::vector<std::pair<std::string, int>> table;
        for (const QString& name : sites) {
            table.emplace_back(name.toStdString(), 20);
        }
        // Overwritten after the reading has ended, so the window still lists the sites of the old
        // table while the file holds the new ones.
        writeTable(QStringLiteral("region/plain/portal.csv"), table);
        QTest::keyClicks(window->findChild<QLineEdit*>(QString::number(kTextFilter)),
                         QStringLiteral("Pine"));
        QCOMPARE(tableOf(*window).model()->rowCount(), 1);
        bench_.files.answers.push_back(std::string{"pine.pdf"});
        click(*window, kReport);
        // One message naming the site is expected, and the pdf is written all the same: it is read
        // below and must hold "Not read" but no site section.
        QCOMPARE(bench_.messages.entries.size(), 1U);
        const std::string said = bench_.messages.entries.front().text;
        QVERIFY2(said.find("Pine Point") != std::string::npos, said.c_str());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("pine.pdf"), QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(60000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Not read")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Site: ")), qPrintable(text));
    }

    // Cancel stops a long read between files and joins its thread at once.
    void cancelStopsALongReadAndLeavesNoThread() {
        constexpr int kFiles = 3000;
        for (int i = 0; i < kFiles; ++i) {
            // The number is padded to five digits, so that names sort as the numbers do. The
            // counts run from 100 to 699.
            writeDataFile(QStringLiteral("many/site-%1.csv").arg(i, 5, 10, QLatin1Char('0')),
                          "Site " + std::to_string(i), 100 + i % 600);
        }
        EnvironmentMenuDialog menu(site(), bench_.ports);
        click(menu, kManySites);
        SitesWindow& window = *menu.findChild<SitesWindow*>();
        QSignalSpy ended(&window, &SitesWindow::readingEnded);
        bench_.files.answers.push_back(std::string{"many"});
        click(window, kOpenFolder);
        // The click returns while the reading goes on in the background, so its thread is alive
        // here.
        QVERIFY(SiteReading::liveThreads() == 1);
        // The first rows show while the rest are read.
        QTRY_VERIFY_WITH_TIMEOUT(window.model().rowCount() > 0, 60000);
        click(window, kCancel);
        // Checked without waiting: the click on Cancel must have joined the thread before it
        // returned. The signal may come later through the event loop, which is why the spy is
        // given time below.
        QCOMPARE(SiteReading::liveThreads(), 0);
        QVERIFY(!window.reading()->running());
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000);
        // Fewer rows than files shows that the read was cut short. The number of files has to be
        // large enough for the read to be still running when the first rows appear.
        QVERIFY(window.model().rowCount() < kFiles);
        QVERIFY(!enabled(window, kCancel));
    }

    // Closing the window in the middle of a read ends the read and the window.
    void closingTheWindowEndsItsRead() {
        for (int i = 0; i < 2000; ++i) {
            writeDataFile(QStringLiteral("many/site-%1.csv").arg(i), "Site", 300);
        }
        EnvironmentMenuDialog menu(site(), bench_.ports);
        // Closing deletes the window, so it is held by a QPointer, which turns null then, where a
        // plain pointer would dangle.
        QPointer<SitesWindow> window = menu.assessManySites();
        bench_.files.answers.push_back(std::string{"many"});
        click(*window, kOpenFolder);
        QCOMPARE(SiteReading::liveThreads(), 1);
        window->close();
        // The thread must be gone as soon as close() returns, while the window itself may be
        // deleted later by the event loop, so the check after this one waits.
        QCOMPARE(SiteReading::liveThreads(), 0);
        QTRY_VERIFY(window.isNull());
    }
};

}  // namespace kelpwise

// Supplies main with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(kelpwise::SitesWindowTest)
#include "sites_window_test.moc"
