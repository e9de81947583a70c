#include "mac/hazen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "mac/count_order.h"

namespace kelpwise {

namespace {

using Parts = std::span<const std::span<const double>>;

template <typename Visit>
void forEachCount(Parts parts, Visit visit) {
    for (const std::span<const double> part : parts) {
        for (const double count : part) {
            visit(count);
        }
    }
}

// x(i) and, when `withNext`, x(i + 1) (0-based) of `counts`, which it reorders.
std::pair<double, double> selectIn(std::vector<double>& counts, std::size_t i, bool withNext) {
    const auto at = counts.begin() + static_cast<std::ptrdiff_t>(i);
    std::nth_element(counts.begin(), at, counts.end());
    // x(i + 1) is then the least count after x(i).
    return {*at, withNext ? *std::min_element(at + 1, counts.end()) : *at};
}

constexpr int kBucketBits = 16;
// Below this many counts one copy and a selection cost less than counting into buckets.
constexpr std::size_t kBucketsFrom = std::size_t{1} << 15;

std::size_t bucketOf(double count) {
    return static_cast<std::size_t>(countOrderKey(count) >> (64 - kBucketBits));
}

// Counts are whole numbers, and nearly always below this: tallied by their values, such a set
// gives both order statistics in one pass and a walk over the tallies.
constexpr std::uint32_t kTalliedValues = std::uint32_t{1} << 16;

// x(ranks[j]) into values[j] (the ranks ascending) of a large set whose counts are all whole
// numbers from 0 to kTalliedValues - 1 (+0, not -0), from one pass of tallies by value and one
// walk over them for every rank; false, with nothing written, for any other set, which is left
// to the buckets.
bool orderStatisticsByValue(Parts parts, std::span<const std::size_t> ranks,
                            std::span<double> values) {
    // The last slot tallies every other count: one of them sends the set to the buckets.
    std::vector<std::uint32_t> tallies(std::size_t{kTalliedValues} + 1);
    // Non-negative doubles order as their bits: this one test refuses -0, negatives, NaN and
    // counts too large, with no branch.
    constexpr auto kLimitBits = std::bit_cast<std::uint64_t>(double{kTalliedValues});
    forEachCount(parts, [&](double count) {
        const double inRange = std::bit_cast<std::uint64_t>(count) < kLimitBits ? count : 0.5;
        const auto value = static_cast<std::uint32_t>(inRange);
        ++tallies[static_cast<double>(value) == inRange ? value : kTalliedValues];
    });
    if (tallies[kTalliedValues] != 0) {
        return false;
    }
    std::size_t below = 0;  // counts less than `value`
    std::uint32_t value = 0;
    for (std::size_t j = 0; j < ranks.size(); ++j) {
        while (below + tallies[value] < ranks[j]) {
            below += tallies[value++];
        }
        values[j] = static_cast<double>(value);
    }
    return true;
}

// x(i) and x(i + 1) of all the counts: two order statistics are all the percentile needs.
// Counted into buckets by their leading bits, a large set narrows to one bucket in one pass,
// and only that bucket is copied and selected from; nothing is sorted, nothing reordered.
std::pair<double, double> orderStatistics(Parts parts, std::size_t n, std::size_t i,
                                          bool withNext) {
    if (n < kBucketsFrom) {
        std::vector<double> all;
        all.reserve(n);
        forEachCount(parts, [&](double count) { all.push_back(count); });
        return selectIn(all, i, withNext);
    }
    const std::array<std::size_t, 2> ranks{i + 1, i + 2};
    std::array<double, 2> byValue{};
    if (orderStatisticsByValue(parts, std::span{ranks}.first(withNext ? 2 : 1), byValue)) {
        return {byValue[0], withNext ? byValue[1] : byValue[0]};
    }
    std::vector<std::uint32_t> buckets(std::size_t{1} << kBucketBits);
    forEachCount(parts, [&](double count) { ++buckets[bucketOf(count)]; });
    std::size_t below = 0;  // counts in the buckets before `bucket`
    std::size_t bucket = 0;
    while (below + buckets[bucket] <= i) {
        below += buckets[bucket++];
    }
    const std::size_t inBucket = i - below;
    if (!withNext || inBucket + 1 < buckets[bucket]) {
        std::vector<double> chosen;
        chosen.reserve(buckets[bucket]);
        forEachCount(parts, [&](double count) {
            if (bucketOf(count) == bucket) {
                chosen.push_back(count);
            }
        });
        return selectIn(chosen, inBucket, withNext);
    }
    // x(i) closes its bucket: x(i + 1) is the least count of the next bucket that has any.
    std::size_t next = bucket + 1;
    while (buckets[next] == 0) {
        ++next;
    }
    double largest = -std::numeric_limits<double>::infinity();
    double least = std::numeric_limits<double>::infinity();
    forEachCount(parts, [&](double count) {
        const std::size_t at = bucketOf(count);
        if (at == bucket) {
            largest = std::max(largest, count);
        } else if (at == next) {
            least = std::min(least, count);
        }
    });
    return {largest, least};
}

}  // namespace

HazenPercentile hazen95thPercentile(Parts parts) {
    std::size_t n = 0;
    for (const std::span<const double> part : parts) {
        n += part.size();
    }
    if (n == 0) {
        return {};
    }
    const HazenRank rank = hazenRank(n);
    const auto [xk, xk1] = orderStatistics(parts, n, rank.k - 1, rank.withNext);
    return rank.percentile(xk, xk1);
}

HazenRank hazenRank(std::size_t n) {
    const std::size_t scaledRank = 19 * n + 10;  // 20 r
    const std::size_t k = std::min(scaledRank / 20, n);
    const std::size_t m = scaledRank % 20;
    return {k, static_cast<double>(m), m != 0 && k < n};
}

double orderStatistic(Parts parts, std::size_t rank) {
    std::size_t n = 0;
    for (const std::span<const double> part : parts) {
        n += part.size();
    }
    return orderStatistics(parts, n, rank - 1, false).first;
}

void orderStatistics(Parts parts, std::span<const std::size_t> ranks, std::span<double> values) {
    std::size_t n = 0;
    for (const std::span<const double> part : parts) {
        n += part.size();
    }
    if (ranks.empty()) {
        return;
    }
    if (n >= kBucketsFrom) {
        if (orderStatisticsByValue(parts, ranks, values)) {
            return;
        }
        // A large set of other counts: a pass over the buckets a statistic, two neighbours in
        // one.
        for (std::size_t j = 0; j < ranks.size();) {
            if (j > 0 && ranks[j] == ranks[j - 1]) {
                values[j] = values[j - 1];
                ++j;
                continue;
            }
            const bool withNext = j + 1 < ranks.size() && ranks[j + 1] == ranks[j] + 1;
            const auto [xi, xi1] = orderStatistics(parts, n, ranks[j] - 1, withNext);
            values[j++] = xi;
            if (withNext) {
                values[j++] = xi1;
            }
        }
        return;
    }
    // The ranks lie near the top, a few dozen counts at most below the largest: the largest
    // counts from the least rank's on are kept in order while the counts go by (most of them
    // are below the least kept, and pass with one comparison). Elsewhere one selection puts the
    // least rank's count in place with every larger one after it, and each next rank is
    // selected among those, in storage of the worker's own, kept from one window to the next.
    const std::size_t top = n - ranks.front() + 1;  // x(least rank) to x(n)
    constexpr std::size_t kMostKept = 64;
    if (top <= kMostKept && top <= n / 4) {
        std::array<double, kMostKept> largest{};  // ascending
        std::size_t filled = 0;
        forEachCount(parts, [&](double count) {
            if (filled < top) {
                std::size_t at = filled++;
                for (; at > 0 && largest[at - 1] > count; --at) {
                    largest[at] = largest[at - 1];
                }
                largest[at] = count;
            } else if (count > largest[0]) {
                // The least kept goes, and the count takes its place in the order.
                std::size_t at = 0;
                for (; at + 1 < top && largest[at + 1] < count; ++at) {
                    largest[at] = largest[at + 1];
                }
                largest[at] = count;
            }
        });
        for (std::size_t j = 0; j < ranks.size(); ++j) {
            values[j] = largest[ranks[j] - ranks.front()];
        }
        return;
    }
    thread_local std::vector<double> kept;
    kept.clear();
    kept.reserve(n);
    forEachCount(parts, [&](double count) { kept.push_back(count); });
    auto from = kept.begin();
    for (std::size_t j = 0; j < ranks.size(); ++j) {
        if (j > 0 && ranks[j] == ranks[j - 1]) {
            values[j] = values[j - 1];
            continue;
        }
        const auto at = kept.begin() + static_cast<std::ptrdiff_t>(ranks[j] - 1);
        std::nth_element(from, at, kept.end());
        values[j] = *at;
        from = at + 1;
    }
}

HazenPercentile hazen95thPercentile(std::span<const double> counts) {
    return hazen95thPercentile(Parts{&counts, 1});
}

}  // namespace kelpwise
