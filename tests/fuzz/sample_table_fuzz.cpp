// The sample-table reader on any bytes: read whole on one thread, then cut into runs of a few
// bytes on several threads and from a file block by block, and at a run size taken from the
// input, in memory on several threads and from the file on one. Every way must give the same
// outcome (each site's first bad row among it), and none may crash.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "fuzz_input.h"
#include "table/sample_table.h"

namespace {

bool sameSamples(const kelpwise::TableSite& a, const kelpwise::TableSite& b) {
    if (a.samples.size() != b.samples.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        const kelpwise::MacSample& x = a.samples[i];
        const kelpwise::MacSample& y = b.samples[i];
        if (x.year != y.year || x.month != y.month || x.day != y.day || x.count != y.count ||
            x.countText.view() != y.countText.view() || x.method != y.method ||
            x.depth != y.depth || x.lessThan != y.lessThan || x.greaterThan != y.greaterThan) {
            return false;
        }
    }
    return true;
}

bool sameOutcome(const kelpwise::TableReadResult& a, const kelpwise::TableReadResult& b) {
    if (a.isTable != b.isTable || a.error.has_value() != b.error.has_value() ||
        a.sites.size() != b.sites.size() || a.dayMonthAmbiguous != b.dayMonthAmbiguous ||
        a.columns.unclear != b.columns.unclear || a.otherParameters != b.otherParameters) {
        return false;
    }
    if (a.error && (a.error->text != b.error->text || a.error->caption != b.error->caption)) {
        return false;
    }
    for (std::size_t i = 0; i < a.sites.size(); ++i) {
        if (a.sites[i].name != b.sites[i].name || !sameSamples(a.sites[i], b.sites[i]) ||
            a.sites[i].earliest != b.sites[i].earliest || a.sites[i].latest != b.sites[i].latest ||
            a.sites[i].otherParameterRows != b.sites[i].otherParameterRows ||
            a.sites[i].noResultRows != b.sites[i].noResultRows ||
            a.sites[i].dayMonthAmbiguous != b.sites[i].dayMonthAmbiguous) {
            return false;
        }
        // A bad row's site: the same first bad row, however the table was cut.
        const auto& x = a.sites[i].error;
        const auto& y = b.sites[i].error;
        if (x.has_value() != y.has_value() ||
            (x && (x->text != y->text || x->caption != y->caption))) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelpwise;
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    const std::string name = fuzzing::writeInput(data, size, ".csv");
    // Runs of a few bytes for short inputs; a long one is cut into about fifty runs, so that a
    // quoted entry with line ends runs over many of them (and the header over several).
    const std::size_t runBytes = std::max<std::size_t>(7, size / 48);
    const std::size_t fileRunBytes = std::max<std::size_t>(13, size / 40);
    const std::size_t anyRunBytes = fuzzing::runBytesOf(data, size);
    // Both environments: the count of a wide table, the rows of a long one, differ.
    for (const bool monthFirst : {false, true}) {
        const TableOptions options{
            .monthFirst = monthFirst,
            .environment = monthFirst ? Environment::Marine : Environment::Freshwater};
        const TableReadResult whole =
            readSampleTable({text, name, "Fuzz Beach"}, options, {text.size() + 1, 1});
        const TableReadResult inRuns =
            readSampleTable({text, name, "Fuzz Beach"}, options, {runBytes, 3});
        const TableReadResult fromFile =
            readSampleTableFile(name, "Fuzz Beach", options, {fileRunBytes, 2});
        const TableReadResult anyRuns =
            readSampleTable({text, name, "Fuzz Beach"}, options, {anyRunBytes, 4});
        const TableReadResult anyFileRuns =
            readSampleTableFile(name, "Fuzz Beach", options, {anyRunBytes, 1});
        if (!sameOutcome(whole, inRuns) || !sameOutcome(whole, fromFile) ||
            !sameOutcome(whole, anyRuns) || !sameOutcome(whole, anyFileRuns)) {
            std::abort();  // the cutting up changed the outcome
        }
    }
    return 0;
}
