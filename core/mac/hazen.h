#pragma once

#include <cstddef>
#include <span>

namespace kelpwise {

// The Hazen 95th percentile, held exactly. With r = 0.95 n + 0.5 = k + m/20 over the ascending
// counts x(1..n), 20 P = (20 - m) x(k) + m x(k+1). Counts are whole numbers (every reader
// truncates them) of at most twice an int, so 20 P is an integer far below 2^53 and this sum is
// exact in a double: a grade is decided on it, never on a rounded P that may land a hair
// beyond a bound.
struct HazenPercentile {
    double twentyTimes = 0.0;

    // The nearest double to P: what is shown and written (200, 134.6, never 134.60000000000002).
    [[nodiscard]] double value() const { return twentyTimes / 20.0; }
    // Whether P is at most a whole-number bound, decided exactly.
    [[nodiscard]] bool atMost(int bound) const { return twentyTimes <= 20.0 * bound; }

    bool operator==(const HazenPercentile&) const = default;
};

// Where the percentile of n counts (at least one) lies: m twentieths of the way from x(k) to
// x(k+1), or x(k) itself where m is 0 or k is n.
struct HazenRank {
    std::size_t k = 1;
    double m = 0.0;
    bool withNext = false;  // x(k+1) takes part

    [[nodiscard]] HazenPercentile percentile(double xk, double xk1) const {
        return {withNext ? (20.0 - m) * xk + m * xk1 : 20.0 * xk};
    }
};
[[nodiscard]] HazenRank hazenRank(std::size_t n);

// The rank is taken in integers (20 r = 19 n + 10) so that no rounding of 0.95 n moves it. The
// counts of all parts count together and are left as they are; no count gives 0.
[[nodiscard]] HazenPercentile hazen95thPercentile(std::span<const std::span<const double>> parts);
[[nodiscard]] HazenPercentile hazen95thPercentile(std::span<const double> counts);

// x(rank) of the ascending counts of all parts, rank from 1 to their number; nothing is
// reordered.
[[nodiscard]] double orderStatistic(std::span<const std::span<const double>> parts,
                                    std::size_t rank);

// x(ranks[j]) into values[j] for every j, the ranks in ascending order (a rank may repeat), from 1
// to the counts' number: what the percentile and its interval need of one window, found in one copy
// of the counts.
void orderStatistics(std::span<const std::span<const double>> parts,
                     std::span<const std::size_t> ranks, std::span<double> values);

}  // namespace kelpwise
