#include "mac/mac_history.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "common/task_threads.h"
#include "mac/count_order.h"
#include "mac/mac_calculation.h"

namespace kelpwise {

namespace {

using Keys = std::vector<std::uint64_t>;

// Sorts keys by their bytes, least significant first, the eight bytes' counts taken in one
// pass; a byte that every key shares takes no pass of its own. Counts are whole numbers, so
// most of a double's low bytes are alike.
void radixSort(Keys& keys, Keys& spare) {
    constexpr int kBytes = 8;
    std::array<std::array<std::size_t, 256>, kBytes> counts{};
    for (const std::uint64_t key : keys) {
        for (int b = 0; b < kBytes; ++b) {
            ++counts[static_cast<std::size_t>(b)][(key >> (8 * b)) & 0xFF];
        }
    }
    spare.resize(keys.size());
    for (int b = 0; b < kBytes; ++b) {
        std::array<std::size_t, 256>& starts = counts[static_cast<std::size_t>(b)];
        if (std::find(starts.begin(), starts.end(), keys.size()) != starts.end()) {
            continue;  // one byte value for all
        }
        std::size_t start = 0;
        for (std::size_t& n : starts) {
            start += std::exchange(n, start);
        }
        for (const std::uint64_t key : keys) {
            spare[starts[(key >> (8 * b)) & 0xFF]++] = key;
        }
        keys.swap(spare);
    }
}

// Runs `work(i)` for i = 0 … tasks − 1 on up to `threads` threads, this one among them; the
// first exception a task throws (out of memory) is thrown here once every thread has ended.
template <typename Work>
void sideBySide(std::size_t tasks, std::size_t threads, const Work& work) {
    std::atomic<std::size_t> next{0};
    std::mutex failed;
    std::exception_ptr failure;
    const auto worker = [&] {
        try {
            for (std::size_t i = next++; i < tasks; i = next++) {
                work(i);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failed);
            failure = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    try {
        const std::size_t helpers = std::min(threads, tasks);
        pool.reserve(helpers > 0 ? helpers - 1 : 0);
        for (std::size_t t = 1; t < helpers; ++t) {
            pool.emplace_back(worker);
        }
    } catch (...) {  // fewer threads than asked for: those started, and this one, do it all
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// One stretch of the samples' counts, season by season, in the order the seasons first come.
struct SeasonKeys {
    int season = 0;
    Keys keys;
};
using StretchKeys = std::vector<SeasonKeys>;

StretchKeys keysBySeason(std::span<const MacSample> samples) {
    StretchKeys stretch;
    std::size_t at = 0;
    for (const MacSample& sample : samples) {
        const int season = seasonOf(sample.year, sample.month);
        // Data files run in date order, so most samples are of the season before them.
        if (stretch.empty() || stretch[at].season != season) {
            at = 0;
            while (at < stretch.size() && stretch[at].season != season) {
                ++at;
            }
            if (at == stretch.size()) {
                stretch.push_back({season, {}});
            }
        }
        stretch[at].keys.push_back(countOrderKey(sample.count));
    }
    return stretch;
}

// The data set's counts, season by season, each season's sorted. A large data set is cut
// into one stretch a worker, each worker files its stretch's counts by season, and then each
// season's counts are put together and sorted on a worker of its own.
class SortedSeasons {
public:
    SortedSeasons(std::span<const MacSample> samples, unsigned workers) {
        constexpr std::size_t kThreadsFrom = std::size_t{1} << 16;
        const std::size_t threads =
            samples.size() < kThreadsFrom
                ? 1
                : std::min<std::size_t>(workers == 0 ? usableProcessors() : workers, 16);
        std::vector<StretchKeys> stretches(threads);
        sideBySide(threads, threads, [&](std::size_t t) {
            stretches[t] = keysBySeason(
                samples.subspan(samples.size() * t / threads,
                                samples.size() * (t + 1) / threads - samples.size() * t / threads));
        });
        for (const StretchKeys& stretch : stretches) {
            for (const SeasonKeys& part : stretch) {
                seasons_.push_back(part.season);
            }
        }
        std::sort(seasons_.begin(), seasons_.end());
        seasons_.erase(std::unique(seasons_.begin(), seasons_.end()), seasons_.end());
        keys_.resize(seasons_.size());
        sideBySide(seasons_.size(), threads, [&](std::size_t i) {
            Keys& keys = keys_[i];
            std::size_t size = 0;
            for (const StretchKeys& stretch : stretches) {
                for (const SeasonKeys& part : stretch) {
                    size += part.season == seasons_[i] ? part.keys.size() : 0;
                }
            }
            for (StretchKeys& stretch : stretches) {
                for (SeasonKeys& part : stretch) {
                    if (part.season != seasons_[i]) {
                        continue;
                    }
                    if (keys.empty() && part.keys.size() == size) {
                        keys.swap(part.keys);  // the season's counts in one stretch: no copy
                    } else {
                        keys.reserve(size);
                        keys.insert(keys.end(), part.keys.begin(), part.keys.end());
                        Keys{}.swap(part.keys);
                    }
                }
            }
            Keys spare;
            radixSort(keys, spare);
        });
    }

    [[nodiscard]] bool empty() const { return seasons_.empty(); }
    [[nodiscard]] int first() const { return seasons_.front(); }
    [[nodiscard]] int last() const { return seasons_.back(); }

    // The sorted counts of `season`, none where it has no samples.
    [[nodiscard]] std::span<const std::uint64_t> of(int season) const {
        const auto at = std::lower_bound(seasons_.begin(), seasons_.end(), season);
        if (at == seasons_.end() || *at != season) {
            return {};
        }
        return keys_[static_cast<std::size_t>(at - seasons_.begin())];
    }

private:
    std::vector<int> seasons_;
    std::vector<Keys> keys_;
};

using Window = std::array<std::span<const std::uint64_t>, kMacSeasons>;

// x(rank) of the window's counts (rank from 1): the least key with at least `rank` keys at or
// below it, found by halving the keys' range; each step counts in the five sorted seasons.
double orderStatistic(const Window& window, std::size_t rank) {
    std::uint64_t low = 0;
    std::uint64_t high = std::numeric_limits<std::uint64_t>::max();
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        std::size_t atOrBelow = 0;
        for (const std::span<const std::uint64_t> season : window) {
            atOrBelow += static_cast<std::size_t>(
                std::upper_bound(season.begin(), season.end(), middle) - season.begin());
        }
        if (atOrBelow >= rank) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return countOfOrderKey(low);
}

SeasonGrade gradeWindow(const Window& window, int season, const MacEnvironment& constants) {
    SeasonGrade row;
    row.season = season;
    bool everySeason = true;
    for (std::size_t i = 0; i < window.size(); ++i) {
        row.seasonSamples[i] = static_cast<int>(window[i].size());
        row.samples += row.seasonSamples[i];
        everySeason = everySeason && !window[i].empty();
    }
    if (row.samples < kMinimumSamplesForGrade) {
        return row;  // not graded, as the import would not grade it
    }
    const auto n = static_cast<std::size_t>(row.samples);
    const auto statistic = [&window](std::size_t rank) { return orderStatistic(window, rank); };
    const HazenRank rank = hazenRank(n);
    row.percentile =
        rank.percentile(statistic(rank.k), rank.withNext ? statistic(rank.k + 1) : 0.0);
    row.grade = macGradeOf(*row.percentile, constants);
    row.dataSetKind = dataSetKindOf(n, everySeason);
    row.certainty = gradeCertainty(n, statistic, constants);
    return row;
}

}  // namespace

std::vector<SeasonGrade> macHistory(std::span<const MacSample> samples, Environment environment,
                                    unsigned threads) {
    std::vector<SeasonGrade> history;
    const SortedSeasons seasons{samples, threads};
    if (seasons.empty()) {
        return history;
    }
    const MacEnvironment& constants = macEnvironment(environment);
    const int latest = seasons.last();
    const int firstEnd = std::min(seasons.first() + kMacSeasons - 1, latest);
    history.reserve(static_cast<std::size_t>(latest) - static_cast<std::size_t>(firstEnd) + 1);
    for (int end = firstEnd; end <= latest; ++end) {
        Window window;
        for (int i = 0; i < kMacSeasons; ++i) {
            window[static_cast<std::size_t>(i)] = seasons.of(end - i);
        }
        history.push_back(gradeWindow(window, end, constants));
    }
    return history;
}

std::string historyWords(const std::vector<SeasonGrade>& history) {
    if (history.empty()) {
        return {};
    }
    const auto gradeOf = [](const SeasonGrade& row) {
        return row.grade == MacGrade::None ? std::string{"no grade"} : gradeText(row.grade);
    };
    // The last run of one grade, and the run before it.
    std::size_t runStart = history.size() - 1;
    while (runStart > 0 && history[runStart - 1].grade == history.back().grade) {
        --runStart;
    }
    const SeasonGrade& now = history.back();
    std::string latest;
    if (runStart == history.size() - 1) {
        latest = gradeOf(now) + " in " + std::to_string(now.season);
    } else if (runStart == 0) {
        latest = gradeOf(now) + " in every season since " + std::to_string(history[0].season);
    } else {
        latest = gradeOf(now) + " since " + std::to_string(history[runStart].season);
    }
    if (runStart == 0) {
        return latest;
    }
    const std::size_t before = runStart - 1;
    std::size_t beforeStart = before;
    while (beforeStart > 0 && history[beforeStart - 1].grade == history[before].grade) {
        --beforeStart;
    }
    const std::string earlier =
        beforeStart == before
            ? gradeOf(history[before]) + " in " + std::to_string(history[before].season)
            : gradeOf(history[before]) + " from " + std::to_string(history[beforeStart].season) +
                  " to " + std::to_string(history[before].season);
    return earlier + ", " + latest;
}

}  // namespace kelpwise
