#pragma once

#include <optional>
#include <string>
#include <variant>

#include "common/environment.h"
#include "common/no_site_location.h"
#include "mac/mac_assessment.h"
#include "mac/mac_import.h"
#include "sfrg/sfrg_grade.h"
#include "sic/freshwater/freshwater_checklist.h"
#include "sic/marine/marine_checklist.h"
#include "sic/sic_source.h"

namespace kelpwise {

class Messages;

// The parts of an assessment that are saved on their own as well as together.
enum class AssessmentPart { Mac, Sic, Sfrg };

// Everything the user imports, enters and computes for one environment. The combined file
// that holds all of it has its own header, combined_file.h.
class SiteAssessment {
public:
    explicit SiteAssessment(Environment environment);
    SiteAssessment(const SiteAssessment&) = delete;
    SiteAssessment& operator=(const SiteAssessment&) = delete;

    SfrgGrade sfrgGrade = SfrgGrade::BothRequired;
    std::string sfrgGradeText;  // empty until the first Calculate SFRG
    // The grade an imported combined file holds, kept beside the record's own grade until
    // the SFRG dialog takes it (takeImportedSfrgGrade), a calculation replaces it or the MAC
    // or SIC it was graded from changes.
    std::optional<SfrgGrade> importedSfrgGrade;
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
    // Notes the grade an imported file's SFRG section holds (`savedText`) as importedSfrgGrade:
    // the matrix's grade for the imported MAC and SIC when the texts agree (an open follow-up
    // stays open), its settled poorer grade when the file holds that, else the one grade of
    // that text. Returns false, noting nothing, for a text no grade has.
    bool noteImportedSfrgGrade(const std::string& savedText);
    // Makes the imported grade the record's own; false when there is none.
    bool takeImportedSfrgGrade();

    // Work entered or calculated and not saved since: a part changes when it is calculated
    // or entered, and is saved by its own save, by the combined file's save or by an import.
    void markChanged(AssessmentPart part);
    void markSaved(AssessmentPart part);
    void markAllSaved();
    [[nodiscard]] bool hasUnsavedWork() const;

    // The MAC import of this environment: a data file reads mac.dataFileName, a combined file
    // importFileName. Once the new data set is graded the checklist takes its site name.
    // A sample table's site is asked of `chooser` (mac_import.h).
    int importMacData(MacSource source, Messages& messages, TableSiteChooser* chooser = nullptr);
    // The checklist's SIC report: a report file reads sicInputFileName, a combined file
    // importFileName.
    bool readSicReport(SicSource source, Messages& messages);

private:
    Environment environment_;
    bool& unsavedFlag(AssessmentPart part);  // the one of the three that `part` names

    bool unsavedMac_ = false;
    bool unsavedSic_ = false;
    bool unsavedSfrg_ = false;
};

}  // namespace kelpwise
