#include "mac/table_import.h"
#include "table_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "assessment/assessment_app.h"
#include "common/recording_messages.h"
#include "mac/mac_import.h"
#include "mac/mac_report.h"
#include "mac/table_site_choice.h"
#include "table/sample_table_columns.h"
#include "table/table_reader.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

const std::string kHeading = "year,month,day,count,method,depth\n";

// Answers as scripted, and keeps what it was asked.
class ScriptedChooser final : public TableSiteChooser {
public:
    explicit ScriptedChooser(std::optional<TableSiteChoice> answer) : answer_(std::move(answer)) {}
    std::optional<TableSiteChoice> choose(const TableReadResult& table, const std::string& fileName,
                                          const TableRereader& reread) override {
        ++calls;
        askedFile = fileName;
        askedSites.clear();
        for (const TableSite& site : table.sites) {
            askedSites.push_back(site.name);
        }
        askedAmbiguous = table.dayMonthAmbiguous;
        askedUnclear = table.columns.anyUnclear();
        if (answer_ && !answer_->columns.empty()) {
            // What the dialog shows once the columns are chosen.
            rereadSites.clear();
            for (const TableSite& site : reread(answer_->columns).sites) {
                rereadSites.push_back(site.name);
            }
        }
        return answer_;
    }
    int calls = 0;
    bool askedUnclear = false;
    std::vector<std::string> rereadSites;
    std::string askedFile;
    std::vector<std::string> askedSites;
    bool askedAmbiguous = false;

private:
    std::optional<TableSiteChoice> answer_;
};

using testing::tableRows;

// The same samples as a data file.
std::string dataFileOf(const std::string& site, int days, int scale = 1) {
    std::string data = site + "\n" + kHeading;
    for (int day = 1; day <= days; ++day) {
        data += "2010,2," + std::to_string(day) + "," + std::to_string(day * scale) + ",A,S\n";
    }
    return data;
}

class TableImport : public testing::TempFolderTest {
protected:
    RecordingMessages messages;
    AssessmentApp app;
    SiteAssessment& site = app.freshwaterAssessment;

    int import(const std::string& name, const std::string& content,
               TableSiteChooser* chooser = nullptr) {
        writeFile(name, content);
        site.mac.dataFileName = name;
        return site.importMacData(MacSource::DataFile, messages, chooser);
    }
    // A graded data set of 25 samples, so that what a failure keeps shows.
    void importPrevious() {
        ASSERT_EQ(import("previous.csv", dataFileOf("Previous Beach", 25, 7)), 1);
        ASSERT_NE(site.mac.grade, MacGrade::None);
        messages.entries.clear();
    }
};

