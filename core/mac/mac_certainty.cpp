#include "mac/mac_certainty.h"

#include <math.h>  // lgammal_r

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "mac/hazen.h"
#include "mac/mac_calculation.h"
#include "mac/mac_environment.h"

namespace kelpwise {

namespace {

constexpr long double kProportion = 0.95L;  // the percentile's
constexpr long double kTail = 0.05L;        // each side of a 90 % interval

// log Γ(x). The C library's lgamma writes the sign into a global, so gradings on several
// threads would race on it; the _r form hands the sign back instead.
long double logGamma(long double x) {
    int sign = 0;
    return ::lgammal_r(x, &sign);
}

// P(B = k) for B ~ Binomial(n, 0.95), through logarithms so that no factor overflows.
long double binomialProbability(std::size_t n, std::size_t k) {
    const auto nl = static_cast<long double>(n);
    const auto kl = static_cast<long double>(k);
    return std::exp(logGamma(nl + 1.0L) - logGamma(kl + 1.0L) - logGamma(nl - kl + 1.0L) +
                    kl * std::log(kProportion) + (nl - kl) * std::log(1.0L - kProportion));
}

PercentileRanks intervalRanks(std::size_t n) {
    // Beyond 40 standard deviations from the mean the whole tail is below e^-56, even where n is
    // small and the distribution lopsided (Bernstein's inequality): leaving it out cannot move
    // either sum across 0.05, and keeps a large n quick.
    const long double mean = kProportion * static_cast<long double>(n);
    const long double reach =
        40.0L * std::sqrt(static_cast<long double>(n) * kProportion * (1.0L - kProportion)) + 1.0L;
    const auto from = static_cast<std::size_t>(std::max(0.0L, std::floor(mean - reach)));
    const auto to =
        static_cast<std::size_t>(std::min(static_cast<long double>(n), std::ceil(mean + reach)));

    // Each sum starts from one probability found through logarithms; the next ones follow by
    // the ratio of neighbours, P(k + 1) = P(k) (n - k) / (k + 1) * 0.95 / 0.05.
    const long double odds = kProportion / (1.0L - kProportion);
    const auto nl = static_cast<long double>(n);
    PercentileRanks ranks{from, to + 1};
    long double below = 0.0L;  // P(B < ranks.low)
    long double term = binomialProbability(n, from);
    for (std::size_t k = from; k <= n; ++k) {
        below += term;
        if (below > kTail) {
            break;
        }
        ranks.low = k + 1;
        const auto kl = static_cast<long double>(k);
        term *= (nl - kl) / (kl + 1.0L) * odds;
    }
    long double above = 0.0L;  // P(B >= ranks.high)
    term = binomialProbability(n, to);
    for (std::size_t k = to + 1; k-- > 0;) {
        above += term;
        if (above > kTail) {
            break;
        }
        ranks.high = k;
        const auto kl = static_cast<long double>(k);
        term *= kl / (nl - kl + 1.0L) / odds;  // P(k - 1)
    }
    ranks.low = std::max<std::size_t>(ranks.low, 1);
    return ranks;
}

}  // namespace

PercentileRanks percentileIntervalRanks(std::size_t n) {
    // The ranks depend on n alone, and the sites of a table mostly share a few sizes: each
    // worker keeps the ranks it found, by n, so that the sums are not summed again. n + 1 is
    // kept, so that an empty slot (0) is never taken for n = 0.
    struct Kept {
        std::size_t nPlusOne = 0;
        PercentileRanks ranks;
    };
    constexpr std::size_t kKept = 256;
    thread_local std::array<Kept, kKept> kept{};
    Kept& slot = kept[n % kKept];
    if (slot.nPlusOne != n + 1) {
        slot = {n + 1, intervalRanks(n)};
    }
    return slot.ranks;
}

GradeCertainty gradeCertainty(std::span<const std::span<const double>> window,
                              const MacEnvironment& constants) {
    std::size_t n = 0;
    for (const std::span<const double> part : window) {
        n += part.size();
    }
    return gradeCertainty(
        n, [window](std::size_t rank) { return orderStatistic(window, rank); }, constants);
}

GradeCertainty gradeCertainty(std::size_t n, const std::function<double(std::size_t)>& statistic,
                              const MacEnvironment& constants) {
    const PercentileRanks ranks = percentileIntervalRanks(n);
    GradeCertainty certainty;
    certainty.low = statistic(ranks.low);
    certainty.lowGrade = macGradeOf(HazenPercentile{20.0 * certainty.low}, constants);
    if (ranks.high <= n) {
        certainty.high = statistic(ranks.high);
        certainty.highGrade = macGradeOf(HazenPercentile{20.0 * *certainty.high}, constants);
    } else {
        certainty.highGrade = MacGrade::D;  // nothing bounds it from above
    }
    return certainty;
}

std::string certaintyWords(const GradeCertainty& certainty) {
    if (certainty.lowGrade == certainty.highGrade) {
        return "certain at 90 %";
    }
    return "could be " + gradeText(certainty.lowGrade) + "\u2013" + gradeText(certainty.highGrade);
}

std::string spannedGrades(const GradeCertainty& certainty) {
    return certainty.lowGrade == certainty.highGrade
               ? gradeText(certainty.lowGrade) + " only"
               : gradeText(certainty.lowGrade) + "\u2013" + gradeText(certainty.highGrade);
}

std::string certaintySummary(MacGrade grade, const GradeCertainty& certainty) {
    return "MAC " + gradeText(grade) + " (" + certaintyWords(certainty) + ")";
}

std::string certaintyRange(const GradeCertainty& certainty) {
    // Counts are whole numbers, and are written whole: the shortest form would make an
    // officer read 100000 as "1e+05".
    const auto number = [](double count) {
        std::array<char, 32> text{};
        const auto end =
            std::to_chars(text.data(), text.data() + text.size(), count, std::chars_format::fixed)
                .ptr;
        return std::string{text.data(), end};
    };
    return number(certainty.low) + " to " +
           (certainty.high ? number(*certainty.high) : std::string{"above the largest sample"});
}

}  // namespace kelpwise
