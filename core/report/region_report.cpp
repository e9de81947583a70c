/*
 * Turns graded assessments and unreadable files into rows, orders them worst first and builds the
 * region's report from them. Whether a row's notRead holds a value steers how it is ranked,
 * counted and printed. The ordering and the count of ungraded sites share one rank function, so
 * they agree on what ungraded means. The report keeps the order it is given, so sortWorstFirst()
 * has to run before it for its introduction to hold.
 */
#include "report/region_report.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <tuple>
#include <utility>

#include "assessment/site_assessment.h"

namespace kelpwise {

namespace {

constexpr int kNotReadRank = 0;
constexpr int kUngradedRank = 1;
constexpr int kVeryPoorRank = 2;

// The five grades' ranks: Very Poor 2 up to Very Good 6.
int gradeRank(SfrgGrade grade) {
    // A follow-up is swapped for its poorer grade first, so the division meets only settled
    // grades, which must lie two enum values apart. Poor gives 2 + 2 / 2 = 3, and so does a
    // follow-up between Fair and Poor.
    const SfrgGrade settled = isFollowup(grade) ? oneStepPoorer(grade) : grade;
    return kVeryPoorRank + (static_cast<int>(SfrgGrade::VeryPoor) - static_cast<int>(settled)) / 2;
}

bool graded(SfrgGrade grade) {
    // Relies on the enum's order: a value past VeryPoor counts as no grade.
    return static_cast<int>(grade) <= static_cast<int>(SfrgGrade::VeryPoor);
}

// D first, a site without a MAC grade before it.
int macRank(MacGrade grade) {
    return grade == MacGrade::None ? 0
                                   : 1 + static_cast<int>(MacGrade::D) - static_cast<int>(grade);
}

// A grade as the region's table states it: a follow-up with the two grades it lies between.
std::string gradeWords(SfrgGrade grade, const std::string& text) {
    return isFollowup(grade) ? text + " (" + followupBetweenText(grade) + ")" : text;
}

}  // namespace

RegionSite regionSite(const std::string& file, const SiteAssessment& site) {
    RegionSite row;
    row.file = file;
    row.site = site.resolvedSiteName();
    row.mac = site.mac.grade;
    row.sic = site.primaryImpactRow().categoryText;
    // The text, not the grade value, tells whether SFRG was calculated; without it sfrg stays
    // empty.
    if (!site.sfrgGradeText.empty()) {
        row.sfrg = site.sfrgGrade;
        row.sfrgText = site.sfrgGradeText;
    }
    return row;
}

RegionSite unreadRegionSite(const std::string& file, std::string reason) {
    RegionSite row;
    row.file = file;
    // Even an empty reason marks the row as unread, since read() asks only whether notRead holds a
    // value.
    row.notRead = std::move(reason);
    return row;
}

int worstFirstRank(const RegionSite& site) {
    // Tested first because an unread row has no sfrg either and would otherwise rank as ungraded.
    if (!site.read()) {
        return kNotReadRank;
    }
    if (!site.sfrg || !graded(*site.sfrg)) {
        return kUngradedRank;
    }
    return gradeRank(*site.sfrg);
}

std::vector<std::size_t> worstFirstOrder(const std::vector<RegionSite>& sites) {
    const auto key = [&sites](std::size_t index) {
        const RegionSite& site = sites[index];
        // make_tuple turns std::cref into plain references, so comparing copies no names; `sites`
        // must not change while keys are in use.
        return std::make_tuple(worstFirstRank(site), macRank(site.mac), std::cref(site.site),
                               std::cref(site.file));
    };
    std::vector<std::size_t> order(sites.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&key](std::size_t one, std::size_t other) { return key(one) < key(other); });
    return order;
}

