#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "common/text_file.h"
#include "mac/data_file_chunks.h"
#include "table/mac_sample.h"

namespace kelpwise::testing {

// What reading a data file's lines gives: the samples, what the reading tells of them, and
// where the line reader stopped.
struct DataOutcome {
    std::vector<MacSample> samples;
    DataLinesRead read;
    ReadStop stop = ReadStop::None;
};

// The window's counts in order, however the seasons hold them.
inline std::vector<double> sortedCounts(const SeasonWindow& window) {
    std::vector<double> counts;
    for (const std::span<const double> season : window.counts) {
        counts.insert(counts.end(), season.begin(), season.end());
    }
    std::sort(counts.begin(), counts.end());
    return counts;
}

// The same message, latest season, dataline, samples and, where no line was bad (the import
// grades nothing then, and whatever was read after it is not used), the same stop and window.
inline void expectSameOutcome(const DataOutcome& actual, const DataOutcome& expected) {
    ASSERT_EQ(actual.read.error.has_value(), expected.read.error.has_value());
    if (expected.read.error) {
        EXPECT_EQ(actual.read.error->text, expected.read.error->text);
        EXPECT_EQ(actual.read.error->caption, expected.read.error->caption);
    }
    EXPECT_EQ(actual.read.latestSeason, expected.read.latestSeason);
    EXPECT_EQ(actual.read.lastDataline, expected.read.lastDataline);
    ASSERT_EQ(actual.samples.size(), expected.samples.size());
    for (std::size_t i = 0; i < expected.samples.size(); ++i) {
        const MacSample& a = actual.samples[i];
        const MacSample& e = expected.samples[i];
        ASSERT_TRUE(a.year == e.year && a.month == e.month && a.day == e.day &&
                    a.count == e.count && a.countText == e.countText && a.method == e.method &&
                    a.depth == e.depth && a.lessThan == e.lessThan &&
                    a.greaterThan == e.greaterThan)
            << "sample " << i;
    }
    if (expected.read.error) {
        return;
    }
    EXPECT_EQ(actual.stop, expected.stop);  // a read that failed, or a line too long
    const SeasonWindow actualWindow = actual.read.window();
    const SeasonWindow expectedWindow = expected.read.window();
    EXPECT_EQ(actualWindow.rows, expectedWindow.rows);
    EXPECT_EQ(sortedCounts(actualWindow), sortedCounts(expectedWindow));
}

}  // namespace kelpwise::testing
