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
// Reads the checklist and then the samples back from a combined file, and notes the SFRG grade
// it holds (SiteAssessment::noteImportedSfrgGrade). A file
// that holds MAC data (a data file or a sample table) and no assessment changes nothing and
// gets one message that names it and says where it opens. True when either part was read.
bool importCombinedFile(SiteAssessment& site, const std::string& fileName, Messages& messages);

// Whether `fileName` holds MAC data as Assess MAC reads it: data lines, or a sample table.
[[nodiscard]] bool holdsMacData(const std::string& fileName, Environment environment);

// The grade text of a combined file's SFRG section; nothing when it has no such line.
[[nodiscard]] std::optional<std::string> savedSfrgGradeText(const std::string& fileName,
                                                            Environment environment);

// The environment of a saved combined assessment by its extension, in any case: ".fws"
// freshwater, ".all" marine; nothing for any other name.
[[nodiscard]] std::optional<Environment> combinedFileEnvironment(std::string_view fileName);

}  // namespace kelpwise
