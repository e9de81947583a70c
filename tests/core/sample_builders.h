#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/mac_sample.h"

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

// The same with its count field as read, '<' or '>' first for a count beyond the range a
// test measures, and its method and depth letters.
inline MacSample sampleOn(int year, int month, int day, double count, std::string_view text,
                          char method = 'A', char depth = 'S') {
    MacSample sample = sampleOn(year, month, day, count);
    sample.countText = text;
    sample.lessThan = text.starts_with('<');
    sample.greaterThan = text.starts_with('>');
    sample.method = method;
    sample.depth = depth;
    return sample;
}

// `n` samples in the season ending in `season` (dated in January of that year).
inline void addSamples(std::vector<MacSample>& samples, int season, int n, double count = 10.0) {
    for (int i = 0; i < n; ++i) {
        samples.push_back(sampleOn(season, 1, 1 + i % 28, count));
    }
}

}  // namespace kelpwise::testing