void sortWorstFirst(std::vector<RegionSite>& sites) {
    std::vector<RegionSite> sorted;
    sorted.reserve(sites.size());
    // The order is complete before the first move, as its keys read the strings being moved. Each
    // index occurs once, so no row is taken twice.
    for (const std::size_t index : worstFirstOrder(sites)) {
        sorted.push_back(std::move(sites[index]));
    }
    sites = std::move(sorted);
}

std::vector<RegionCount> regionCounts(const std::vector<RegionSite>& sites) {
    using enum SfrgGrade;
    static constexpr std::array kWorstFirst{
        VeryPoor, FollowupPoorVeryPoor, Poor,    FollowupFairPoor, Fair, FollowupGoodFair,
        Good,     FollowupVeryGoodGood, VeryGood};
    std::vector<RegionCount> counts;
    const auto count = [&sites](auto&& which) {
        return static_cast<int>(std::count_if(sites.begin(), sites.end(), which));
    };
    const int notRead = count([](const RegionSite& site) { return !site.read(); });
    // Going through the rank leaves unread files out and takes in values that graded() rejects,
    // not just an empty sfrg.
    const int ungraded =
        count([](const RegionSite& site) { return worstFirstRank(site) == kUngradedRank; });
    if (notRead > 0) {
        counts.push_back({"Not read", notRead});
    }
    if (ungraded > 0) {
        counts.push_back({"No SFRG grade", ungraded});
    }
    // Grades without a site keep a row of 0, and follow-ups have rows of their own although they
    // rank with the poorer grade. Two Poor sites and one unread file give ten rows: Not read 1,
    // Poor 2 and eight zeros.
    for (const SfrgGrade grade : kWorstFirst) {
        counts.push_back(
            {gradeWords(grade, describeSfrgGrade(grade)),
             count([grade](const RegionSite& site) { return site.read() && site.sfrg == grade; })});
    }
    return counts;
}

AssessmentReport regionReport(const std::vector<RegionSite>& sites, const ReportContext& context) {
    AssessmentReport report;
    report.title = "Region report: " + std::to_string(sites.size()) +
                   (sites.size() == 1 ? " assessment" : " assessments");
    auto& blocks = report.blocks;
    blocks.emplace_back(ReportField{"Date of the report", context.date});
    blocks.emplace_back(ReportField{"Program", "Kelpwise " + context.version});
    blocks.emplace_back(ReportParagraph{
        "Worst first: files not read, then sites without an SFRG grade, then Very Poor to Very "
        "Good, a follow-up with the poorer of its two grades; then by MAC grade, D first, and "
        "by site name. Each site's own report follows in this order."});
    blocks.emplace_back(ReportHeading{1, "Sites"});
    ReportTable table{{"Site", "MAC", "SIC", "SFRG", "File"}, {}, {}};
    table.rows.reserve(sites.size());
    for (const RegionSite& site : sites) {
        if (!site.read()) {
            table.rows.push_back({"-", "-", "-", "Not read", site.file});
        } else {
            table.rows.push_back(
                {site.site, gradeText(site.mac), site.sic,
                 site.sfrg ? gradeWords(*site.sfrg, site.sfrgText) : "not calculated yet",
                 site.file});
        }
    }
    blocks.emplace_back(std::move(table));
    blocks.emplace_back(ReportHeading{1, "Sites per SFRG grade"});
    ReportTable counts{{"SFRG grade", "Sites"}, {}, {false, true}};
    for (const RegionCount& count : regionCounts(sites)) {
        counts.rows.push_back({count.grade, std::to_string(count.count)});
    }
    blocks.emplace_back(std::move(counts));
    bool anyUnread = false;
    for (const RegionSite& site : sites) {
        if (site.read()) {
            continue;
        }
        // The heading waits for the first unread file, so a region with every file read has no
        // such section.
        if (!anyUnread) {
            blocks.emplace_back(ReportHeading{1, "Files not read"});
            anyUnread = true;
        }
        blocks.emplace_back(ReportParagraph{site.file + ": " + *site.notRead});
    }
    return report;
}

}  // namespace kelpwise
