#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <random>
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
    EXPECT_DOUBLE_EQ(hazen95thPercentile(counts), 250.0);
}

TEST(HazenPercentile, ThirtySamplesTakeExactlyTheTwentyNinth) {
    // In floating point 0.95 * 30 + 0.5 falls just short of 29, which would mix in x28.
    std::vector<double> counts = shuffledRanks(30);
    std::replace(counts.begin(), counts.end(), 29.0, 1000.0);
    std::replace(counts.begin(), counts.end(), 30.0, 2000.0);
    EXPECT_EQ(hazen95thPercentile(counts), 1000.0);
}

TEST(HazenPercentile, HundredSamplesTakeTheMeanOfX95AndX96) {
    std::vector<double> counts = shuffledRanks(100);
    EXPECT_DOUBLE_EQ(hazen95thPercentile(counts), 95.5);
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
    EXPECT_DOUBLE_EQ(hazen95thPercentile(counts), GetParam().expected);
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

}  // namespace
}  // namespace kelpwise
