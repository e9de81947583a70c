#include "assessment/combined_file.h"

#include <algorithm>
#include <cctype>

#include "common/environment_table.h"
#include "common/file_save.h"
#include "common/line_writer.h"
#include "common/messages.h"
#include "mac/mac_report.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"

namespace kelpwise {

std::string sfrgSectionText(const SiteAssessment& site) {
    const bool freshwater = site.environment() == Environment::Freshwater;
    LineWriter out;
    out.value(site.resolvedSiteName()).endLine();
    out.text(freshwater ? "******** Suitability for Recreation Class ********\n"
                        : "******** Suitability for Recreation Grade ********\n");
    out.text("Suitability Assessment Results\n");
    out.text(freshwater ? "SFRC Assessment Grade  -  ," : "SFRG Assessment Grade  -  ,");
    out.value(site.sfrgGradeText).endLine();
    out.text("Primary Impact  -  ,").value(site.primaryImpactRow().label).endLine();
    out.text("Interim Assessment?  -  ,").text(dataSetKindText(site.mac.dataSetKind)).endLine();
    out.endLine();
    return out.content();
}

bool saveCombinedFile(SiteAssessment& site, const std::string& fileName, Messages& messages) {
    site.saveFileName = fileName;
    std::visit([&fileName](auto& record) { record.sicOutputFileName = fileName; }, site.checklist);
    site.mac.reportFileName = fileName;
    // One save for the three sections, so a failure leaves the old file whole.
    const std::string sicSection =
        std::visit([](const auto& record) { return sicReportText(record); }, site.checklist);
    return saveFileOrSay(fileName, sfrgSectionText(site) + sicSection + macReportText(site.mac),
                         messages, "Error opening SFRG data export file " + fileName);
}

void importCombinedFile(SiteAssessment& site, const std::string& fileName, Messages& messages) {
    site.importFileName = fileName;
    site.readSicReport(SicSource::CombinedFile, messages);
    site.importMacData(MacSource::CombinedFile, messages);  // runs whatever the SIC reader found
}

std::optional<Environment> combinedFileEnvironment(std::string_view fileName) {
    const auto endsWith = [fileName](std::string_view extension) {
        const std::size_t length = extension.size() + 1;
        if (fileName.size() <= length || fileName[fileName.size() - length] != '.') {
            return false;
        }
        return std::equal(extension.begin(), extension.end(), fileName.end() - extension.size(),
                          [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    };
    for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
        if (endsWith(environmentTable(environment).sfrgFile.extension)) {
            return environment;
        }
    }
    return std::nullopt;
}

}  // namespace kelpwise
