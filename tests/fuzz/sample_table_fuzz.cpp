// The sample-table reader on any bytes, read whole on one worker against cut into chunks of a
// few bytes (so that quoted entries and the header run over many chunks) and at a chunk size
// taken from the input, from memory and from the file, on one worker and on several, and with
// its samples kept compact and made MacSamples a site at a time, as the grader reads a table,
// and with an eye out for data lines.
// Every way must give the same outcome (each site's first bad row among it), and none may
// crash.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "common/data_line_starts.h"
#include "common/opened_input.h"
#include "fuzz_input.h"
#include "table/sample_table.h"
#include "table/table_reader.h"
#include "table_outcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelpwise;
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    const std::string name = fuzzing::writeInput(data, size, ".csv");
    const std::size_t fewBytes = std::max<std::size_t>(3, size / 48);
    const std::size_t fileBytes = std::max<std::size_t>(13, size / 40);
    const std::size_t anyBytes = fuzzing::runBytesOf(data, size);
    // Both environments: the count of a wide table, the rows of a long one, differ.
    for (const bool monthFirst : {false, true}) {
        const TableOptions options{
            .monthFirst = monthFirst,
            .environment = monthFirst ? Environment::Marine : Environment::Freshwater};
        const TableReadResult whole =
            readSampleTable({text, name, "Fuzz Beach"}, options, {text.size() + 1, 1});
        const TableReadResult readings[] = {
            readSampleTable({text, name, "Fuzz Beach"}, options, {fewBytes, 3}),
            readSampleTable({text, name, "Fuzz Beach"}, options, {anyBytes, 4}),
            readSampleTable({text, name, "Fuzz Beach"}, options, {anyBytes, 1}),
            readSampleTableFile(name, "Fuzz Beach", options, {fewBytes, 2}),
            readSampleTableFile(name, "Fuzz Beach", options, {fileBytes, 2}),
            readSampleTableFile(name, "Fuzz Beach", options, {anyBytes, 1}),
            readSampleTableFile(name, "Fuzz Beach", options, {anyBytes, 4}),
        };
        for (const TableReadResult& reading : readings) {
            if (!outcome::tableDifference(whole, reading).empty()) {
                std::abort();  // the cutting up changed the outcome
            }
        }
        // Read with an eye out for data lines, as the grader reads a large file first: where
        // it says there is none, no line after the first may begin a date, and the table is
        // the one read without looking.
        OpenedInput input{name};
        CompactTable watched =
            readCompactTableFile(input, "Fuzz Beach", options, {fewBytes, 2}, true);
        if (watched.noDataLine) {
            for (std::size_t end = text.find('\n');
                 end != std::string_view::npos && end + 1 < text.size();
                 end = text.find('\n', end + 1)) {
                if (mayBeginDataLine(text[end + 1])) {
                    std::abort();  // a line that may be a data line was passed over
                }
            }
            if (!outcome::tableDifference(whole, expandedTable(std::move(watched), 2)).empty()) {
                std::abort();
            }
        }
        const CompactTable compact =
            readCompactTableFile(name, "Fuzz Beach", options, {fewBytes, 2});
        if (compact.table.sites.size() != whole.sites.size()) {
            std::abort();
        }
        std::vector<MacSample> samples;
        for (std::size_t site = 0; site < whole.sites.size(); ++site) {
            samples.resize(compact.counts[site]);
            compact.expandSite(site, samples.data());
            const std::span<const MacSample> expected = whole.sites[site].samples;
            if (samples.size() != expected.size()) {
                std::abort();
            }
            for (std::size_t i = 0; i < samples.size(); ++i) {
                if (!outcome::sampleDifference(samples[i], expected[i]).empty()) {
                    std::abort();  // a site's samples made one at a time differ
                }
            }
        }
    }
    return 0;
}
