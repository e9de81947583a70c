#pragma once

#include <array>
#include <string>
#include <variant>

#include "common/environment.h"
#include "common/placeholders.h"
#include "mac/mac_assessment.h"
#include "sfrg/sfrg_grade.h"
#include "sic/freshwater/freshwater_checklist.h"
#include "sic/marine/marine_checklist.h"

namespace kelpwise {

class Messages;

// Everything the user imports, enters and computes for one environment.
class SiteAssessment {
public:
    SiteAssessment(Environment environment, Messages& messages);
    SiteAssessment(const SiteAssessment&) = delete;
    SiteAssessment& operator=(const SiteAssessment&) = delete;
    virtual ~SiteAssessment() = default;

    SfrgGrade sfrgGrade = SfrgGrade::BothRequired;
    std::string sfrgGradeText;  // empty until the first Calculate SFRG
    std::variant<FreshwaterChecklist, MarineChecklist> checklist;
    MacAssessment mac;
    std::string importFileName;
    std::string saveFileName;

    [[nodiscard]] Environment environment() const { return environment_; }
    [[nodiscard]] Messages& messages() const { return messages_; }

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

    // The MAC import of this environment: plain mode reads mac.dataFileName, combined mode
    // importFileName. Once the new data set is graded the checklist takes its site name.
    int importMacData(bool combinedMode);
    // The checklist's SIC report: plain mode reads sicInputFileName, combined importFileName.
    bool readSicReport(bool combinedMode);
    bool writeSicReport(bool combinedMode);

    // The combined assessment file: SFRG section, SIC report, MAC report.
    [[nodiscard]] std::string sfrgSectionText() const;
    bool writeSfrgSection();
    // Saves the whole assessment to `fileName`, all or nothing; every record remembers it.
    bool saveCombinedFile(const std::string& fileName);
    // Reads the checklist and then the samples back from a combined file.
    void importCombinedFile(const std::string& fileName);

private:
    Environment environment_;
    Messages& messages_;
};

}  // namespace kelpwise
