#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/environment.h"
#include "common/recording_messages.h"

namespace kelpwise {

// What grading one file gave: its row of the output and the messages it raised.
struct GradeResult {
    std::string file;
    bool graded = false;
    std::string site;
    int latestSeason = 0;
    int samples = 0;  // in the five latest seasons
    double hazenPercentile = 0.0;
    std::string grade;
    std::string dataSetExtent;
    bool reportFailed = false;
    std::vector<RecordedMessage> messages;
};

// Grades `file` in an assessment of its own, with the desktop program's import. With
// `reportPath`, a graded site's MAC report is written there, unless that is one of `inputs`.
[[nodiscard]] GradeResult gradeFile(const std::string& file, Environment environment, bool combined,
                                    const std::optional<std::filesystem::path>& reportPath,
                                    const std::vector<std::string>& inputs);

// Where --report-dir puts the report of `file`: DIR/NAME.mac.csv.
[[nodiscard]] std::filesystem::path reportPathFor(const std::string& reportDir,
                                                  const std::string& file);

}  // namespace kelpwise
