#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "assessment/site_assessment.h"

namespace kelpwise {

class Messages;

// The combined assessment file: the SFRG section, the SIC report, the MAC report.

// The SFRG section: site, grade, primary impact and data set extent.
[[nodiscard]] std::string sfrgSectionText(const SiteAssessment& site);
// Saves the whole assessment to `fileName`, all or nothing; every record remembers the name.
bool saveCombinedFile(SiteAssessment& site, const std::string& fileName, Messages& messages);
// Reads the checklist and then the samples back from a combined file.
void importCombinedFile(SiteAssessment& site, const std::string& fileName, Messages& messages);

// The environment of a saved combined assessment by its extension, in any case: ".fws"
// freshwater, ".all" marine; nothing for any other name.
[[nodiscard]] std::optional<Environment> combinedFileEnvironment(std::string_view fileName);

}  // namespace kelpwise