// A file with data lines is a data file, however table-like its first line: its first line
// names the site and no chooser is asked.
TEST_F(TableImport, ADataFileImportsAsBefore) {
    ScriptedChooser chooser{TableSiteChoice{}};
    std::string data = "Site,Date,Count\n" + kHeading;
    for (int day = 1; day <= 20; ++day) {
        data += "2010,2," + std::to_string(day) + ",5,A,S\n";
    }
    EXPECT_EQ(import("both.csv", data, &chooser), 1);
    EXPECT_EQ(site.mac.siteName, "Site");
    EXPECT_EQ(site.mac.samples.size(), 20U);
    EXPECT_EQ(chooser.calls, 0);
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(TableImport, WhatIsNoTableGivesTheOldMessage) {
    importPrevious();
    ScriptedChooser chooser{TableSiteChoice{}};
    EXPECT_EQ(import("heading.csv", "Weir\n" + kHeading, &chooser), 0);
    EXPECT_EQ(messages.entries,
              (std::vector<RecordedMessage>{
                  {"No MAC data found in file heading.csv", "Data input failure"}}));
    EXPECT_EQ(site.mac.siteName, "Previous Beach");
    EXPECT_EQ(site.mac.samples.size(), 25U);
    EXPECT_EQ(chooser.calls, 0);
}

// A first line that reads as a table's header but cannot be one says why, after the old
// message: a quote never closed, a role without a column.
TEST_F(TableImport, AFaultyHeaderSaysWhatIsWrongWithIt) {
    const struct {
        const char* content;
        const char* why;
    } cases[] = {
        {"Site,Sample date,\"Count\n"
         "Weir,2010-02-01,5\n",
         "holds a quoted name that is never closed"},
        {"Site,Sample date,Level (mg)\nWeir,2010-02-01,5\n", "No count column found in faulty.csv"},
        {"Site,E. coli\nWeir,5\n", "No date column found in faulty.csv"},
    };
    for (const auto& each : cases) {
        importPrevious();
        EXPECT_EQ(import("faulty.csv", each.content), 0) << each.content;
        ASSERT_EQ(messages.entries.size(), 1U) << each.content;
        const RecordedMessage& shown = messages.entries.front();
        EXPECT_TRUE(shown.text.starts_with("No MAC data found in file faulty.csv\n")) << shown.text;
        EXPECT_NE(shown.text.find(each.why), std::string::npos) << shown.text;
        EXPECT_EQ(shown.caption, "Data input failure");
        EXPECT_EQ(site.mac.siteName, "Previous Beach");
        messages.entries.clear();
    }
}

// Without a site column the table is one site named after the file; it is imported without a
// question and the checklist takes its name, as from a data file.
TEST_F(TableImport, OneSiteWithoutASiteColumnIsNamedAfterTheFile) {
    ScriptedChooser chooser{std::nullopt};
    std::string table = "Sample date,E. coli (cfu/100ml)\n";
    for (int day = 1; day <= 20; ++day) {
        table += "2010-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ",5\n";
    }
    ASSERT_EQ(import("Weir Pool.export.csv", table, &chooser), 1) << messages.entries.size();
    EXPECT_EQ(chooser.calls, 0);
    EXPECT_EQ(site.mac.siteName, "Weir Pool.export");
    EXPECT_EQ(site.checklistSiteLocation(), "Weir Pool.export");
    EXPECT_EQ(site.mac.samples.size(), 20U);
    EXPECT_EQ(site.mac.grade, MacGrade::A);
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(TableImport, TheSiteNameOfATableWithoutASiteColumn) {
    EXPECT_EQ(tableSiteNameFor("exports/Weir.csv"), "Weir");
    EXPECT_EQ(tableSiteNameFor("a.b.tsv"), "a.b");
    EXPECT_EQ(tableSiteNameFor("plain"), "plain");
    EXPECT_EQ(tableSiteNameFor(".csv"), ".csv");
    EXPECT_EQ(tableSiteNameFor("/dev/stdin"), "stdin");
}

// Several sites: the chooser sees them in the order they first appear, and the chosen site's
// samples alone become the data set, exactly as the same samples in a data file would.
TEST_F(TableImport, TheChosenSiteOfSeveral) {
    const std::string table = "Site,Date,Count\n" + tableRows("North", 20, 1) +
                              tableRows("South", 22, 30) + tableRows("North", 3, 1);
    ScriptedChooser chooser{TableSiteChoice{1, false}};
    ASSERT_EQ(import("sites.csv", table, &chooser), 1);
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(chooser.askedFile, "sites.csv");
    EXPECT_EQ(chooser.askedSites, (std::vector<std::string>{"North", "South"}));
    EXPECT_EQ(site.mac.siteName, "South");
    EXPECT_EQ(site.checklistSiteLocation(), "South");

    AssessmentApp other;
    RecordingMessages otherMessages;
    writeFile("south.csv", dataFileOf("South", 22, 30));
    other.freshwaterAssessment.mac.dataFileName = "south.csv";
    ASSERT_EQ(other.freshwaterAssessment.importMacData(MacSource::DataFile, otherMessages), 1);
    EXPECT_EQ(macReportText(site.mac), macReportText(other.freshwaterAssessment.mac));
}

TEST_F(TableImport, WithoutAChooserTheFirstSite) {
    ASSERT_EQ(
        import("sites.csv", "Beach,Date,Count\n" + tableRows("North", 20) + tableRows("South", 22)),
        1);
    EXPECT_EQ(site.mac.siteName, "North");
    EXPECT_EQ(site.mac.samples.size(), 20U);
}

TEST_F(TableImport, CancelChangesNothingAndSaysNothing) {
    importPrevious();
    const std::string reportBefore = macReportText(site.mac);
    ScriptedChooser chooser{std::nullopt};
    EXPECT_EQ(
        import("sites.csv", "Site,Date,Count\n" + tableRows("North", 20) + tableRows("South", 22),
               &chooser),
        0);
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(macReportText(site.mac), reportBefore);
    EXPECT_EQ(site.checklistSiteLocation(), "Previous Beach");
}

// A bad row stops the reading with its message; too few samples in the chosen site put the
// previous set back as a data file's would. Either way the previous site name stays.
TEST_F(TableImport, AFailureKeepsThePreviousSet) {
    struct Case {
        std::string table;
        std::string caption;
    };
    const std::vector<Case> cases{
        {"Site,Date,Count\n" + tableRows("North", 20) + "North,2010-02-30,5\n",
         "Import Failed - Invalid Date Entry"},
        {"Site,Date,Count\n" + tableRows("North", 19), "Insufficient Data"},
    };
    for (const Case& c : cases) {
        importPrevious();
        const std::vector<MacSample> before = site.mac.samples;
        import("bad.csv", c.table);
        ASSERT_EQ(messages.entries.size(), 1U) << c.table;
        EXPECT_EQ(messages.entries[0].caption, c.caption) << messages.entries[0].text;
        EXPECT_EQ(site.mac.siteName, "Previous Beach");
        EXPECT_EQ(site.checklistSiteLocation(), "Previous Beach");
        ASSERT_EQ(site.mac.samples.size(), before.size());
        EXPECT_EQ(site.mac.samples[0].count, before[0].count);
    }
}

// A bad row stops the import only when it is the chosen site's: another site imports as if
// the row were not there; the bad row's own site says which row, and keeps the previous set.
TEST_F(TableImport, ABadRowStopsOnlyTheImportOfItsOwnSite) {
    const std::string table = "Site,Date,Count\n" + tableRows("North", 20) +
                              "South,2010-02-05,abc\n" + tableRows("South", 22, 30);
    for (const std::size_t chosen : {0U, 1U}) {
        importPrevious();
        ScriptedChooser chooser{TableSiteChoice{chosen, false}};
        const int result = import("sites.csv", table, &chooser);
        EXPECT_EQ(chooser.askedSites, (std::vector<std::string>{"North", "South"}));
        if (chosen == 0) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(messages.entries.empty());
            EXPECT_EQ(site.mac.siteName, "North");
            EXPECT_EQ(site.mac.samples.size(), 20U);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(messages.entries,
                      (std::vector<RecordedMessage>{
                          {"Invalid count on line 22 of sites.csv\nSite: South\nColumn: "
                           "Count\nEntry: 'abc'\nImporting of this site aborted; the table's "
                           "other sites are read.",
                           "Import Failed - Invalid Entry"}}));
            EXPECT_EQ(site.mac.siteName, "Previous Beach");
            EXPECT_EQ(site.mac.samples.size(), 25U);
        }
    }
}

// Dates that read either way: the chooser is asked even for one site, and month first reads
// the file again the other way.
TEST_F(TableImport, MonthFirstReadsTheFileAgain) {
    std::string table = "Date,Count\n";
    for (int day = 1; day <= 12; ++day) {
        table += "02/" + std::to_string(day) + "/2010,5\n";
        table += "03/" + std::to_string(day) + "/2010,5\n";
    }
    for (const bool monthFirst : {false, true}) {
        ScriptedChooser chooser{TableSiteChoice{0, monthFirst}};
        ASSERT_EQ(import("dates.csv", table, &chooser), 1);
        EXPECT_EQ(chooser.calls, 1);
        EXPECT_TRUE(chooser.askedAmbiguous);
        ASSERT_EQ(site.mac.samples.size(), 24U);
        const MacSample& first = site.mac.samples[0];
        EXPECT_EQ(first.month, monthFirst ? 2 : 1) << monthFirst;
        EXPECT_EQ(first.day, monthFirst ? 1 : 2) << monthFirst;
    }
}

// The same samples as data files and as one table of many sites, rows interleaved: every
// site grades alike, table, percentile, extent and samples.
TEST_F(TableImport, ATableSiteGradesAsTheSameSamplesInADataFile) {
    std::mt19937 random{20240611};
    for (int round = 0; round < 20; ++round) {
        const int sites = 1 + static_cast<int>(random() % 4);
        std::vector<std::string> dataFiles(static_cast<std::size_t>(sites));
        std::string table = "Location;Sample Date;Result (MPN);Depth;Method\n";
        const int latestYear = 2000 + static_cast<int>(random() % 20);
        std::uniform_int_distribution<int> samples{15, 160};
        std::vector<int> left(static_cast<std::size_t>(sites));
        std::vector<std::size_t> firstAppearance;  // the table's site index of each site
        for (int s = 0; s < sites; ++s) {
            left[static_cast<std::size_t>(s)] = samples(random);
            dataFiles[static_cast<std::size_t>(s)] = "Site " + std::to_string(s) + "\n" + kHeading;
        }
        for (bool any = true; any;) {
            any = false;
            for (int s = 0; s < sites; ++s) {
                int& n = left[static_cast<std::size_t>(s)];
                if (n == 0 || random() % 3 == 0) {
                    any = any || n > 0;
                    continue;
                }
                --n;
                any = true;
                if (std::find(firstAppearance.begin(), firstAppearance.end(),
                              static_cast<std::size_t>(s)) == firstAppearance.end()) {
                    firstAppearance.push_back(static_cast<std::size_t>(s));
                }
                const int year = latestYear - static_cast<int>(random() % 7);
                const int month = 1 + static_cast<int>(random() % 12);
                const int day = 1 + static_cast<int>(random() % 28);
                const int value = static_cast<int>(random() % 2500);
                const char* prefix = random() % 8 == 0 ? "<" : (random() % 8 == 0 ? ">" : "");
                const char depth = random() % 5 == 0 ? 'D' : 'S';
                const char method = random() % 2 == 0 ? 'A' : 'B';
                std::string count = prefix;  // not prefix + ...: a false -Wrestrict at -O3
                count += std::to_string(value);
                dataFiles[static_cast<std::size_t>(s)] +=
                    std::to_string(year) + "," + std::to_string(month) + "," + std::to_string(day) +
                    "," + count + "," + method + "," + depth + "\n";
                char date[16];
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
                table += "Site " + std::to_string(s) + ";" + date + ";" + count + ";" + depth +
                         ";" + method + "\n";
            }
        }
        writeFile("table.csv", table);
        for (int s = 0; s < sites; ++s) {
            AssessmentApp fromTable;
            AssessmentApp fromData;
            RecordingMessages tableMessages;
            RecordingMessages dataMessages;
            const auto index =
                static_cast<std::size_t>(std::find(firstAppearance.begin(), firstAppearance.end(),
                                                   static_cast<std::size_t>(s)) -
                                         firstAppearance.begin());
            ScriptedChooser chooser{TableSiteChoice{index, false}};
            const MacImportResult t = importMacData(fromTable.marineAssessment.mac, "table.csv",
                                                    MacSource::DataFile, tableMessages, &chooser);
            writeFile("site.csv", dataFiles[static_cast<std::size_t>(s)]);
            const MacImportResult d = importMacData(fromData.marineAssessment.mac, "site.csv",
                                                    MacSource::DataFile, dataMessages);
            const MacAssessment& a = fromTable.marineAssessment.mac;
            const MacAssessment& b = fromData.marineAssessment.mac;
            EXPECT_EQ(t.result, d.result);
            EXPECT_EQ(t.dataSetReplaced, d.dataSetReplaced);
            EXPECT_TRUE(t.noDataLine);
            EXPECT_FALSE(d.noDataLine);
            EXPECT_EQ(tableMessages.entries, dataMessages.entries);
            EXPECT_EQ(a.siteName, b.siteName);
            EXPECT_EQ(a.latestSeason, b.latestSeason);
            EXPECT_EQ(a.annualRows, b.annualRows) << "round " << round << " site " << s;
            EXPECT_EQ(a.hazenPercentile, b.hazenPercentile);
            EXPECT_EQ(a.grade, b.grade);
            EXPECT_EQ(a.dataSetKind, b.dataSetKind);
            EXPECT_EQ(macReportText(a), macReportText(b));
        }
    }
}

// The grader's way in: the data-file import alone says that it found no data line and shows
// nothing, changing nothing; the table read then gives every site.
TEST_F(TableImport, TheDataLinesAloneLeaveATableToTheCaller) {
    importPrevious();
    writeFile("sites.csv", "Site,Date,Count\n" + tableRows("North", 20) + tableRows("South", 22));
    const MacImportResult lines = importMacDataLines(site.mac, "sites.csv", messages);
    EXPECT_TRUE(lines.noDataLine);
    EXPECT_EQ(lines.result, 0);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(site.mac.siteName, "Previous Beach");
    EXPECT_EQ(site.mac.samples.size(), 25U);

    const std::optional<TableReadResult> table = readImportTable("sites.csv", {}, messages);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->sites.size(), 2U);
    const MacImportResult south = importTableSite(site.mac, table->sites[1], "sites.csv", messages);
    EXPECT_EQ(south.result, 1);
    EXPECT_TRUE(south.dataSetReplaced);
    EXPECT_EQ(site.mac.siteName, "South");
    EXPECT_EQ(site.mac.samples.size(), 22U);
    EXPECT_EQ(site.mac.previousSamples.size(), 25U);
}

