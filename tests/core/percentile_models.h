#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mac/mac_certainty.h"
#include "mac/mac_environment.h"
#include "mac/mac_grade.h"

// Models of the percentile, its interval and their grades, written plainly (a full sort,
// integers, the binomial probabilities by their recurrence) to check the core against.
namespace kelpwise::testing {

// An independent model of the ranks: the binomial probabilities by their recurrence from
// P(B = n) = 0.95^n downwards, summed from each tail in long double.
inline PercentileRanks modelRanks(std::size_t n) {
    std::vector<long double> probability(n + 1);
    probability[n] = std::pow(0.95L, static_cast<long double>(n));
    for (std::size_t k = n; k > 0; --k) {
        // P(k - 1) = P(k) k / (n - k + 1) * 0.05 / 0.95
        probability[k - 1] = probability[k] * static_cast<long double>(k) /
                             static_cast<long double>(n - k + 1) * (0.05L / 0.95L);
    }
    PercentileRanks ranks{1, n + 1};
    long double below = 0.0L;
    for (std::size_t k = 0; k <= n && below + probability[k] <= 0.05L; ++k) {
        below += probability[k];
        ranks.low = k + 1;
    }
    long double above = 0.0L;
    for (std::size_t k = n + 1; k-- > 0 && above + probability[k] <= 0.05L;) {
        above += probability[k];
        ranks.high = k;
    }
    return ranks;
}

inline MacGrade modelGrade(double count, const MacEnvironment& bounds) {
    return count <= bounds.gradeABound   ? MacGrade::A
           : count <= bounds.gradeBBound ? MacGrade::B
           : count <= bounds.gradeCBound ? MacGrade::C
                                         : MacGrade::D;
}

// 20 times the Hazen percentile of whole counts, in integers.
inline std::int64_t modelTwentyTimesHazen(std::vector<double> counts) {
    std::sort(counts.begin(), counts.end());
    const auto n = static_cast<std::int64_t>(counts.size());
    const std::int64_t k = std::min((19 * n + 10) / 20, n);
    const std::int64_t m = (19 * n + 10) % 20;
    const auto at = [&](std::int64_t rank) {
        return static_cast<std::int64_t>(counts[static_cast<std::size_t>(rank - 1)]);
    };
    return m == 0 || k == n ? 20 * at(k) : (20 - m) * at(k) + m * at(k + 1);
}

// The interval of a data set by a plain sort, and the grades of its ends.
inline GradeCertainty modelCertainty(std::vector<double> counts, Environment environment) {
    std::sort(counts.begin(), counts.end());
    const PercentileRanks ranks = modelRanks(counts.size());
    const MacEnvironment& bounds = macEnvironment(environment);
    const auto gradeOf = [&bounds](double count) { return modelGrade(count, bounds); };
    GradeCertainty model;
    model.low = counts[ranks.low - 1];
    model.lowGrade = gradeOf(model.low);
    if (ranks.high <= counts.size()) {
        model.high = counts[ranks.high - 1];
        model.highGrade = gradeOf(*model.high);
    } else {
        model.highGrade = MacGrade::D;
    }
    return model;
}

}  // namespace kelpwise::testing
