#include "assessment/site_assessment.h"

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

SiteAssessment::SiteAssessment(Environment environment, Messages& messages)
    : checklist(makeChecklist(environment)),
      mac(environment, messages),
      importFileName(environment == Environment::Freshwater ? "" : "MarineSFRGin.all"),
      saveFileName(environment == Environment::Freshwater ? "FreshWaterSFRG.fws"
                                                          : "MarineSFRG.all"),
      environment_(environment),
      messages_(messages) {}

FreshwaterChecklist& SiteAssessment::freshwaterChecklist() {
    return std::get<FreshwaterChecklist>(checklist);
}

MarineChecklist& SiteAssessment::marineChecklist() {
    return std::get<MarineChecklist>(checklist);
}

const std::string& SiteAssessment::checklistSiteLocation() const {
    return std::visit([](const auto& record) -> const std::string& { return record.siteLocation; },
                      checklist);
}

void SiteAssessment::setChecklistSiteLocation(const std::string& location) {
    std::visit([&location](auto& record) { record.siteLocation = location; }, checklist);
}

const ImpactEntry& SiteAssessment::primaryImpactRow() const {
    return std::visit(
        [](const auto& record) -> const ImpactEntry& { return record.primaryImpactRow(); },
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
