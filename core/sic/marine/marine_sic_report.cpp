/*
 * Joins the shared report functions to the marine tables by passing marine::kLayout; a save builds
 * the whole text before saveReport gets it.
 */
#include "sic/marine/marine_sic_report.h"

#include "sic/checklist_report.h"
#include "sic/marine/marine_fields.h"
#include "sic/sic_report_frame.h"

namespace kelpwise {

// The second argument selects the shared overload, so this does not call itself.
std::string sicReportText(const MarineChecklist& checklist) {
    return sicReportText(checklist, marine::kLayout);
}

bool writeSicReport(const MarineChecklist& checklist, Messages& messages) {
    return sic_report::saveReport(checklist.sicOutputFileName, sicReportText(checklist), messages);
}

bool readSicReport(MarineChecklist& checklist, const std::string& fileName, SicSource source,
                   Messages& messages) {
    return readSicReport(checklist, fileName, source, messages, marine::kLayout);
}

}  // namespace kelpwise
