#include "fuzz_input.h"
#include "sic/marine/marine_sic_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelpwise::SilentMessages messages;
    kelpwise::MarineChecklist checklist;
    const std::string name = kelpwise::fuzzing::writeInput(data, size, ".sic");
    kelpwise::readSicReport(checklist, name, false, messages);
    (void)kelpwise::sicReportText(checklist);
    checklist.refreshSicResults();
    checklist.selectPrimaryImpact(0);
    (void)kelpwise::sicReportText(checklist);
    return 0;
}
