#include "assessment/site_assessment.h"
#include "common/file_save.h"
#include "common/line_writer.h"
#include "common/messages.h"
#include "mac/mac_import.h"
#include "mac/mac_report.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"

namespace kelpwise {

int SiteAssessment::importMacData(bool combinedMode) {
    const MacImportResult imported = kelpwise::importMacData(
        mac, combinedMode ? importFileName : mac.dataFileName,
        combinedMode ? MacSource::CombinedFile : MacSource::DataFile, messages_);
    if (imported.dataSetReplaced) {
        setChecklistSiteLocation(mac.siteName);
    }
    return imported.result;
}

bool SiteAssessment::readSicReport(bool combinedMode) {
    return std::visit(
        [&](auto& record) {
            return kelpwise::readSicReport(record,
                                           combinedMode ? importFileName : record.sicInputFileName,
                                           combinedMode, messages_);
        },
        checklist);
}

std::string SiteAssessment::sfrgSectionText() const {
    const bool freshwater = environment_ == Environment::Freshwater;
    LineWriter out;
    out.value(resolvedSiteName()).endLine();
    out.text(freshwater ? "******** Suitability for Recreation Class ********\n"
                        : "******** Suitability for Recreation Grade ********\n");
    out.text("Suitability Assessment Results\n");
    out.text(freshwater ? "SFRC Assessment Grade  -  ," : "SFRG Assessment Grade  -  ,");
    out.value(sfrgGradeText).endLine();
    out.text("Primary Impact  -  ,").value(primaryImpactRow().label).endLine();
    out.text("Interim Assessment?  -  ,").text(dataSetKindText(mac.dataSetKind)).endLine();
    out.endLine();
    return out.content();
}

bool SiteAssessment::saveCombinedFile(const std::string& fileName) {
    saveFileName = fileName;
    std::visit([&fileName](auto& record) { record.sicOutputFileName = fileName; }, checklist);
    mac.reportFileName = fileName;
    // One save for the three sections, so a failure leaves the old file whole.
    const std::string sicSection =
        std::visit([](const auto& record) { return sicReportText(record); }, checklist);
    if (!saveFile(fileName, sfrgSectionText() + sicSection + macReportText(mac))) {
        messages_.show("Error", "Error opening SFRG data export file " + fileName);
        return false;
    }
    return true;
}

void SiteAssessment::importCombinedFile(const std::string& fileName) {
    importFileName = fileName;
    readSicReport(true);
    importMacData(true);  // runs whatever the SIC reader found
}

}  // namespace kelpwise
