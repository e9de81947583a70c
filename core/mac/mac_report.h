#pragma once

#include <string>

#include "common/file_save.h"
#include "mac/mac_assessment.h"

namespace kelpwise {

class Messages;

// The MAC report: site, exceedance table, results, then every sample as read. It is also the
// MAC section of the combined file, and imports again as a data file.
[[nodiscard]] std::string macReportText(const MacAssessment& mac);
// Saves the report to mac.reportFileName, replacing it; a failure says so.
bool writeMacReport(const MacAssessment& mac, Messages& messages, const SaveOptions& options = {});

}  // namespace kelpwise
