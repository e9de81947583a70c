#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "assessment/assessment_app.h"
#include "common/text_file.h"
#include "fuzz_input.h"
#include "mac/data_file_chunks.h"
#include "mac/line_field_scan.h"
#include "mac/mac_import.h"
#include "mac/mac_report.h"
#include "mac/run_reading.h"

namespace {

// How the text reaches the reader: whole in memory, or as a file read in blocks that may fail
// after some bytes, with lines of at most a few dozen characters, so that every way a reading
// can stop is met.
struct Reading {
    bool fromSource = false;
    std::size_t failAfter = kelpwise::MemorySource::kNever;
    std::size_t lineLimit = kelpwise::LineReader::kLineLimit;
    std::size_t block = 7;
};

kelpwise::LineReader readerOf(std::string_view text, const Reading& how) {
    if (!how.fromSource) {
        return kelpwise::LineReader{text};
    }
    return kelpwise::LineReader{
        std::make_unique<kelpwise::MemorySource>(std::string{text}, 5, how.failAfter),
        how.lineLimit, how.block};
}

struct Outcome {
    bool dataFound = false;
    std::vector<kelpwise::MacSample> samples;
    kelpwise::DataLinesRead read;
    kelpwise::ReadStop stop = kelpwise::ReadStop::None;
};

// The data lines of `text` as the import meets them: from the first valid date after line 1,
// by the run reader or, with `chunks`, by the chunk reader.
Outcome readDataPart(std::string_view text, const Reading& how, const kelpwise::DataLinePlan& plan,
                     bool chunks = false) {
    Outcome outcome;
    kelpwise::LineReader reader = readerOf(text, how);
    std::string_view line;
    if (reader.readLine(line)) {
        while (!outcome.dataFound && reader.readLine(line)) {
            outcome.dataFound = kelpwise::beginsWithValidDate(line);
        }
    }
    const kelpwise::MacEnvironment& constants =
        kelpwise::macEnvironment(kelpwise::Environment::Freshwater);
    if (outcome.dataFound) {
        outcome.read =
            chunks ? kelpwise::readDataChunks(reader, line, constants, outcome.samples,
                                              {plan.runBytes, plan.threads})
                   : kelpwise::readDataLines(reader, line, constants, outcome.samples, plan);
    }
    outcome.stop = reader.stop();
    return outcome;
}

// Cut into runs (or, with `chunks`, the chunk reader's chunks) as `plan` says, on several
// threads, the lines must read as they do in order, up to the same bad line, failed read or
// line over the limit.
void checkRunsAgreeWithOneReading(std::string_view text, const Reading& how,
                                  const kelpwise::DataLinePlan& plan, bool chunks = false) {
    const Outcome whole = readDataPart(text, how, {std::numeric_limits<std::size_t>::max(), 1});
    const Outcome inRuns = readDataPart(text, how, plan, chunks);
    if (whole.dataFound != inRuns.dataFound) {
        std::abort();
    }
    if (!whole.dataFound) {
        return;
    }
    const bool badLine = whole.read.error.has_value();
    const bool same =
        badLine == inRuns.read.error.has_value() &&
        (!badLine || whole.read.error->text == inRuns.read.error->text) &&
        whole.read.lastDataline == inRuns.read.lastDataline &&
        whole.read.latestSeason == inRuns.read.latestSeason &&
        whole.samples.size() == inRuns.samples.size() &&
        // The reading in runs runs ahead: past a bad line, it may have met what stops it.
        (badLine || whole.stop == inRuns.stop) &&
        (badLine || whole.read.window().rows == inRuns.read.window().rows);
    if (!same) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelpwise::SilentMessages messages;
    kelpwise::AssessmentApp app;
    const std::string name = kelpwise::fuzzing::writeInput(data, size, ".csv");
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    // A failure somewhere in the text, found from the text, and a limit some lines pass.
    const std::size_t failAfter = size == 0 ? 0 : (std::size_t{data[0]} * 7919U) % (size + 1);
    const std::size_t lineLimit = size == 0 ? 0 : 16 + data[size - 1] % 48;
    for (kelpwise::SiteAssessment* site : {&app.freshwaterAssessment, &app.marineAssessment}) {
        site->mac.dataFileName = name;
        site->importMacData(kelpwise::MacSource::DataFile, messages);
        site->importMacData(kelpwise::MacSource::DataFile,
                            messages);  // a second import sets the first set aside
        kelpwise::importMacData(site->mac, name, kelpwise::MacSource::DataFile, messages,
                                [&](const std::string&) {
                                    return std::optional<kelpwise::LineReader>{
                                        readerOf(text, {true, failAfter, lineLimit, 7})};
                                });
        (void)kelpwise::macReportText(site->mac);
        site->calculateSfrg();
    }
    // Runs of 24 bytes, and of a size taken from the input.
    const kelpwise::DataLinePlan plans[] = {{24, 3},
                                            {kelpwise::fuzzing::runBytesOf(data, size), 2}};
    for (const kelpwise::DataLinePlan& plan : plans) {
        for (const bool chunks : {false, true}) {
            checkRunsAgreeWithOneReading(text, {}, plan, chunks);
            checkRunsAgreeWithOneReading(text, {true, failAfter}, plan, chunks);
            checkRunsAgreeWithOneReading(text, {true, kelpwise::MemorySource::kNever, lineLimit},
                                         plan, chunks);
        }
    }
    return 0;
}
