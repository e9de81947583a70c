/*
 * Checks the interval around the 95th percentile and the grades it spans. The interval's two ends
 * are ranks among the sorted counts, found from the binomial distribution; calculateMac reads the
 * counts at those ranks and keeps the result in the assessment's certainty. The ranks are compared
 * with a plain model, with reference values and between two floating-point widths. Further tests
 * follow the interval through whole assessments, into its wording, and to its removal when a grade
 * is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/recording_messages.h"
#include "mac/hazen.h"
#include "mac/mac_assessment.h"
#include "mac/mac_calculation.h"
#include "mac/mac_certainty.h"
#include "mac/mac_environment.h"
#include "mac/mac_import.h"
#include "percentile_models.h"
#include "sample_builders.h"

namespace kelpwise {
namespace {

// ASSERT ends the loop at the first size that differs, so one error does not print up to 1991
// failures.
TEST(PercentileInterval, RanksAreTheBinomialOnesForEveryWindowSize) {
    for (std::size_t n = 10; n <= 2000; ++n) {
        const PercentileRanks ranks = percentileIntervalRanks(n);
        const PercentileRanks model = testing::modelRanks(n);
        ASSERT_EQ(ranks.low, model.low) << "n " << n;
        ASSERT_EQ(ranks.high, model.high) << "n " << n;
        ASSERT_LT(ranks.low, ranks.high) << "n " << n;
    }
}

TEST(PercentileInterval, RanksAgreeWithAStatisticsLibrarysBinomialQuantiles) {
    // low = binom.ppf(0.05, n, 0.95) and high = binom.ppf(0.95, n, 0.95) + 1, from SciPy 1.10.
    struct Reference {
        std::size_t n;
        std::size_t low;
        std::size_t high;
    };
    // An upper rank of n + 1 lies past the largest sample. For n = 50 it is 51, so there is no
    // upper bound. 59 is the first size that has one: 0.95^59 is about 0.0485, under 0.05, while
    // 0.95^58 is about 0.051.
    for (const Reference& r :
         {Reference{10, 8, 11}, Reference{20, 17, 21}, Reference{21, 18, 22}, Reference{26, 23, 27},
          Reference{50, 45, 51}, Reference{59, 53, 59}, Reference{60, 54, 60},
          Reference{100, 91, 99}, Reference{101, 92, 100}, Reference{200, 185, 196},
          Reference{483, 451, 467}, Reference{500, 467, 484}, Reference{502, 469, 486},
          Reference{1000, 938, 962}, Reference{2000, 1884, 1917}}) {
        const PercentileRanks ranks = percentileIntervalRanks(r.n);
        EXPECT_EQ(ranks.low, r.low) << "n " << r.n;
        EXPECT_EQ(ranks.high, r.high) << "n " << r.n;
    }
    // Far beyond the tests' sizes the sums stay sound.
    const PercentileRanks large = percentileIntervalRanks(1'000'000);
    // 950,000 is 95 % of the million samples, so the two ranks must lie on either side of it.
    EXPECT_LT(large.low, 950'000U);
    EXPECT_GT(large.high, 950'000U);
    EXPECT_LE(large.high, 1'000'000U);
}

TEST(PercentileInterval, RanksDoNotHangOnHowSmallANumberTheSumsHold) {
    // Where long double is no wider than double, far tails underflow to 0: the sums must still
    // find the ranks (each of which is then an order statistic, read from the counts).
    for (const std::size_t n : {std::size_t{1}, std::size_t{10}, std::size_t{86}, std::size_t{87},
                                std::size_t{2000}, std::size_t{13'900}, std::size_t{30'000},
                                std::size_t{30'700}, std::size_t{92'182}, std::size_t{1'000'000}}) {
        const PercentileRanks wide = intervalRanksIn<long double>(n);
        const PercentileRanks narrow = intervalRanksIn<double>(n);
        EXPECT_EQ(narrow.low, wide.low) << "n " << n;
        EXPECT_EQ(narrow.high, wide.high) << "n " << n;
        EXPECT_GE(narrow.low, 1U) << "n " << n;
        EXPECT_GE(narrow.high, narrow.low) << "n " << n;
        // n + 1 is allowed: it stands for an interval with no upper bound.
        EXPECT_LE(narrow.high, n + 1) << "n " << n;
    }
}

// The counts of the five latest seasons, as the grade takes them.
std::vector<double> windowOf(const MacAssessment& mac) {
    std::vector<double> counts;
    for (const MacSample& sample : mac.samples) {
        const int distance = mac.latestSeason - seasonOf(sample.year, sample.month);
        // With 2024 as the latest season, 2024 down to 2020 give distances 0 to 4 and are kept,
        // while 2019 gives 5 and is left out.
        if (distance >= 0 && distance < kMacSeasons) {
            counts.push_back(sample.count);
        }
    }
    return counts;
}

TEST(PercentileInterval, TheRealSeriesGetTheModelsInterval) {
    for (const char* file : {"sunnyside-beach-18W.csv", "marie-curtis-east-31W.csv"}) {
        for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
            MacAssessment mac{environment};
            RecordingMessages messages;
            // KELPWISE_TEST_DATA has to be defined as a string literal, since the compiler joins
            // it to the "/" beside it.
            ASSERT_EQ(importMacData(mac, std::string{KELPWISE_TEST_DATA "/"} + file,
                                    MacSource::DataFile, messages)
                          .result,
                      1);
            // The lines below dereference the optional, so the test must stop here if it is empty.
            ASSERT_TRUE(mac.certainty.has_value());
            EXPECT_EQ(*mac.certainty, testing::modelCertainty(windowOf(mac), environment)) << file;
            // The grade lies within the grades its interval spans.
            EXPECT_LE(mac.certainty->lowGrade, mac.grade);
            EXPECT_GE(mac.certainty->highGrade, mac.grade);
        }
    }
}

TEST(PercentileInterval, SmallSetsHaveNoUpperBoundAndSayWhatTheyCouldBe) {
    // 20 samples: the upper rank is 21, beyond the largest sample.
    std::vector<MacSample> samples;
    testing::addSamples(samples, 2024, 16, 10.0);
    // Sorted, the 16 tens come first, so rank 17 is 100. The percentile is the mean of 300 and
    // 600, which is 450 and gives C.
    for (const double count : {100.0, 150.0, 300.0, 600.0}) {
        samples.push_back(testing::sampleOn(2024, 8, 1, count));
    }
    MacAssessment mac{Environment::Freshwater};
    mac.samples = samples;
    mac.latestSeason = 2024;
    RecordingMessages messages;
    ASSERT_TRUE(calculateMac(mac, messages));
    ASSERT_TRUE(mac.certainty.has_value());
    EXPECT_EQ(mac.certainty->low, 100.0);  // x(17)
    EXPECT_FALSE(mac.certainty->high.has_value());
    // The lower end, 100, is within the freshwater bound of 130 for A. Without an upper end the
    // worst grade, D, stays possible.
    EXPECT_EQ(mac.certainty->lowGrade, MacGrade::A);
    EXPECT_EQ(mac.certainty->highGrade, MacGrade::D);
    EXPECT_EQ(certaintyWords(*mac.certainty), "could be A\u2013D");
    EXPECT_EQ(certaintySummary(mac.grade, *mac.certainty), "MAC C (could be A\u2013D)");
    EXPECT_EQ(certaintyRange(*mac.certainty), "100 to above the largest sample");

    // 200 samples all of 5: every end is A.
    samples.clear();
    // For 200 samples the ranks are 185 and 196, both inside the set, so this time there is an
    // upper bound. Both ends read 5.
    testing::addSamples(samples, 2024, 200, 5.0);
    mac.samples = samples;
    ASSERT_TRUE(calculateMac(mac, messages));
    EXPECT_EQ(certaintyWords(*mac.certainty), "certain at 90 %");
    EXPECT_EQ(certaintySummary(mac.grade, *mac.certainty), "MAC A (certain at 90 %)");
    EXPECT_EQ(certaintyRange(*mac.certainty), "5 to 5");
}

// The range is told in whole counts, never as "1e+05".
TEST(PercentileInterval, TheRangeIsToldInWholeCounts) {
    struct Case {
        GradeCertainty certainty;
        std::string range;
    };
    // 4294967294 does not fit a signed 32-bit integer, so the text must not be made by way of one.
    // The second case has no upper end and gets words in its place.
    const std::vector<Case> cases{
        {{100000.0, 1000000.0, MacGrade::D, MacGrade::D}, "100000 to 1000000"},
        {{200000.0, std::nullopt, MacGrade::D, MacGrade::D}, "200000 to above the largest sample"},
        {{24196.0, 4294967294.0, MacGrade::D, MacGrade::D}, "24196 to 4294967294"},
        {{0.0, 10.0, MacGrade::A, MacGrade::A}, "0 to 10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(certaintyRange(c.certainty), c.range);
    }
}

TEST(PercentileInterval, AFailedGradeLeavesNoInterval) {
    MacAssessment mac{Environment::Marine};
    std::vector<MacSample> samples;
    testing::addSamples(samples, 2024, 25, 10.0);
    mac.samples = samples;
    mac.latestSeason = 2024;
    RecordingMessages messages;
    ASSERT_TRUE(calculateMac(mac, messages));
    ASSERT_TRUE(mac.certainty.has_value());
    mac.samples.resize(5);  // too few now
    // A refused calculation puts previousSamples back into samples, so both are given the same
    // five here.
    mac.previousSamples = mac.samples;
    EXPECT_FALSE(calculateMac(mac, messages));
    // The interval of the earlier, successful call must not outlive the grade it belonged to.
    EXPECT_FALSE(mac.certainty.has_value());
}

}  // namespace
}  // namespace kelpwise
