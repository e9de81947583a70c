#pragma once

#include <string_view>

#include "common/environment.h"

namespace kelpwise {

// Everything about the MAC that differs between freshwater and marine sites. Counts are per
// 100 mL of E. coli (freshwater) or Enterococci (marine).
struct MacEnvironment {
    // The environment table's thresholds: a count above the lower one and not above the upper
    // one exceeds "between".
    double lowerThreshold;
    double upperThreshold;
    // Whole numbers, so that a percentile on a bound is compared exactly (hazen.h).
    int gradeABound;  // grade A when the percentile is at most this
    int gradeBBound;
    int gradeCBound;                      // above it: grade D
    std::string_view countErrorText;      // names the indicator in the count message
    std::string_view reportTableHeading;  // line 4 of the MAC report
};

[[nodiscard]] const MacEnvironment& macEnvironment(Environment environment);

// Shared by both environments.
inline constexpr int kMacSeasons = 5;
inline constexpr int kMinimumSamplesForGrade = 20;
inline constexpr int kMinimumSamplesForCompleteSet = 100;

}  // namespace kelpwise
