#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "mac/mac_grade.h"
#include "report/assessment_report.h"
#include "sfrg/sfrg_grade.h"

namespace kelpwise {

class SiteAssessment;

// One input of a region's report: a saved assessment read and graded, or a file that could
// not be read and why.
struct RegionSite {
    std::string file;
    std::string site;  // the resolved site name; empty when not read
    MacGrade mac = MacGrade::None;
    std::string sic;                     // the SIC category as the checklist states it
    std::optional<SfrgGrade> sfrg;       // none: not calculated
    std::string sfrgText;                // as the site's own report states it
    std::optional<std::string> notRead;  // the reason the file was not read

    [[nodiscard]] bool read() const { return !notRead.has_value(); }
};

[[nodiscard]] RegionSite regionSite(const std::string& file, const SiteAssessment& site);
[[nodiscard]] RegionSite unreadRegionSite(const std::string& file, std::string reason);

// The place of a site in the worst-first order; a lower rank is worse. Files not read come
// first, then sites without an SFRG grade (they need the officer's attention before any
// grade), then Very Poor, Poor, Fair, Good and Very Good. A follow-up ranks with the poorer of
// the two grades it lies between, the grade an unsettled follow-up is taken to be.
[[nodiscard]] int worstFirstRank(const RegionSite& site);

// The indexes of `sites` worst first: by rank, then by MAC grade (D first, no grade before D),
// then by site name and file as bytes; equal sites in their given order.
[[nodiscard]] std::vector<std::size_t> worstFirstOrder(const std::vector<RegionSite>& sites);

// Sorts `sites` in that order.
void sortWorstFirst(std::vector<RegionSite>& sites);

struct RegionCount {
    std::string grade;
    int count = 0;
};

// The number of sites of every SFRG grade, worst first: the five grades and four follow-ups
// always, sites without a grade and files not read when there are any.
[[nodiscard]] std::vector<RegionCount> regionCounts(const std::vector<RegionSite>& sites);

// The region's own page: its table in the order `sites` has (sortWorstFirst() first), the
// count per grade and, for every file not read, its reason.
[[nodiscard]] AssessmentReport regionReport(const std::vector<RegionSite>& sites,
                                            const ReportContext& context);

}  // namespace kelpwise
