#pragma once

#include <string>

#include "common/messages.h"
#include "sic/freshwater/freshwater_checklist.h"
#include "sic/sic_source.h"

namespace kelpwise {

// The freshwater SIC report (.fsf), also the SIC section of the freshwater combined file.
[[nodiscard]] std::string sicReportText(const FreshwaterChecklist& checklist);
// Saves it to sicOutputFileName, replacing the file.
bool writeSicReport(const FreshwaterChecklist& checklist, Messages& messages);
// Restores the checklist from the SIC section of `fileName`; false when there is none.
bool readSicReport(FreshwaterChecklist& checklist, const std::string& fileName, SicSource source,
                   Messages& messages);

}  // namespace kelpwise
