/*
 * Feeds one input as a combined file to the freshwater and then the marine assessment of a new
 * app, then calculates and builds the report texts from whatever was restored. The texts are
 * dropped, as the run looks only for crashes and sanitizer stops.
 */
#include <variant>

#include "assessment/assessment_app.h"
#include "assessment/combined_file.h"
#include "fuzz_input.h"
#include "mac/mac_report.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelpwise::SilentMessages messages;
    kelpwise::AssessmentApp app;
    const std::string name = kelpwise::fuzzing::writeInput(data, size, ".all");
    for (kelpwise::SiteAssessment* site : {&app.freshwaterAssessment, &app.marineAssessment}) {
        kelpwise::importCombinedFile(*site, name, messages);
        site->calculateSfrg();
        (void)kelpwise::sfrgSectionText(*site);
        (void)kelpwise::macReportText(site->mac);
        std::visit([](const auto& record) { (void)kelpwise::sicReportText(record); },
                   site->checklist);
    }
    return 0;
}
