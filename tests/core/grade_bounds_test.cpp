#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "common/recording_messages.h"
#include "mac/hazen.h"
#include "mac/mac_assessment.h"
#include "mac/mac_calculation.h"
#include "mac/mac_environment.h"
#include "mac/mac_report.h"
#include "sample_builders.h"

namespace kelpwise {
namespace {

// The exact model: with whole counts, 20 P is an integer, and so is 20 times every bound.
struct ExactPercentile {
    std::int64_t twenty;  // 20 P
};

ExactPercentile exactHazen(std::vector<std::int64_t> counts) {
    std::sort(counts.begin(), counts.end());
    const auto n = static_cast<std::int64_t>(counts.size());
    const std::int64_t k = std::min((19 * n + 10) / 20, n);
    const std::int64_t m = (19 * n + 10) % 20;
    const auto at = [&](std::int64_t rank) { return counts[static_cast<std::size_t>(rank - 1)]; };
    return {m == 0 || k == n ? 20 * at(k) : (20 - m) * at(k) + m * at(k + 1)};
}

MacGrade exactGrade(ExactPercentile p, const MacEnvironment& bounds) {
    if (p.twenty <= 20 * std::int64_t{bounds.gradeABound}) {
        return MacGrade::A;
    }
    if (p.twenty <= 20 * std::int64_t{bounds.gradeBBound}) {
        return MacGrade::B;
    }
    return p.twenty <= 20 * std::int64_t{bounds.gradeCBound} ? MacGrade::C : MacGrade::D;
}

// P in its shortest decimal form, from the integers alone: 20 P / 20 has at most two decimals.
std::string exactDecimal(ExactPercentile p) {
    const std::int64_t hundredths = p.twenty * 5;
    std::string text = std::to_string(hundredths / 100);
    const std::int64_t fraction = hundredths % 100;
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) {
            text += static_cast<char>('0' + fraction % 10);
        }
    }
    return text;
}

std::string shortest(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

// Pairs (x(k), x(k+1)) that put P exactly on `bound` and one step either side of it, for the
// rank fraction m / 20 of n counts.
std::vector<std::array<std::int64_t, 2>> pairsAround(std::int64_t bound, std::int64_t m) {
    if (m == 0) {
        return {{bound, bound}, {bound - 1, bound - 1}, {bound + 1, bound + 1}};
    }
    // (20 - m) x + m (x + t) = 20 bound with t = 20 / g, x = bound - m / g.
    const std::int64_t g = std::gcd(m, std::int64_t{20});
    const std::int64_t low = bound - m / g;
    const std::int64_t high = low + 20 / g;
    return {{low, high}, {low, high + 1}, {low, high - 1}, {low + 1, high}, {low - 1, high}};
}

TEST(GradeBoundsSweep, APercentileOnOrBesideEveryBoundGradesAsTheExactValueDoes) {
    int cases = 0;
    for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
        const MacEnvironment& bounds = macEnvironment(environment);
        for (const int bound : {bounds.gradeABound, bounds.gradeBBound, bounds.gradeCBound}) {
            for (std::int64_t n = 1; n <= 2000; ++n) {
                const std::int64_t k = std::min((19 * n + 10) / 20, n);
                const std::int64_t m = k == n ? 0 : (19 * n + 10) % 20;
                for (const auto [xk, xk1] : pairsAround(bound, m)) {
                    // Below the rank zeros, above it counts far larger, given largest first so
                    // that the selection has work to do.
                    std::vector<std::int64_t> whole(static_cast<std::size_t>(n), 0);
                    whole[static_cast<std::size_t>(k - 1)] = xk;
                    for (auto i = static_cast<std::size_t>(k); i < whole.size(); ++i) {
                        whole[i] = i == static_cast<std::size_t>(k) ? xk1 : xk1 + 1000;
                    }
                    std::reverse(whole.begin(), whole.end());
                    const std::vector<double> counts(whole.begin(), whole.end());

                    const ExactPercentile exact = exactHazen(whole);
                    const HazenPercentile p = hazen95thPercentile(counts);
                    ASSERT_EQ(p.twentyTimes, static_cast<double>(exact.twenty))
                        << "n " << n << " around " << bound;
                    ASSERT_EQ(macGradeOf(p, bounds), exactGrade(exact, bounds))
                        << "n " << n << " x(k) " << xk << " x(k+1) " << xk1;
                    ASSERT_EQ(shortest(p.value()), exactDecimal(exact)) << "n " << n;
                    ++cases;
                }
            }
        }
    }
    EXPECT_GT(cases, 2 * 3 * 2000 * 3);  // the sweep ran, every n and every bound
}

TEST(GradeBoundsSweep, TheMarineCaseThatOnceGradedC) {
    // 24 counts of 1, then 194 and 224: P = 0.8 x 194 + 0.2 x 224 = 200, which is B.
    std::vector<MacSample> samples;
    testing::addSamples(samples, 2024, 24, 1.0);
    samples.push_back(testing::sampleOn(2024, 7, 1, 194.0));
    samples.push_back(testing::sampleOn(2024, 7, 2, 224.0));
    MacAssessment marine{Environment::Marine};
    marine.samples = samples;
    marine.latestSeason = 2024;
    RecordingMessages messages;
    ASSERT_TRUE(calculateMac(marine, messages));
    EXPECT_EQ(marine.hazenPercentile, 200.0);
    EXPECT_EQ(marine.grade, MacGrade::B);
    EXPECT_NE(macReportText(marine).find("Hazen Percentile Result  -  200\r\n"), std::string::npos)
        << macReportText(marine);
}

}  // namespace
}  // namespace kelpwise
