#include <variant>

#include "assessment/assessment_app.h"
#include "fuzz_input.h"
#include "mac/mac_report.h"
#include "sic/freshwater/freshwater_sic_report.h"
#include "sic/marine/marine_sic_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelpwise::SilentMessages messages;
    kelpwise::AssessmentApp app{messages};
    const std::string name = kelpwise::fuzzing::writeInput(data, size, ".all");
    for (kelpwise::SiteAssessment* site : {&app.freshwaterAssessment, &app.marineAssessment}) {
        site->importCombinedFile(name);
        site->calculateSfrg();
        (void)site->sfrgSectionText();
        (void)kelpwise::macReportText(site->mac);
        std::visit([](const auto& record) { (void)kelpwise::sicReportText(record); },
                   site->checklist);
    }
    return 0;
}
