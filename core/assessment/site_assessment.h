#pragma once

#include <string>
#include <variant>

#include "common/environment.h"
#include "common/placeholders.h"
#include "mac/mac_assessment.h"
#include "mac/mac_import.h"
#include "sfrg/sfrg_grade.h"
#include "sic/freshwater/freshwater_checklist.h"
#include "sic/marine/marine_checklist.h"
#include "sic/sic_source.h"

namespace kelpwise {

class Messages;

// Everything the user imports, enters and computes for one environment. The combined file
// that holds all of it has its own header, combined_file.h.
class SiteAssessment {
public:
    explicit SiteAssessment(Environment environment);
    SiteAssessment(const SiteAssessment&) = delete;
    SiteAssessment& operator=(const SiteAssessment&) = delete;

    SfrgGrade sfrgGrade = SfrgGrade::BothRequired;
    std::string sfrgGradeText;  // empty until the first Calculate SFRG
    std::variant<FreshwaterChecklist, MarineChecklist> checklist;
    MacAssessment mac;
    std::string importFileName;
    std::string saveFileName;

    [[nodiscard]] Environment environment() const { return environment_; }

    // Only valid for the matching environment.
    [[nodiscard]] FreshwaterChecklist& freshwaterChecklist();
    [[nodiscard]] MarineChecklist& marineChecklist();

    [[nodiscard]] const std::string& checklistSiteLocation() const;
    void setChecklistSiteLocation(const std::string& location);
    // The row of the checklist's primary impact: its category, categoryText and label.
    [[nodiscard]] const ImpactEntry& primaryImpactRow() const;

    // The MAC site name, else the checklist's location, else the placeholder.
    [[nodiscard]] std::string resolvedSiteName() const;

    // Looks the grade up in the matrix; returns whether a follow-up is open.
    bool calculateSfrg();
    // Settles an open follow-up on the poorer of its two grades.
    void applyIrreconcilableFollowup();

    // The MAC import of this environment: a data file reads mac.dataFileName, a combined file
    // importFileName. Once the new data set is graded the checklist takes its site name.
    // A sample table's site is asked of `chooser` (mac_import.h).
    int importMacData(MacSource source, Messages& messages, TableSiteChooser* chooser = nullptr);
    // The checklist's SIC report: a report file reads sicInputFileName, a combined file
    // importFileName.
    bool readSicReport(SicSource source, Messages& messages);

private:
    Environment environment_;
};

}  // namespace kelpwise
