/*
 * Binds the freshwater checklist to the shared report code by supplying freshwater::kLayout for
 * both writing and reading.
 */
#include "sic/freshwater/freshwater_sic_report.h"

#include "sic/checklist_report.h"
#include "sic/freshwater/freshwater_fields.h"
#include "sic/sic_report_frame.h"

namespace kelpwise {

std::string sicReportText(const FreshwaterChecklist& checklist) {
    // The second argument selects the shared overload, so this is not a recursive call, and
    // writeSicReport gets its text through here.
    return sicReportText(checklist, freshwater::kLayout);
}

bool writeSicReport(const FreshwaterChecklist& checklist, Messages& messages) {
    return sic_report::saveReport(checklist.sicOutputFileName, sicReportText(checklist), messages);
}

bool readSicReport(FreshwaterChecklist& checklist, const std::string& fileName, SicSource source,
                   Messages& messages) {
    return readSicReport(checklist, fileName, source, messages, freshwater::kLayout);
}

}  // namespace kelpwise
