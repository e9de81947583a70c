/*
 * Checks the region report from the order of its sites to the finished page. Small helpers build
 * sites with a given MAC and SFRG grade and turn a sorted list back into names. The tests then
 * cover the sort, the rank behind it, the counts for each grade, and the table and reasons in the
 * report. The report keeps the order it is given, so its test sorts the sites first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "report/region_report.h"

namespace kelpwise {
namespace {

using enum SfrgGrade;

// Only the name and the two grades vary between the sites built here; the SIC text is fixed, so it
// cannot decide an order. Without an SFRG grade the text for it stays empty.
RegionSite graded(std::string name, MacGrade mac, std::optional<SfrgGrade> sfrg) {
    RegionSite site;
    // The file name has to be made before the next line moves the name away.
    site.file = name + ".fws";
    site.site = std::move(name);
    site.mac = mac;
    site.sic = "Low";
    site.sfrg = sfrg;
    site.sfrgText = sfrg ? describeSfrgGrade(*sfrg) : "";
    return site;
}

std::vector<std::string> namesOf(const std::vector<RegionSite>& sites) {
    std::vector<std::string> names;
    for (const RegionSite& site : sites) {
        // A site that was not read is shown by its file with a prefix, so an expected list also
        // proves that it was taken as unread.
        names.push_back(site.read() ? site.site : "unread " + site.file);
    }
    return names;
}

// Every order rule at once, given best first so that no rule holds by accident: the rank,
// a follow-up with its poorer grade, then the MAC grade, then the name.
TEST(RegionReport, SortsWorstFirst) {
    std::vector<RegionSite> sites{
        graded("Very good", MacGrade::A, VeryGood),
        graded("Between very good and good", MacGrade::A, FollowupVeryGoodGood),
        graded("Good B", MacGrade::B, Good),
        graded("Fair A", MacGrade::A, Fair),
        graded("Between fair and poor, MAC D", MacGrade::D, FollowupFairPoor),
        graded("Poor A", MacGrade::A, Poor),
        graded("Poor C, b", MacGrade::C, Poor),
        graded("Poor C, a", MacGrade::C, Poor),
        graded("Between poor and very poor", MacGrade::C, FollowupPoorVeryPoor),
        graded("Very poor", MacGrade::D, VeryPoor),
        graded("MAC required", MacGrade::None, MacRequired),
        graded("Not calculated", MacGrade::B, std::nullopt),
        unreadRegionSite("broken.fws", "Error: cannot be read"),
    };
    // Very poor leads its follow-up because they share a rank and MAC D goes before C. In the Poor
    // group the order is D, then the two with C, then A; the two with C differ only in name, and b
    // was given before a so that the name rule has to act.
    sortWorstFirst(sites);
    EXPECT_EQ(
        namesOf(sites),
        (std::vector<std::string>{
            "unread broken.fws", "MAC required", "Not calculated", "Very poor",
            "Between poor and very poor", "Between fair and poor, MAC D", "Poor C, a", "Poor C, b",
            "Poor A", "Fair A", "Good B", "Between very good and good", "Very good"}));
}

TEST(RegionReport, RanksFollowupsWithTheirPoorerGrade) {
    const struct {
        SfrgGrade followup;
        SfrgGrade poorer;
    } cases[] = {{FollowupVeryGoodGood, Good},
                 {FollowupGoodFair, Fair},
                 {FollowupFairPoor, Poor},
                 {FollowupPoorVeryPoor, VeryPoor}};
    // Name and MAC grade are the same on both sides, so only the SFRG grade can make the ranks
    // differ.
    for (const auto& row : cases) {
        EXPECT_EQ(worstFirstRank(graded("a", MacGrade::A, row.followup)),
                  worstFirstRank(graded("a", MacGrade::A, row.poorer)))
            << describeSfrgGrade(row.followup);
        // A lower rank sorts earlier. Subtracting 1 relies on the order of the enumerators: the
        // one just before a follow-up has to be its better grade, as Good is for FollowupGoodFair.
        // Reordering SfrgGrade would upset this check.
        EXPECT_LT(
            worstFirstRank(graded("a", MacGrade::A, row.followup)),
            worstFirstRank(graded("a", MacGrade::A,
                                  static_cast<SfrgGrade>(static_cast<int>(row.followup) - 1))));
    }
}

TEST(RegionReport, CountsEveryGradeWorstFirst) {
    const std::vector<RegionSite> sites{
        graded("a", MacGrade::A, VeryGood),
        graded("b", MacGrade::A, VeryGood),
        graded("c", MacGrade::D, FollowupFairPoor),
        graded("d", MacGrade::D, VeryPoor),
        graded("e", MacGrade::None, SicRequired),
        graded("f", MacGrade::B, std::nullopt),
        unreadRegionSite("g.all", "Error: no such file"),
    };
    // The counts add up to the seven sites. SicRequired and the missing grade fall together in "No
    // SFRG grade", while a grade that no site has still keeps its row with 0.
    std::vector<std::pair<std::string, int>> counts;
    for (const RegionCount& count : regionCounts(sites)) {
        counts.emplace_back(count.grade, count.count);
    }
    EXPECT_EQ(counts,
              (std::vector<std::pair<std::string, int>>{{"Not read", 1},
                                                        {"No SFRG grade", 2},
                                                        {"Very Poor", 1},
                                                        {"Followup (Poor and Very Poor)", 0},
                                                        {"Poor", 0},
                                                        {"Followup (Fair and Poor)", 1},
                                                        {"Fair", 0},
                                                        {"Followup (Good and Fair)", 0},
                                                        {"Good", 0},
                                                        {"Followup (Very Good and Good)", 0},
                                                        {"Very Good", 2}}));
    // Nothing to count leaves out the rows of what is not there.
    EXPECT_EQ(regionCounts({graded("a", MacGrade::A, Good)}).front().grade, "Very Poor");
}

// The region's page holds the table in the order given, and every file not read with its
// reason.
TEST(RegionReport, TableInTheGivenOrderAndReasons) {
    std::vector<RegionSite> sites{graded("Fair site", MacGrade::C, Fair),
                                  unreadRegionSite("lost.fws", "Error: no such file"),
                                  graded("Open site", MacGrade::D, FollowupFairPoor)};
    sortWorstFirst(sites);
    const AssessmentReport report = regionReport(sites, {"2026-12-25", "1.0", ""});
    EXPECT_EQ(report.title, "Region report: 3 assessments");
    const ReportTable* table = nullptr;
    std::vector<std::string> paragraphs;
    for (const ReportBlock& block : report.blocks) {
        // Keeps the first table only, while paragraphs are gathered from all blocks; get_if gives
        // null for a block of another type. The pointer leads into report, which outlives its use.
        if (table == nullptr) {
            table = std::get_if<ReportTable>(&block);
        }
        if (const auto* paragraph = std::get_if<ReportParagraph>(&block)) {
            paragraphs.push_back(paragraph->text);
        }
    }
    ASSERT_NE(table, nullptr);
    // The unread file comes first with dashes for its values, then the follow-up, which ranks as
    // Poor, then Fair.
    EXPECT_EQ(table->rows,
              (std::vector<std::vector<std::string>>{
                  {"-", "-", "-", "Not read", "lost.fws"},
                  {"Open site", "D", "Low", "Followup (Fair and Poor)", "Open site.fws"},
                  {"Fair site", "C", "Low", "Fair", "Fair site.fws"}}));
    // The reason is expected in the last paragraph, so text added to the page after the reasons
    // would fail here.
    EXPECT_EQ(paragraphs.back(), "lost.fws: Error: no such file");
}

}  // namespace
}  // namespace kelpwise
