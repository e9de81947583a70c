#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assessment/assessment_app.h"
#include "common/opened_input.h"
#include "common/recording_messages.h"
#include "common/text_file.h"
#include "fuzz_input.h"
#include "mac/data_file_chunks.h"
#include "mac/line_checks.h"
#include "mac/line_field_scan.h"
#include "mac/mac_import.h"
#include "mac/mac_report.h"

namespace {

// How the text reaches the reader: whole in memory, or as a file read in blocks that may fail
// after some bytes, with lines of at most a few dozen characters, so that every way a reading
// can stop is met.
struct Reading {
    bool fromSource = false;
    std::size_t failAfter = kelpwise::MemorySource::kNever;
    std::size_t lineLimit = kelpwise::LineReader::kLineLimit;
    std::size_t block = 7;
    // Read in chunks by the workers, as the import reads a regular file: the file the text
    // was written to (the reading in order reads the text as a source).
    const std::string* file = nullptr;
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
// found line by line and read on by the chunk reader as `plan` says or, with `onWorkers`,
// found and read in one pass on the chunk reader's workers.
Outcome readDataPart(std::string_view text, const Reading& how, const kelpwise::ChunkPlan& plan,
                     bool onWorkers = false) {
    Outcome outcome;
    kelpwise::LineReader reader = readerOf(text, how);
    std::string_view line;
    const kelpwise::MacEnvironment& constants =
        kelpwise::macEnvironment(kelpwise::Environment::Freshwater);
    if (onWorkers && how.file != nullptr) {
        kelpwise::OpenedInput input{*how.file};
        kelpwise::LineReader first = input.lines(how.lineLimit);
        outcome.stop = kelpwise::ReadStop::End;
        if (first.readLine(line)) {
            kelpwise::FoundDataLines found =
                kelpwise::findDataChunks(input.descriptor(), first.bytesTaken(), input.size(),
                                         first.lineLimit(), constants, outcome.samples, {}, plan);
            outcome.dataFound = found.found;
            outcome.read = std::move(found.read);
            outcome.stop = found.stop != kelpwise::ReadStop::None ? found.stop : outcome.stop;
        } else if (first.failed()) {
            outcome.stop = first.stop();
        }
        return outcome;
    }
    if (onWorkers) {
        if (reader.readLine(line)) {
            kelpwise::FoundDataLines found =
                kelpwise::findDataChunks(reader, constants, outcome.samples, {}, plan);
            outcome.dataFound = found.found;
            outcome.read = std::move(found.read);
        }
        outcome.stop = reader.stop();
        return outcome;
    }
    if (reader.readLine(line)) {
        while (!outcome.dataFound && reader.readLine(line)) {
            outcome.dataFound = kelpwise::beginsWithValidDate(line);
        }
    }
    if (outcome.dataFound) {
        outcome.read = kelpwise::readDataChunks(reader, line, constants, outcome.samples, plan);
    }
    outcome.stop = reader.stop();
    return outcome;
}

// Cut into chunks as `plan` says, on several workers (and with `onWorkers` the first data
// line looked for there too), the lines must read as they do in order, up to the same bad
// line, failed read or line over the limit.
void checkChunksAgreeWithOneReading(std::string_view text, const Reading& how,
                                    const kelpwise::ChunkPlan& plan, bool onWorkers = false) {
    const Outcome whole = readDataPart(text, how, {std::numeric_limits<std::size_t>::max(), 1});
    const Outcome inChunks = readDataPart(text, how, plan, onWorkers);
    if (whole.dataFound != inChunks.dataFound) {
        std::abort();
    }
    if (!whole.dataFound) {
        if (whole.stop != inChunks.stop) {
            std::abort();
        }
        return;
    }
    const bool badLine = whole.read.error.has_value();
    const bool same =
        badLine == inChunks.read.error.has_value() &&
        (!badLine || whole.read.error->text == inChunks.read.error->text) &&
        whole.read.lastDataline == inChunks.read.lastDataline &&
        whole.read.latestSeason == inChunks.read.latestSeason &&
        whole.samples.size() == inChunks.samples.size() &&
        // The reading in chunks runs ahead: past a bad line, it may have met what stops it.
        (badLine || whole.stop == inChunks.stop) &&
        (badLine || whole.read.window().rows == inChunks.read.window().rows);
    if (!same) {
        std::abort();
    }
}

bool sameSample(const kelpwise::MacSample& a, const kelpwise::MacSample& b) {
    return a.count == b.count && a.countText == b.countText && a.day == b.day &&
           a.month == b.month && a.year == b.year && a.lessThan == b.lessThan &&
           a.greaterThan == b.greaterThan && a.method == b.method && a.depth == b.depth;
}

// Each line, scanned in a buffer as the reader leaves it (the text after the line, then the
// padding it promises), must give the fields, fault, sample and season the character rule
// gives.
void checkWordScanAgreesWithTheRule(std::string_view text) {
    std::string buffer{text};
    buffer.append(kelpwise::LineReader::kPadding, ',');
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view{buffer}.substr(start, newline - start);
        const kelpwise::DataLineFields fast = kelpwise::scanDataLine(line, buffer.size() - start);
        const kelpwise::DataLineFields rule = kelpwise::detail::scanDataLineByCharacter(line);
        const int n = rule.fieldsRead;
        if (fast.fieldsRead != n || (n >= 1 && fast.year != rule.year) ||
            (n >= 2 && fast.month != rule.month) || (n >= 3 && fast.day != rule.day) ||
            (n >= 4 && fast.count != rule.count) || (n >= 5 && fast.method != rule.method) ||
            (n >= 6 && fast.depth != rule.depth)) {
            std::abort();
        }
        kelpwise::MacSample fastSample;
        kelpwise::MacSample ruleSample;
        int fastSeason = 0;
        int ruleSeason = 0;
        if (kelpwise::checkDataLine(fast, fastSample, fastSeason) !=
                kelpwise::checkDataLine(rule, ruleSample, ruleSeason) ||
            fastSeason != ruleSeason || !sameSample(fastSample, ruleSample)) {
            std::abort();
        }
        start = newline + 1;
    }
}

// Graded from its counts alone, as the grader grades a file it writes no report of, a file
// must give what it gives with its samples: the same result, messages, seasons and grade.
void checkCountsAloneGradeAlike(const std::string& name, kelpwise::Environment environment) {
    struct Graded {
        explicit Graded(kelpwise::Environment of) : mac{of} {}
        kelpwise::MacImportResult result;
        kelpwise::RecordingMessages messages;
        kelpwise::MacAssessment mac;
    };
    const auto grade = [&](kelpwise::SamplesKept kept) {
        auto graded = std::make_unique<Graded>(environment);
        kelpwise::OpenedInput input{name};
        graded->result =
            kelpwise::importMacDataLines(graded->mac, input, graded->messages, 2, kept);
        return graded;
    };
    const auto all = grade(kelpwise::SamplesKept::All);
    const auto none = grade(kelpwise::SamplesKept::None);
    if (all->result.result != none->result.result ||
        all->result.dataSetReplaced != none->result.dataSetReplaced ||
        all->result.noDataLine != none->result.noDataLine ||
        all->messages.entries != none->messages.entries || !none->mac.samples.empty() ||
        all->mac.annualRows != none->mac.annualRows ||
        all->mac.latestSeason != none->mac.latestSeason || all->mac.grade != none->mac.grade ||
        all->mac.hazenPercentile != none->mac.hazenPercentile ||
        all->mac.dataSetKind != none->mac.dataSetKind) {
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
    checkWordScanAgreesWithTheRule(text);
    checkCountsAloneGradeAlike(name, kelpwise::Environment::Freshwater);
    // Chunks of 24 bytes, and of a size taken from the input.
    const kelpwise::ChunkPlan plans[] = {{24, 3}, {kelpwise::fuzzing::runBytesOf(data, size), 2}};
    for (const kelpwise::ChunkPlan& plan : plans) {
        for (const bool onWorkers : {false, true}) {
            checkChunksAgreeWithOneReading(text, {}, plan, onWorkers);
            checkChunksAgreeWithOneReading(text, {true, failAfter}, plan, onWorkers);
            checkChunksAgreeWithOneReading(text, {true, kelpwise::MemorySource::kNever, lineLimit},
                                           plan, onWorkers);
        }
        for (const std::size_t limit : {lineLimit, kelpwise::LineReader::kLineLimit}) {
            checkChunksAgreeWithOneReading(
                text, {true, kelpwise::MemorySource::kNever, limit, 7, &name}, plan, true);
        }
    }
    return 0;
}
