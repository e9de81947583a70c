/*
 * Keeps one environment's checklist, MAC data and SFRG grade in step as they are imported,
 * calculated and saved. The checklist is a variant fixed at construction, and shared operations
 * reach it through std::visit. The grade comes from a matrix indexed by the primary impact's
 * category and the MAC grade, so both must be in place before calculateSfrg or
 * noteImportedSfrgGrade runs. Three unsaved flags follow the parts, and a change to the MAC or SIC
 * part also drops a grade noted from a file.
 */
#include "assessment/site_assessment.h"

#include "common/environment_table.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"

namespace kelpwise {

namespace {

std::variant<FreshwaterChecklist, MarineChecklist> makeChecklist(Environment environment) {
    if (environment == Environment::Freshwater) {
        return FreshwaterChecklist{};
    }
    return MarineChecklist{};
}

// The placeholder counts as no name, so it never hides a real name held elsewhere.
bool namesASite(const std::string& name) {
    return !name.empty() && name != kNoSiteLocation;
}

}  // namespace

// environment_ is declared after the members set here, so their initialisers must use the
// parameter, not the member.
SiteAssessment::SiteAssessment(Environment environment)
    : checklist(makeChecklist(environment)),
      mac(environment),
      importFileName(environmentTable(environment).sfrgImportFileName),
      saveFileName(environmentTable(environment).sfrgSaveFileName),
      environment_(environment) {}

// std::get throws std::bad_variant_access when the assessment is for the other environment.
FreshwaterChecklist& SiteAssessment::freshwaterChecklist() {
    return std::get<FreshwaterChecklist>(checklist);
}

MarineChecklist& SiteAssessment::marineChecklist() {
    return std::get<MarineChecklist>(checklist);
}

const std::string& SiteAssessment::checklistSiteLocation() const {
    // The lambda's explicit reference return type matters: with a deduced one it would return a
    // copy, and the caller would get a dangling reference.
    return std::visit(
        [](const auto& record) -> const std::string& { return record.site.siteLocation; },
        checklist);
}

void SiteAssessment::setChecklistSiteLocation(const std::string& location) {
    std::visit([&location](auto& record) { record.site.siteLocation = location; }, checklist);
}

const ImpactEntry& SiteAssessment::primaryImpactRow() const {
    return std::visit(
        [](const auto& record) -> const ImpactEntry& { return record.impacts.primaryImpactRow(); },
        checklist);
}

std::string SiteAssessment::resolvedSiteName() const {
    if (namesASite(mac.siteName)) {
        return mac.siteName;
    }
    if (namesASite(checklistSiteLocation())) {
        return checklistSiteLocation();
    }
    return kNoSiteLocation;
}

int SiteAssessment::importMacData(MacSource source, Messages& messages, TableSiteChooser* chooser) {
    const std::string& fileName =
        source == MacSource::CombinedFile ? importFileName : mac.dataFileName;
    // Qualified because the member of the same name hides the free function.
    const MacImportResult imported =
        kelpwise::importMacData(mac, fileName, source, messages, chooser);
    // Without a new data set the checklist keeps its own location. A combined import is not marked
    // as changed here, since importCombinedFile marks everything saved once it has read the parts.
    if (imported.dataSetReplaced) {
        setChecklistSiteLocation(mac.siteName);
        if (source == MacSource::DataFile) {
            markChanged(AssessmentPart::Mac);  // a new grade, in no file yet
        }
    }
    return imported.result;
}

bool SiteAssessment::readSicReport(SicSource source, Messages& messages) {
    return std::visit(
        [&](auto& record) {
            const std::string& fileName =
                source == SicSource::CombinedFile ? importFileName : record.sicInputFileName;
            const bool read = kelpwise::readSicReport(record, fileName, source, messages);
            // Only a separate report makes the checklist differ from what a noted grade was based
            // on; in a combined import the grade is noted after this read.
            if (read && source == SicSource::ReportFile) {
                importedSfrgGrade.reset();       // graded from another checklist
                markSaved(AssessmentPart::Sic);  // the checklist is the file's
            }
            return read;
        },
        checklist);
}

bool SiteAssessment::calculateSfrg() {
    // The enum values are the matrix indexes, so reordering either enum means reordering
    // kSfrgMatrix too.
    const auto row = static_cast<std::size_t>(primaryImpactRow().category);
    const auto column = static_cast<std::size_t>(mac.grade);
    sfrgGrade = kSfrgMatrix[row][column];
    sfrgGradeText = describeSfrgGrade(sfrgGrade);
    importedSfrgGrade.reset();
    markChanged(AssessmentPart::Sfrg);
    return isFollowup(sfrgGrade);
}

void SiteAssessment::applyIrreconcilableFollowup() {
    // Starts from the current sfrgGrade, so the open follow-up must already be there, from
    // calculateSfrg or takeImportedSfrgGrade.
    const SfrgGrade poorer = oneStepPoorer(sfrgGrade);
    sfrgGradeText = describeSfrgGrade(poorer);
    sfrgGrade = poorer;
    importedSfrgGrade.reset();
    markChanged(AssessmentPart::Sfrg);
}

bool SiteAssessment::noteImportedSfrgGrade(const std::string& savedText) {
    const auto row = static_cast<std::size_t>(primaryImpactRow().category);
    const auto column = static_cast<std::size_t>(mac.grade);
    const SfrgGrade matrix = kSfrgMatrix[row][column];
    std::optional<SfrgGrade> grade;
    // The matrix's grade is tried first because the loop below skips follow-ups: only here can a
    // saved text bring back an open one.
    if (describeSfrgGrade(matrix) == savedText) {
        grade = matrix;
    } else if (isFollowup(matrix) && describeSfrgGrade(oneStepPoorer(matrix)) == savedText) {
        grade = oneStepPoorer(matrix);
    } else {
        // Walks the enum by value, so the grades must run without gaps from 0 and BothRequired
        // must stay the last.
        for (int value = 0; value <= static_cast<int>(SfrgGrade::BothRequired); ++value) {
            const auto candidate = static_cast<SfrgGrade>(value);
            if (!isFollowup(candidate) && describeSfrgGrade(candidate) == savedText) {
                grade = candidate;
            }
        }
    }
    if (!grade) {
        return false;
    }
    importedSfrgGrade = grade;
    return true;
}

bool SiteAssessment::takeImportedSfrgGrade() {
    if (!importedSfrgGrade) {
        return false;
    }
    // The unsaved flag is left alone, as this grade came from a file.
    sfrgGrade = *importedSfrgGrade;
    sfrgGradeText = describeSfrgGrade(sfrgGrade);
    importedSfrgGrade.reset();
    return true;
}

void SiteAssessment::markChanged(AssessmentPart part) {
    // A changed SFRG part does not clear the noted grade here; calculateSfrg and
    // applyIrreconcilableFollowup do that themselves.
    if (part != AssessmentPart::Sfrg) {
        importedSfrgGrade.reset();  // graded from a MAC and SIC that are no longer these
    }
    unsavedFlag(part) = true;
}

void SiteAssessment::markSaved(AssessmentPart part) {
    unsavedFlag(part) = false;
}

bool& SiteAssessment::unsavedFlag(AssessmentPart part) {
    switch (part) {
        case AssessmentPart::Mac:
            return unsavedMac_;
        case AssessmentPart::Sic:
            return unsavedSic_;
        case AssessmentPart::Sfrg:
            break;
    }
    // Sfrg leaves the switch to land here, so every path returns a flag the callers can assign
    // through.
    return unsavedSfrg_;
}

void SiteAssessment::markAllSaved() {
    unsavedMac_ = false;
    unsavedSic_ = false;
    unsavedSfrg_ = false;
}

bool SiteAssessment::hasUnsavedWork() const {
    return unsavedMac_ || unsavedSic_ || unsavedSfrg_;
}

}  // namespace kelpwise
