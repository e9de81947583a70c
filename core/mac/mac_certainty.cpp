#include "mac/mac_certainty.h"

#include <math.h>  // lgamma_r, lgammal_r

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "mac/hazen.h"
#include "mac/mac_calculation.h"
#include "mac/mac_environment.h"

namespace kelpwise {

namespace {

constexpr long double kProportion = 0.95L;  // the percentile's
constexpr long double kTail = 0.05L;        // each side of a 90 % interval

// log Γ(x). The C library's lgamma writes the sign into a global, so gradings on several
// threads would race on it; the _r forms hand the sign back instead.
double logGamma(double x) {
    int sign = 0;
    return ::lgamma_r(x, &sign);
}
long double logGamma(long double x) {
    int sign = 0;
    return ::lgammal_r(x, &sign);
}

// P(B = k) for B ~ Binomial(n, 0.95), through logarithms so that no factor overflows.
template <typename Real>
Real binomialProbability(std::size_t n, std::size_t k) {
    const auto nl = static_cast<Real>(n);
    const auto kl = static_cast<Real>(k);
    const auto proportion = static_cast<Real>(kProportion);
    return std::exp(logGamma(nl + Real{1}) - logGamma(kl + Real{1}) - logGamma(nl - kl + Real{1}) +
                    kl * std::log(proportion) + (nl - kl) * std::log(Real{1} - proportion));
}

// Far out in a tail a probability is below the least number `Real` holds with its full
// precision, or below any it holds: a sum begun there, which takes each next term from the one
// before, would go on from a term that is 0 or has lost its digits. The terms before the first
// that is held in full are each far below what could move a sum across 0.05, so a sum begins
// there: the first k from `from` to `toward` (the mode) whose probability is held in full,
// found by halving, as the probabilities grow toward the mode.
template <typename Real>
std::size_t firstHeld(std::size_t n, std::size_t from, std::size_t toward) {
    const Real least = std::numeric_limits<Real>::min() / std::numeric_limits<Real>::epsilon();
    const auto held = [&](std::size_t k) { return binomialProbability<Real>(n, k) > least; };
    if (held(from)) {
        return from;
    }
    while (from != toward) {
        const std::size_t middle =
            from < toward ? from + (toward - from) / 2 : from - (from - toward) / 2;
        if (held(middle)) {
            toward = middle;
        } else {
            from = middle < toward ? middle + 1 : middle - 1;
        }
    }
    return from;
}

}  // namespace

template <typename Real>
PercentileRanks intervalRanksIn(std::size_t n) {
    // Beyond 40 standard deviations from the mean the whole tail is below e^-56, even where n is
    // small and the distribution lopsided (Bernstein's inequality): leaving it out cannot move
    // either sum across 0.05, and keeps a large n quick.
    const auto proportion = static_cast<Real>(kProportion);
    const auto tail = static_cast<Real>(kTail);
    const auto nl = static_cast<Real>(n);
    const Real mean = proportion * nl;
    const Real reach = Real{40} * std::sqrt(nl * proportion * (Real{1} - proportion)) + Real{1};
    const auto from = static_cast<std::size_t>(std::max(Real{0}, std::floor(mean - reach)));
    const auto to = static_cast<std::size_t>(std::min(nl, std::ceil(mean + reach)));
    const auto mode = std::clamp(static_cast<std::size_t>((nl + Real{1}) * proportion), from, to);

    // Each sum starts from one probability found through logarithms; the next ones follow by
    // the ratio of neighbours, P(k + 1) = P(k) (n - k) / (k + 1) * 0.95 / 0.05.
    const Real odds = proportion / (Real{1} - proportion);
    const std::size_t lowest = firstHeld<Real>(n, from, mode);
    PercentileRanks ranks{lowest, to + 1};
    Real below = 0;  // P(B < ranks.low)
    Real term = binomialProbability<Real>(n, lowest);
    for (std::size_t k = lowest; k <= n; ++k) {
        below += term;
        if (below > tail) {
            break;
        }
        ranks.low = k + 1;
        const auto kl = static_cast<Real>(k);
        term *= (nl - kl) / (kl + Real{1}) * odds;
    }
    const std::size_t highest = firstHeld<Real>(n, to, mode);
    ranks.high = highest + 1;
    Real above = 0;  // P(B >= ranks.high)
    term = binomialProbability<Real>(n, highest);
    for (std::size_t k = highest + 1; k-- > 0;) {
        above += term;
        if (above > tail) {
            break;
        }
        ranks.high = k;
        const auto kl = static_cast<Real>(k);
        term *= kl / (nl - kl + Real{1}) / odds;  // P(k - 1)
    }
    ranks.low = std::max<std::size_t>(ranks.low, 1);
    return ranks;
}

template PercentileRanks intervalRanksIn<double>(std::size_t n);
template PercentileRanks intervalRanksIn<long double>(std::size_t n);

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
        slot = {n + 1, intervalRanksIn<long double>(n)};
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
