#pragma once

#include <cstddef>

#include "mac/mac_assessment.h"

namespace kelpwise {

class Messages;
struct HazenPercentile;
struct SeasonWindow;

// The grade of a percentile, decided exactly on the environment's whole-number bounds.
[[nodiscard]] MacGrade macGradeOf(const HazenPercentile& percentile,
                                  const MacEnvironment& constants);

// The extent of a graded window of `samples` samples: complete with at least 100 samples and
// some in each of the five seasons, interim otherwise.
[[nodiscard]] DataSetKind dataSetKindOf(std::size_t samples, bool everySeasonHasSamples);

// Fills the exceedance table over the five seasons counted down from mac.latestSeason; the
// rows must be zeroed beforehand.
void buildAnnualTable(MacAssessment& mac);
// Computes percentile, grade and extent; with fewer than 20 samples in the five latest
// seasons it says so and puts the previous data set back. Returns whether it graded.
bool calculateMac(MacAssessment& mac, Messages& messages);
// Sets mac.latestSeason to its latest sample's season (0 with no samples, or none after season
// 0), then does what buildAnnualTable and calculateMac do, with one pass over the samples for
// both: the same table, grade and messages.
bool gradeSamples(MacAssessment& mac, Messages& messages);
// Both of them from the seasons an import tallied while it read the file, latestSeason being
// the latest sample's season: the same table and grade, with no second pass over the samples.
bool gradeImported(MacAssessment& mac, const SeasonWindow& window, Messages& messages);

}  // namespace kelpwise
