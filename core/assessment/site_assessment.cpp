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

bool namesASite(const std::string& name) {
    return !name.empty() && name != kNoSiteLocation;
}

}  // namespace

SiteAssessment::SiteAssessment(Environment environment)
    : checklist(makeChecklist(environment)),
      mac(environment),
      importFileName(environmentTable(environment).sfrgImportFileName),
      saveFileName(environmentTable(environment).sfrgSaveFileName),
      environment_(environment) {}

FreshwaterChecklist& SiteAssessment::freshwaterChecklist() {
    return std::get<FreshwaterChecklist>(checklist);
}

MarineChecklist& SiteAssessment::marineChecklist() {
    return std::get<MarineChecklist>(checklist);
}

const std::string& SiteAssessment::checklistSiteLocation() const {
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
    const MacImportResult imported =
        kelpwise::importMacData(mac, fileName, source, messages, chooser);
    if (imported.dataSetReplaced) {
        setChecklistSiteLocation(mac.siteName);
    }
    return imported.result;
}

bool SiteAssessment::readSicReport(SicSource source, Messages& messages) {
    return std::visit(
        [&](auto& record) {
            const std::string& fileName =
                source == SicSource::CombinedFile ? importFileName : record.sicInputFileName;
            return kelpwise::readSicReport(record, fileName, source, messages);
        },
        checklist);
}

bool SiteAssessment::calculateSfrg() {
    const auto row = static_cast<std::size_t>(primaryImpactRow().category);
    const auto column = static_cast<std::size_t>(mac.grade);
    sfrgGrade = kSfrgMatrix[row][column];
    sfrgGradeText = describeSfrgGrade(sfrgGrade);
    return isFollowup(sfrgGrade);
}

void SiteAssessment::applyIrreconcilableFollowup() {
    const SfrgGrade poorer = oneStepPoorer(sfrgGrade);
    sfrgGradeText = describeSfrgGrade(poorer);
    sfrgGrade = poorer;
}

}  // namespace kelpwise
