// The chunk reader's table against the table reader it is to replace, on any bytes: the old
// one whole on one thread, the new one cut at a chunk size taken from the input (and at a few
// bytes, so that quoted entries run over many chunks), from memory and from the file, on one
// worker and on several. Every way must give the same outcome, and none may crash.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "fuzz_input.h"
#include "table/sample_table.h"
#include "table/table_reader.h"
#include "table_outcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelpwise;
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    const std::string name = fuzzing::writeInput(data, size, ".csv");
    const std::size_t fewBytes = std::max<std::size_t>(3, size / 48);
    const std::size_t anyBytes = fuzzing::runBytesOf(data, size);
    for (const bool monthFirst : {false, true}) {
        const TableOptions options{
            .monthFirst = monthFirst,
            .environment = monthFirst ? Environment::Marine : Environment::Freshwater};
        const TableReadResult old =
            readSampleTable({text, name, "Fuzz Beach"}, options, {text.size() + 1, 1});
        const TableReadResult readings[] = {
            readTable({text, name, "Fuzz Beach"}, options, {fewBytes, 3}),
            readTable({text, name, "Fuzz Beach"}, options, {anyBytes, 1}),
            readTableFile(name, "Fuzz Beach", options, {fewBytes, 2}),
            readTableFile(name, "Fuzz Beach", options, {anyBytes, 4}),
        };
        for (const TableReadResult& reading : readings) {
            if (!outcome::tableDifference(old, reading).empty()) {
                std::abort();  // the new reader, or its cutting up, changed the outcome
            }
        }
    }
    return 0;
}
