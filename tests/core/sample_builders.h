#pragma once

#include <string>
#include <vector>

#include "mac/mac_sample.h"

namespace kelpwise::testing {

inline MacSample sampleOn(int year, int month, int day, double count = 10.0) {
    MacSample sample;
    sample.year = year;
    sample.month = month;
    sample.day = day;
    sample.count = count;
    sample.countText = std::string_view{std::to_string(static_cast<long long>(count))};
    return sample;
}

// `n` samples in the season ending in `season` (dated in January of that year).
inline void addSamples(std::vector<MacSample>& samples, int season, int n, double count = 10.0) {
    for (int i = 0; i < n; ++i) {
        samples.push_back(sampleOn(season, 1, 1 + i % 28, count));
    }
}

}  // namespace kelpwise::testing
