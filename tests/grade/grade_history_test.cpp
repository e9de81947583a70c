/*
 * Runs the grader with --history on small files and checks the season rows it prints. The expected
 * values come from three places: a second run without --history, a direct call of macHistory on
 * the same data, and literals worked out from samples the test writes itself. Csv output goes
 * through csvRecords and then byName, so fields are looked up by header name and most checks do
 * not depend on column order. File names are relative, so a test's inputs and the grader's
 * arguments must resolve against the same current folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../core/temp_folder.h"
#include "common/recording_messages.h"
#include "grade_run.h"
#include "mac/mac_assessment.h"
#include "mac/mac_history.h"
#include "mac/mac_import.h"
#include "output_readers.h"

namespace kelpwise {
namespace {

using testing::csvRecords;
using testing::ProgramRun;
using testing::runGrader;
using testing::StrictJsonReader;

class GradeHistory : public testing::TempFolderTest {
protected:
    void SetUp() override {
        // The base set-up must come first, because the copy below goes to a relative name in
        // whatever folder is current by then. copy_file throws if beaches.csv already exists
        // there.
        TempFolderTest::SetUp();
        std::filesystem::copy_file(
            std::filesystem::path{KELPWISE_EXAMPLES} / "freshwater-toronto-beaches-table.csv",
            "beaches.csv");
    }
};

// The columns of a csv record by their header names.
std::map<std::string, std::string> byName(const std::vector<std::string>& header,
                                          const std::vector<std::string>& record) {
    std::map<std::string, std::string> fields;
    // Stops at the shorter of the two, so a short record leaves its last headers out of the map,
    // and at() on one of them throws and fails the test.
    for (std::size_t i = 0; i < header.size() && i < record.size(); ++i) {
        fields[header[i]] = record[i];
    }
    return fields;
}

// --history on a table of several sites: a row for each site and season's end, and each
// site's latest row is the row it gets without --history.
TEST_F(GradeHistory, ATableOfSeveralSitesGetsARowPerSiteAndSeason) {
    const ProgramRun history = runGrader("--freshwater --history --format csv beaches.csv");
    ASSERT_EQ(history.status, 0) << history.err;
    const ProgramRun current = runGrader("--freshwater --format csv beaches.csv");
    const std::vector<std::vector<std::string>> rows = csvRecords(history.out);
    const std::vector<std::vector<std::string>> now = csvRecords(current.out);
    ASSERT_GE(rows.size(), 3U);
    ASSERT_EQ(rows[0][3], "season");
    ASSERT_EQ(now.size(), 3U);  // two sites

    // Rows are appended in output order, which the season check below relies on.
    std::map<std::string, std::vector<std::map<std::string, std::string>>> bySite;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), rows[0].size());
        const auto fields = byName(rows[0], rows[i]);
        bySite[fields.at("site")].push_back(fields);
    }
    ASSERT_EQ(bySite.size(), 2U);
    for (std::size_t i = 1; i < now.size(); ++i) {
        const auto expected = byName(now[0], now[i]);
        const auto& seasons = bySite.at(expected.at("site"));
        // Season ends one after another, up to the latest.
        for (std::size_t s = 1; s < seasons.size(); ++s) {
            // A step of exactly one rules out gaps, repeats and descending order: 2018 must be
            // followed by 2019.
            EXPECT_EQ(std::stoi(seasons[s].at("season")),
                      std::stoi(seasons[s - 1].at("season")) + 1);
        }
        // A copy with season renamed to latest_season, so the two maps can be compared whole:
        // every other column must match too.
        auto latest = seasons.back();
        latest["latest_season"] = latest.at("season");
        latest.erase("season");
        EXPECT_EQ(latest, expected) << expected.at("site");
    }
}

// Every history row is the core's history of the site, read from the same file.
TEST_F(GradeHistory, RowsAreTheCoresHistoryInEveryFormat) {
    std::filesystem::copy_file(dataFile("sunnyside-beach-18W.csv"), "sunnyside.csv");
    MacAssessment mac{Environment::Marine};
    RecordingMessages messages;
    ASSERT_EQ(importMacData(mac, "sunnyside.csv", MacSource::DataFile, messages).result, 1);
    const std::vector<SeasonGrade> expected = macHistory(mac.samples, Environment::Marine);

    const ProgramRun csv = runGrader("--marine --history --format csv sunnyside.csv");
    const std::vector<std::vector<std::string>> rows = csvRecords(csv.out);
    ASSERT_EQ(rows.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Row 0 is the header, so season i is in row i + 1.
        const auto fields = byName(rows[0], rows[i + 1]);
        EXPECT_EQ(fields.at("season"), std::to_string(expected[i].season));
        EXPECT_EQ(fields.at("samples"), std::to_string(expected[i].samples));
        EXPECT_EQ(fields.at("grade"), gradeText(expected[i].grade));
        // Compared exactly, so the printed text must carry enough digits to read back as the same
        // double.
        EXPECT_EQ(std::stod(fields.at("hazen_percentile")), expected[i].percentile->value());
        EXPECT_EQ(fields.at("grade_low"), gradeText(expected[i].certainty->lowGrade));
        EXPECT_EQ(fields.at("grade_high"), gradeText(expected[i].certainty->highGrade));
    }

    const ProgramRun json = runGrader("--marine --history --format json sunnyside.csv");
    StrictJsonReader reader;
    const std::optional<testing::JsonValue> items = reader.read(json.out);
    ASSERT_TRUE(items) << reader.error();
    ASSERT_EQ(items->items.size(), expected.size());
    EXPECT_EQ(items->items.back().at("season").number, expected.back().season);
    // A history item has season in place of latest_season, not beside it.
    EXPECT_TRUE(items->items.back().at("latest_season").missing);

    const ProgramRun table = runGrader("--marine --history sunnyside.csv");
    const std::string heading = table.out.substr(0, table.out.find('\n'));
    // The blanks on both sides make this match a column of its own, not part of a longer heading.
    EXPECT_NE(heading.find("  Season  "), std::string::npos) << heading;
    EXPECT_EQ(heading.find("Latest season"), std::string::npos) << heading;
    // One line for the heading and one per season, the last also ending in a newline; an extra
    // note or blank line would fail this.
    EXPECT_EQ(static_cast<std::size_t>(std::count(table.out.begin(), table.out.end(), '\n')),
              expected.size() + 1);
}

// A file that is not graded keeps its one row, and a window of too few samples says so.
TEST_F(GradeHistory, WhatIsNotGradedSaysWhy) {
    // Samples in 2014 and 2024 only: the windows ending in 2019 to 2023 have none.
    std::string data = "Thin\n";
    // With 25 samples a year, over the minimum of 20, one sampled year is enough for a window. The
    // window ending in 2018 covers 2014 to 2018 and has 25, the one ending in 2019 starts at 2015
    // and has none, and the one ending in 2024 has 25 again.
    for (const int year : {2014, 2024}) {
        for (int day = 1; day <= 25; ++day) {
            data += std::to_string(year) + ",7," + std::to_string(day) + ",10,A,S\n";
        }
    }
    writeFile("thin.csv", data);
    const ProgramRun r = runGrader("--freshwater --history --format csv thin.csv missing.csv");
    const std::vector<std::vector<std::string>> rows = csvRecords(r.out);
    // Guards the reads of rows 1 and 2, which come before or just after the exact count.
    ASSERT_GE(rows.size(), 3U);
    const auto first = byName(rows[0], rows[1]);
    EXPECT_EQ(first.at("season"), "2018");
    EXPECT_EQ(first.at("graded"), "true");
    ASSERT_EQ(rows.size(), 1U + 7U + 1U);  // 2018 to 2024, then missing.csv
    const auto thin = byName(rows[0], rows[2]);
    EXPECT_EQ(thin.at("season"), "2019");
    EXPECT_EQ(thin.at("graded"), "false");
    // The count is left empty, not written as 0.
    EXPECT_EQ(thin.at("samples"), "");
    EXPECT_EQ(thin.at("message"),
              "Insufficient Data: Fewer than 20 samples in the five seasons ending in 2019");
    // Row 1 is 2018, so row 7 is 2024.
    EXPECT_EQ(byName(rows[0], rows[7]).at("graded"), "true");
    const auto missing = byName(rows[0], rows.back());
    EXPECT_EQ(missing.at("file"), "missing.csv");
    EXPECT_EQ(missing.at("season"), "");
    // The status is 1 even though two seasons of thin.csv are graded.
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace kelpwise
