#pragma once

#include <string>

#include "common/messages.h"
#include "sic/marine/marine_checklist.h"
#include "sic/sic_source.h"

namespace kelpwise {

// The marine SIC report (.sic), also the SIC section of the marine combined file.
[[nodiscard]] std::string sicReportText(const MarineChecklist& checklist);
// Saves it to sicOutputFileName, replacing the file.
bool writeSicReport(const MarineChecklist& checklist, Messages& messages);
// Restores the checklist from the SIC section of `fileName`; false when there is none.
bool readSicReport(MarineChecklist& checklist, const std::string& fileName, SicSource source,
                   Messages& messages);

}  // namespace kelpwise
