/*
 * Keeps the counts by season in a ring of buckets, so that a later season empties the oldest ones
 * instead of shifting the rest.
 */
#include "mac/season_window.h"

#include <algorithm>

namespace kelpwise {

void SeasonWindow::add(int season, double count) {
    if (!anySample_) {
        anySample_ = true;
        latest_ = season;
    }
    if (season > latest_) {
        // Each season the window moves on, its oldest bucket becomes the newest, emptied.
        const std::int64_t steps = std::min<std::int64_t>(season - latest_, kMacSeasons);
        for (std::int64_t i = 0; i < steps; ++i) {
            // With five buckets and head_ at 0, a season one later moves head_ to 4, where the
            // oldest counts lay; a jump of five or more empties every bucket.
            head_ = (head_ + kMacSeasons - 1) % kMacSeasons;
            bucket(0).clear();
        }
        latest_ = season;
    }
    const std::int64_t distance = latest_ - season;
    // Samples too old for the window are dropped here.
    if (distance < kMacSeasons) {
        bucket(distance).push_back(count);
    }
}

bool SeasonWindow::coversEverySeason() const {
    return std::all_of(buckets_.begin(), buckets_.end(),
                       [](const std::vector<double>& b) { return !b.empty(); });
}

std::vector<double> SeasonWindow::counts() const {
    std::size_t total = 0;
    for (const std::vector<double>& b : buckets_) {
        total += b.size();
    }
    std::vector<double> all;
    all.reserve(total);
    for (const std::vector<double>& b : buckets_) {
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

}  // namespace kelpwise
