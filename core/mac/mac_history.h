#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/environment.h"
#include "mac/hazen.h"
#include "mac/mac_certainty.h"
#include "mac/mac_environment.h"
#include "mac/mac_grade.h"
#include "table/mac_sample.h"

namespace kelpwise {

// The MAC that the five seasons ending in `season` give, by the same rules as the grade of a
// data set whose latest season that is: the latest row is the current MAC.
struct SeasonGrade {
    int season = 0;                                // the window's latest season
    std::array<int, kMacSeasons> seasonSamples{};  // the latest season first
    int samples = 0;                               // in the five seasons
    std::optional<HazenPercentile> percentile;     // none below 20 samples
    MacGrade grade = MacGrade::None;
    DataSetKind dataSetKind = DataSetKind::NotAssessed;
    std::optional<GradeCertainty> certainty;

    bool operator==(const SeasonGrade&) const = default;
};

// A row for each season from the fifth in the data (or the latest, for fewer) to the latest.
// Each season's counts are sorted once and every window's order statistics are found in the
// five sorted seasons, so the whole history costs about one sort of the counts, not five
// selections of every window.
// A large data set is shared out among up to `threads` workers, this thread among them (0: as
// many as the processors the process may run on, at most 16; 1: this thread alone, as when
// files are already graded side by side).
[[nodiscard]] std::vector<SeasonGrade> macHistory(std::span<const MacSample> samples,
                                                  Environment environment, unsigned threads = 0);

// The history in plain words, the last change and where it stands: "B in 2021, C since 2023",
// "A in every season since 2011". Facts only, no forecast.
[[nodiscard]] std::string historyWords(const std::vector<SeasonGrade>& history);

}  // namespace kelpwise
