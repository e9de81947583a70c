#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <ostream>
#include <random>
#include <span>
#include <vector>

#include "mac/hazen.h"

namespace kelpwise {
namespace {

// 1, 2, ..., n in a shuffled order, so the selection cannot rely on sorted input.
std::vector<double> shuffledRanks(int n, unsigned seed = 7) {
    std::vector<double> counts(static_cast<std::size_t>(n));
    std::iota(counts.begin(), counts.end(), 1.0);
    std::shuffle(counts.begin(), counts.end(), std::mt19937{seed});
    return counts;
}

TEST(HazenPercentile, TwentySamplesTakeTheMeanOfTheTwoLargest) {
    std::vector<double> counts(18, 5.0);
    counts.push_back(400.0);
    counts.push_back(100.0);
    EXPECT_DOUBLE_EQ(hazen95thPercentile(counts).value(), 250.0);
}

TEST(HazenPercentile, ThirtySamplesTakeExactlyTheTwentyNinth) {
    // In floating point 0.95 * 30 + 0.5 falls just short of 29, which would mix in x28.
    std::vector<double> counts = shuffledRanks(30);
    std::replace(counts.begin(), counts.end(), 29.0, 1000.0);
    std::replace(counts.begin(), counts.end(), 30.0, 2000.0);
    EXPECT_EQ(hazen95thPercentile(counts).value(), 1000.0);
}

TEST(HazenPercentile, HundredSamplesTakeTheMeanOfX95AndX96) {
    std::vector<double> counts = shuffledRanks(100);
    EXPECT_DOUBLE_EQ(hazen95thPercentile(counts).value(), 95.5);
}

struct HandWorked {
    std::vector<double> counts;
    double expected;
};

void PrintTo(const HandWorked& c, std::ostream* out) {
    *out << "n=" << c.counts.size() << " expects " << c.expected;
}

class HazenHandWorked : public ::testing::TestWithParam<HandWorked> {};

TEST_P(HazenHandWorked, MatchesTheValueWorkedOutByHand) {
    std::vector<double> counts = GetParam().counts;
    EXPECT_DOUBLE_EQ(hazen95thPercentile(counts).value(), GetParam().expected);
}

std::vector<double> withTail(int lowCount, std::vector<double> tail) {
    std::vector<double> counts(static_cast<std::size_t>(lowCount), 1.0);
    counts.insert(counts.begin() + lowCount / 2, tail.begin(), tail.end());
    return counts;
}

INSTANTIATE_TEST_SUITE_P(Vectors, HazenHandWorked,
                         ::testing::Values(
                             // n = 21: r = 20.45, P = 0.55 x20 + 0.45 x21
                             HandWorked{withTail(19, {300.0, 100.0}), 0.55 * 100.0 + 0.45 * 300.0},
                             // n = 25: r = 24.25, P = 0.75 x24 + 0.25 x25
                             HandWorked{withTail(23, {40.0, 80.0}), 0.75 * 40.0 + 0.25 * 80.0},
                             // n = 40: r = 38.5, P = (x38 + x39) / 2; x40 must not take part
                             HandWorked{withTail(37, {10.0, 20.0, 30.0}), 15.0},
                             // ties: the pair straddling the rank has equal counts
                             HandWorked{withTail(18, {7.0, 7.0}), 7.0},
                             // n = 50: r = 48 exactly, P = x48
                             HandWorked{withTail(47, {60.0, 70.0, 90.0}), 60.0}));

// The percentile from the fully sorted counts, as the formula reads in twentieths.
double bySorting(std::vector<double> counts) {
    std::sort(counts.begin(), counts.end());
    const std::size_t n = counts.size();
    const std::size_t k = std::min((19 * n + 10) / 20, n);
    const auto m = static_cast<double>((19 * n + 10) % 20);
    return m == 0.0 || k == n ? counts[k - 1] : ((20.0 - m) * counts[k - 1] + m * counts[k]) / 20.0;
}

TEST(HazenPercentile, LargeSetsInPartsGiveWhatSortingGives) {
    std::mt19937 random{404};
    std::lognormal_distribution<double> lognormal{4.0, 1.5};
    std::uniform_int_distribution<int> few{0, 2};
    std::uniform_real_distribution<double> anySign{-1e6, 1e6};
    // Sizes either side of where the counting into buckets starts, and far beyond.
    for (const std::size_t n : {20U, 21U, 32767U, 32768U, 32769U, 50001U, 300000U}) {
        for (int kind = 0; kind < 8; ++kind) {
            std::vector<double> counts(n);
            for (double& count : counts) {
                switch (kind) {
                    case 0:
                        count = std::floor(lognormal(random));
                        break;  // like real counts
                    case 1:
                        count =
                            std::array{10.0, 20.0, 1000.0}[static_cast<std::size_t>(few(random))];
                        break;  // ties
                    case 2:
                        count = anySign(random);
                        break;
                    case 3:
                        count = few(random) == 0 ? -0.0 : 0.0;
                        break;  // one value, two signs
                    default:
                        // Whole numbers up to the last one tallied by value, with a few at
                        // its end.
                        count = std::floor(lognormal(random) * 100.0);
                        count = few(random) == 0 ? 65535.0 : std::min(count, 65535.0);
                        break;
                }
            }
            if (kind >= 5) {  // one count in ten the tallies cannot hold
                const double odd =
                    std::array{65536.0, 12.5, -1.0}[static_cast<std::size_t>(kind - 5)];
                for (std::size_t at = 0; at < n; at += 10) {
                    counts[at] = odd + static_cast<double>(at % 7);
                }
            }
            // Cut into three parts of random sizes.
            std::size_t cut1 = std::uniform_int_distribution<std::size_t>{0, n}(random);
            std::size_t cut2 = std::uniform_int_distribution<std::size_t>{0, n}(random);
            if (cut1 > cut2) {
                std::swap(cut1, cut2);
            }
            const std::span<const double> all{counts};
            const std::span<const double> parts[] = {
                all.first(cut1), all.subspan(cut1, cut2 - cut1), all.subspan(cut2)};
            const std::vector<double> before = counts;
            EXPECT_EQ(hazen95thPercentile(parts).value(), bySorting(counts))
                << "n " << n << " kind " << kind;
            EXPECT_EQ(hazen95thPercentile(all).value(), bySorting(counts))
                << "n " << n << " kind " << kind;
            EXPECT_EQ(counts, before) << "the counts are left as they are";
        }
    }
    EXPECT_EQ(hazen95thPercentile(std::span<const double>{}).value(), 0.0);
}

TEST(HazenPercentile, ManyRanksOfOneSetAreWhatSortingGives) {
    std::mt19937 random{515};
    std::lognormal_distribution<double> lognormal{4.0, 1.5};
    // Sizes either side of where the counting into buckets starts.
    for (const std::size_t n : {1U, 2U, 3U, 20U, 100U, 32767U, 32768U, 40000U}) {
        for (int kind = 0; kind < 3; ++kind) {
            std::vector<double> counts(n);
            for (double& count : counts) {
                count = kind == 0   ? std::floor(lognormal(random))         // like real counts
                        : kind == 1 ? std::floor(lognormal(random) / 40.0)  // many ties
                                    : lognormal(random) * 1e5;              // beyond the tallies
            }
            std::vector<double> sorted = counts;
            std::sort(sorted.begin(), sorted.end());
            const std::span<const double> all{counts};
            const std::size_t cut = n / 3;
            const std::span<const double> parts[] = {all.first(cut), all.subspan(cut)};
            std::uniform_int_distribution<std::size_t> anyRank{1, n};
            // Near the top, where a window's ranks lie: within the largest eighth.
            std::uniform_int_distribution<std::size_t> topRank{n - n / 8, n};
            for (int trial = 0; trial < 40; ++trial) {
                // Up to four ranks, neighbours and repeats among them, the first and last too.
                std::vector<std::size_t> ranks;
                const std::size_t many = 1 + static_cast<std::size_t>(trial % 4);
                for (std::size_t j = 0; j < many; ++j) {
                    if (trial % 5 == 0) {
                        ranks.push_back(j % 2 == 0 ? 1 : n);
                    } else if (j > 0 && trial % 3 == 0) {
                        ranks.push_back(std::min(ranks.back() + j % 2, n));
                    } else {
                        ranks.push_back(trial % 2 == 0 ? anyRank(random) : topRank(random));
                    }
                }
                std::sort(ranks.begin(), ranks.end());
                std::vector<double> values(ranks.size(), -1.0);
                orderStatistics(parts, ranks, values);
                for (std::size_t j = 0; j < ranks.size(); ++j) {
                    EXPECT_EQ(values[j], sorted[ranks[j] - 1])
                        << "n " << n << " kind " << kind << " rank " << ranks[j];
                }
            }
        }
    }
}

TEST(HazenPercentile, ARankAtTheEndOfARunOfEqualCountsTakesTheNextCountAbove) {
    // n = 40000: r = 38000.5, so P is the mean of x38000 (the last 3) and x38001 (the first 900).
    std::vector<double> counts = shuffledRanks(40000);
    for (double& count : counts) {
        count = count <= 37000 ? 1.0 : count <= 38000 ? 3.0 : count <= 39000 ? 900.0 : 5000.0;
    }
    EXPECT_EQ(hazen95thPercentile(counts).value(), 451.5);
}

}  // namespace
}  // namespace kelpwise