// A table whose count is not clear is not imported on a guess: the chooser is asked for the
// columns, and the site is imported from the table read with them.
TEST_F(TableImport, ATableWhoseColumnsAreNotClearAsksForThem) {
    importPrevious();
    std::string table = "Beach,Date,Result,Count\n";
    for (int day = 1; day <= 25; ++day) {
        table += "Weir,2010-02-" + std::string{day < 10 ? "0" : ""} + std::to_string(day) + ",1," +
                 std::to_string(day * 40) + "\n";
    }
    TableSiteChoice answer;
    answer.columns[ColumnRole::Count] = ColumnPick::at(3);
    ScriptedChooser chooser{answer};
    EXPECT_EQ(import("unclear.csv", table, &chooser), 1);
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_TRUE(chooser.askedUnclear);
    EXPECT_TRUE(chooser.askedSites.empty());  // no site until the columns are chosen
    EXPECT_EQ(chooser.rereadSites, std::vector<std::string>{"Weir"});
    EXPECT_TRUE(messages.entries.empty());
    ASSERT_EQ(site.mac.samples.size(), 25U);
    EXPECT_EQ(site.mac.samples.back().count, 1000.0);
    EXPECT_EQ(site.mac.siteName, "Weir");

    // Without a chooser it says which columns, and keeps what was there.
    importPrevious();
    EXPECT_EQ(import("unclear.csv", table), 0);
    ASSERT_EQ(messages.entries.size(), 1U);
    EXPECT_EQ(messages.entries[0].caption, kUnclearColumnsCaption);
    EXPECT_EQ(site.mac.siteName, "Previous Beach");
    // Cancelled: nothing changes, nothing is said.
    messages.entries.clear();
    ScriptedChooser cancel{std::nullopt};
    EXPECT_EQ(import("unclear.csv", table, &cancel), 0);
    EXPECT_EQ(cancel.calls, 1);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(site.mac.siteName, "Previous Beach");
}

