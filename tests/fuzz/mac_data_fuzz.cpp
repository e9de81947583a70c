#include "app/assessment_app.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelpwise::SilentMessages messages;
    kelpwise::AssessmentApp app{messages};
    const std::string name = kelpwise::fuzzing::writeInput(data, size, ".csv");
    for (kelpwise::SiteAssessment* site : {&app.freshwaterAssessment, &app.marineAssessment}) {
        site->mac.dataFileName = name;
        site->importMacData(false);
        site->importMacData(false);  // a second import sets the first set aside
        (void)site->mac.macReportText();
        site->calculateSfrg();
    }
    return 0;
}
