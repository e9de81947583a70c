/*
 * Runs each input through the shared SIC report routine with a freshwater checklist.
 */
#include "fuzz_input.h"
#include "sic/freshwater/freshwater_sic_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kelpwise::fuzzing::fuzzSicReport<kelpwise::FreshwaterChecklist>(data, size, ".fsf");
}