// The rows a long export leaves out of the site's grade are said, and the grade is made.
TEST_F(TableImport, RowsLeftOutOfALongExportAreSaid) {
    std::string table = "Site,Date,Parameter,Result\n";
    for (int day = 1; day <= 21; ++day) {
        const std::string date =
            "2010-02-" + std::string{day < 10 ? "0" : ""} + std::to_string(day);
        table += "Weir," + date;
        table += ",E. coli,5\nWeir," + date;
        table += ",Enterococci,700\n";
    }
    EXPECT_EQ(import("long.csv", table), 1);
    EXPECT_EQ(site.mac.samples.size(), 21U);
    EXPECT_EQ(messages.entries,
              (std::vector<RecordedMessage>{
                  {"21 rows left out of the grade: 21 rows of parameters other than E. coli "
                   "(Enterococci). The grade is made from the other rows.",
                   "Rows Left Out"}}));
}

// What the grader does with a table's sites: each imported from the compact table into one
// assessment, site after site, in the order of the table and back, grades as it would in an
// assessment of its own. Sites of many sizes (a large one before small ones, too few samples,
// a bad row) so that one site's samples are made where another's were.
TEST(CompactTableImport, SitesImportedOneAfterAnotherGradeAsEachAlone) {
    std::mt19937 random{77};
    std::lognormal_distribution<double> count{4.0, 1.5};
    const std::vector<int> sizes{150, 25, 10, 2000, 120, 21, 40, 19, 300, 60};
    std::vector<std::pair<int, int>> rows;  // site, its sample's number
    for (std::size_t site = 0; site < sizes.size(); ++site) {
        for (int i = 0; i < sizes[site]; ++i) {
            rows.emplace_back(static_cast<int>(site), i);
        }
    }
    std::shuffle(rows.begin(), rows.end(), random);
    std::string text = "Site,Sample Date,E. coli (MPN/100 mL)\n";
    for (const auto& [site, i] : rows) {
        const int season = 2015 + i % 7;
        const int month = 1 + (i / 7) % 12;
        const std::string date = site == 6 && i == 3
                                     ? std::string{"2019-13-40"}  // the bad row of site 6
                                     : std::to_string(season) + "-" + (month < 10 ? "0" : "") +
                                           std::to_string(month) + "-" + std::to_string(1 + i % 28);
        const std::string result =
            i % 9 == 0 ? std::string{"<10"} : std::to_string(static_cast<long>(count(random)));
        text += "Site ";
        text += std::to_string(site);
        text += ',';
        text += date;
        text += ',';
        text += result;
        text += '\n';
    }
    const CompactTable table = readCompactTable(TableSource{text, "t.csv", "t"});
    ASSERT_EQ(table.table.sites.size(), sizes.size());
    ASSERT_FALSE(table.table.error);

    struct Outcome {
        int result = 0;
        bool graded = false;
        std::string siteName;
        int latestSeason = 0;
        std::array<AnnualExceedanceRow, kAnnualRowCount> rows{};
        double percentile = 0.0;
        MacGrade grade = MacGrade::None;
        std::optional<GradeCertainty> certainty;
        DataSetKind kind = DataSetKind::NotAssessed;
        std::vector<std::string> samples;  // each sample's date and count text
        std::vector<RecordedMessage> messages;
        bool operator==(const Outcome&) const = default;
    };
    const auto import = [&](MacAssessment& mac, std::size_t site) {
        RecordingMessages messages;
        const MacImportResult imported = importTableSite(mac, table, site, "t.csv", messages);
        Outcome outcome;
        outcome.result = imported.result;
        outcome.graded = imported.dataSetReplaced;
        outcome.messages = messages.entries;
        if (imported.dataSetReplaced) {
            outcome.siteName = mac.siteName;
            outcome.latestSeason = mac.latestSeason;
            outcome.rows = mac.annualRows;
            outcome.percentile = mac.hazenPercentile;
            outcome.grade = mac.grade;
            outcome.certainty = mac.certainty;
            outcome.kind = mac.dataSetKind;
            for (const MacSample& sample : mac.samples) {
                outcome.samples.push_back(
                    std::to_string(sample.year) + "-" + std::to_string(sample.month) + "-" +
                    std::to_string(sample.day) + " " + std::string{sample.countText.view()} + " " +
                    std::to_string(sample.count));
            }
        }
        return outcome;
    };
    std::vector<Outcome> alone;
    for (std::size_t site = 0; site < sizes.size(); ++site) {
        MacAssessment own{Environment::Freshwater};
        alone.push_back(import(own, site));
    }
    ASSERT_EQ(alone.size(), sizes.size());
    // The sites are in the order each first appears: found by name.
    const auto of = [&](int site) {
        for (std::size_t i = 0; i < table.table.sites.size(); ++i) {
            if (table.table.sites[i].name == "Site " + std::to_string(site)) {
                return alone[i];
            }
        }
        return Outcome{};
    };
    const std::vector<bool> graded{of(0).graded, of(2).graded, of(6).graded};
    // Site 0 grades; site 2 has too few samples, site 6 a bad row.
    EXPECT_EQ(graded, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(of(3).samples.size(), 2000U);
    MacAssessment shared{Environment::Freshwater};
    for (std::size_t site = 0; site < sizes.size(); ++site) {
        EXPECT_TRUE(import(shared, site) == alone[site]) << "site " << site;
    }
    for (std::size_t site = sizes.size(); site-- > 0;) {
        EXPECT_TRUE(import(shared, site) == alone[site]) << "site " << site << ", back";
    }
}

}  // namespace
}  // namespace kelpwise
