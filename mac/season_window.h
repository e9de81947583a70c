#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mac/mac_environment.h"

namespace kelpwise {

// The counts of the five latest seasons, gathered in one pass over samples in any order: a
// data set can hold millions of samples, and reading them once instead of twice is what the
// calculation's speed depends on. Seasons older than the latest one seen minus four are
// dropped as soon as a later season shows it.
class SeasonWindow {
public:
    void add(int season, double count);

    [[nodiscard]] bool empty() const { return !anySample_; }
    // Whether each of the five seasons holds at least one sample.
    [[nodiscard]] bool coversEverySeason() const;
    // All counts of the window, in no particular order.
    [[nodiscard]] std::vector<double> counts() const;

private:
    std::vector<double>& bucket(std::int64_t distance) {
        return buckets_[static_cast<std::size_t>((head_ + distance) % kMacSeasons)];
    }

    std::array<std::vector<double>, kMacSeasons> buckets_;  // by distance from the latest
    std::int64_t head_ = 0;                                  // bucket of the latest season
    std::int64_t latest_ = 0;
    bool anySample_ = false;
};

}  // namespace kelpwise
