#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "mac/mac_grade.h"

namespace kelpwise {

struct MacEnvironment;

// How sure a grade is: the distribution-free two-sided 90 % confidence interval of the
// population's 95th percentile, from the order statistics of the window's n counts. With
// B ~ Binomial(n, 0.95), `low` is the largest rank with P(B < low) <= 0.05 and `high` the
// smallest with P(B >= high) <= 0.05, so P(low <= B < high) >= 0.90 and [x(low), x(high)]
// holds the percentile at least 90 % of the time, whatever the counts' distribution, provided
// the samples are independent draws from one distribution over the window. The sums are
// exact binomial sums, not a normal approximation; nothing is random.
struct PercentileRanks {
    std::size_t low = 0;   // 1-based
    std::size_t high = 0;  // n + 1 where n is too small for an upper bound
};

[[nodiscard]] PercentileRanks percentileIntervalRanks(std::size_t n);
// The same, summed in `Real` (double or long double): the ranks do not hang on how small a
// number the type holds, as a type as wide as double is all some systems have.
template <typename Real>
[[nodiscard]] PercentileRanks intervalRanksIn(std::size_t n);

// The interval of a window of counts (at least one) and the grades of its two ends.
[[nodiscard]] GradeCertainty gradeCertainty(std::span<const std::span<const double>> window,
                                            const MacEnvironment& constants);

// The same from n counts (at least one) whose x(rank) `statistic` finds.
[[nodiscard]] GradeCertainty gradeCertainty(std::size_t n,
                                            const std::function<double(std::size_t)>& statistic,
                                            const MacEnvironment& constants);

// "certain at 90 %" where both ends give the grade, else "could be C–D".
[[nodiscard]] std::string certaintyWords(const GradeCertainty& certainty);
// The grades the interval spans: "C–D", or the one grade with "only" ("B only").
[[nodiscard]] std::string spannedGrades(const GradeCertainty& certainty);
// "MAC D (could be C–D)", "MAC B (certain at 90 %)".
[[nodiscard]] std::string certaintySummary(MacGrade grade, const GradeCertainty& certainty);
// The 90 % range of the percentile: "840 to 1000", "18 to above the largest sample".
[[nodiscard]] std::string certaintyRange(const GradeCertainty& certainty);

}  // namespace kelpwise
