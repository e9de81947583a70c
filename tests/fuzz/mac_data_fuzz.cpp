#include <cstdlib>
#include <limits>
#include <string_view>

#include "app/assessment_app.h"
#include "common/text_file.h"
#include "fuzz_input.h"
#include "mac/data_lines.h"
#include "mac/mac_data_line.h"

namespace {

struct Outcome {
    std::vector<kelpwise::MacSample> samples;
    kelpwise::DataLinesRead read;
};

// The data lines of `text` as the import meets them: from the first valid date after line 1.
bool readDataPart(std::string_view text, const kelpwise::DataLinePlan& plan, Outcome& outcome) {
    kelpwise::LineReader reader{text};
    std::string_view line;
    if (!reader.readLine(line)) {
        return false;
    }
    while (reader.readLine(line)) {
        if (kelpwise::beginsWithValidDate(line)) {
            outcome.read = kelpwise::readDataLines(
                reader, line, kelpwise::macEnvironment(kelpwise::Environment::Freshwater),
                outcome.samples, plan);
            return true;
        }
    }
    return false;
}

// Cut into runs of a few bytes on several threads, the lines must read as they do in order.
void checkRunsAgreeWithOneReading(std::string_view text) {
    Outcome whole;
    Outcome inRuns;
    if (!readDataPart(text, {std::numeric_limits<std::size_t>::max(), 1}, whole) || !readDataPart(text, {24, 3}, inRuns)) {
        return;
    }
    const bool same = whole.read.error.has_value() == inRuns.read.error.has_value() &&
                      (!whole.read.error || whole.read.error->text == inRuns.read.error->text) &&
                      whole.read.latestSeason == inRuns.read.latestSeason &&
                      whole.samples.size() == inRuns.samples.size() &&
                      (whole.read.error || whole.read.window().rows == inRuns.read.window().rows);
    if (!same) {
        std::abort();
    }
}

}  // namespace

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
    checkRunsAgreeWithOneReading({reinterpret_cast<const char*>(data), size});
    return 0;
}
