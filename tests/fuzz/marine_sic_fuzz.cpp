/*
 * Hands the fuzzer's bytes, as .sic input, to fuzzSicReport for MarineChecklist.
 */
#include "fuzz_input.h"
#include "sic/marine/marine_sic_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kelpwise::fuzzing::fuzzSicReport<kelpwise::MarineChecklist>(data, size, ".sic");
}
