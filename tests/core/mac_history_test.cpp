/*
 * Checks macHistory, which grades each season's five-season window, against slower and simpler
 * calculations. One helper collects a window's counts again from the samples and compares each row
 * with a model, for real series and for a large generated set split among several workers. Another
 * test holds the last row to what buildAnnualTable and calculateMac give for the same samples. The
 * remaining tests cover short and empty histories and the sentence made from the grades.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/recording_messages.h"
#include "mac/mac_assessment.h"
#include "mac/mac_calculation.h"
#include "mac/mac_history.h"
#include "mac/mac_import.h"
#include "percentile_models.h"
#include "sample_builders.h"

namespace kelpwise {
namespace {

MacAssessment imported(const char* file, Environment environment) {
    MacAssessment mac{environment};
    RecordingMessages messages;
    const MacImportResult result = importMacData(mac, std::string{KELPWISE_TEST_DATA "/"} + file,
                                                 MacSource::DataFile, messages);
    // EXPECT and not ASSERT, because Google Test's ASSERT macros return without a value and so
    // cannot be used in a function that returns one.
    EXPECT_EQ(result.result, 1) << file;
    return mac;
}

// The samples of the seasons ending in `season`, the latest first.
std::vector<double> windowEndingIn(const std::vector<MacSample>& samples, int season,
                                   std::array<int, kMacSeasons>& perSeason) {
    std::vector<double> counts;
    // The array belongs to the caller, so it is cleared before counting.
    perSeason.fill(0);
    for (const MacSample& sample : samples) {
        const int distance = season - seasonOf(sample.year, sample.month);
        // The distance is also the index: in the window ending in 2024, a sample of season 2022
        // adds to perSeason[2].
        if (distance >= 0 && distance < kMacSeasons) {
            counts.push_back(sample.count);
            ++perSeason[static_cast<std::size_t>(distance)];
        }
    }
    return counts;
}

// Every row of the history against a plain sort of its window's counts.
void expectEveryRowIsWhatAPlainSortGives(const std::vector<MacSample>& samples,
                                         Environment environment, const std::string& label,
                                         unsigned threads = 0) {
    const std::vector<SeasonGrade> history = macHistory(samples, environment, threads);
    // An empty set gives an empty history, so this also stops the test before samples.front() is
    // read.
    ASSERT_FALSE(history.empty()) << label;
    int first = seasonOf(samples.front().year, samples.front().month);
    int latest = first;
    for (const MacSample& sample : samples) {
        first = std::min(first, seasonOf(sample.year, sample.month));
        latest = std::max(latest, seasonOf(sample.year, sample.month));
    }
    // The first row is the earliest season with a full window behind it: samples from 2006 on
    // start the history in 2010.
    ASSERT_EQ(history.front().season, first + kMacSeasons - 1) << label;
    ASSERT_EQ(history.back().season, latest) << label;
    // With both ends fixed, the size shows that seasons without samples still get their row and
    // none appears twice.
    ASSERT_EQ(history.size(), static_cast<std::size_t>(latest - history.front().season + 1));
    const MacEnvironment& bounds = macEnvironment(environment);
    for (const SeasonGrade& row : history) {
        std::array<int, kMacSeasons> perSeason{};
        const std::vector<double> counts = windowEndingIn(samples, row.season, perSeason);
        EXPECT_EQ(row.seasonSamples, perSeason) << label << " " << row.season;
        // Windows under the minimum of 20 samples keep their row and season counts but get neither
        // percentile nor grade.
        if (counts.size() < 20) {
            EXPECT_FALSE(row.percentile.has_value());
            EXPECT_EQ(row.grade, MacGrade::None);
            continue;
        }
        // The Hazen rank 0.95 n + 0.5 equals (19 n + 10) / 20, so its fraction is a number of
        // twentieths. For whole counts, twenty times the percentile is therefore a whole number
        // and can be compared exactly, with no rounding from a division.
        const std::int64_t twenty = testing::modelTwentyTimesHazen(counts);
        ASSERT_TRUE(row.percentile.has_value());
        EXPECT_EQ(row.percentile->twentyTimes, static_cast<double>(twenty))
            << label << " " << row.season;
        EXPECT_EQ(row.grade, testing::modelGrade(static_cast<double>(twenty) / 20.0, bounds));
        EXPECT_EQ(row.certainty, testing::modelCertainty(counts, environment)) << label;
    }
}

TEST(MacHistory, EverySeasonOfTheRealSeriesIsWhatAPlainSortGives) {
    for (const char* file : {"sunnyside-beach-18W.csv", "marie-curtis-east-31W.csv"}) {
        for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
            expectEveryRowIsWhatAPlainSortGives(imported(file, environment).samples, environment,
                                                file);
        }
    }
}

// A data set large enough to be shared out among workers, its seasons in no order: each
// worker's stretch holds most seasons, the earliest season only the last stretch, the
// latest only the first, so every season's counts must be put together from the stretches.
TEST(MacHistory, ALargeDataSetInNoOrderIsWhatAPlainSortGives) {
    std::vector<MacSample> samples;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every platform.
        // The shift drops the low bits, which repeat after short periods in a generator of this
        // kind.
        state = state * 1664525U + 1013904223U;
        return state >> 8;
    };
    // The sole sample of season 2024: the generated years end in 2022, whose last months reach
    // season 2023 at most. It has to stay first in the vector, and the one of 2006 last, to keep
    // these seasons in the outer stretches.
    samples.push_back(testing::sampleOn(2024, 3, 1, 7.0));
    for (int i = 0; i < 150'000; ++i) {
        const int year = 2008 + static_cast<int>(next() % 15);
        const int month = 1 + static_cast<int>(next() % 12);
        // Whole counts with many ties, and a tail above the bounds.
        const double count = std::floor(std::exp(static_cast<double>(next() % 9000) / 1000.0));
        samples.push_back(testing::sampleOn(year, month, 1 + static_cast<int>(next() % 28), count));
    }
    samples.push_back(testing::sampleOn(2006, 2, 1, 3.0));
    for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
        // The result must not depend on how many workers share the samples, so the same rows are
        // expected for each number.
        for (const unsigned threads : {1U, 3U, 16U}) {
            expectEveryRowIsWhatAPlainSortGives(samples, environment,
                                                "generated, " + std::to_string(threads), threads);
        }
    }
}

// Variants of the real series: cut short, moved in time, counts scaled to give each grade.
std::vector<std::vector<MacSample>> variantsOf(const std::vector<MacSample>& samples) {
    std::vector<std::vector<MacSample>> variants;
    for (const int lastYear : {2012, 2016, 2020, 2023}) {
        std::vector<MacSample> cut;
        for (const MacSample& sample : samples) {
            // The cut follows the calendar year, not the season. Samples from the end of 2012 stay
            // in and belong to season 2013, so the latest window may end in a season that has
            // barely begun.
            if (sample.year <= lastYear) {
                cut.push_back(sample);
            }
        }
        variants.push_back(cut);
    }
    std::vector<MacSample> shifted = samples;
    for (MacSample& sample : shifted) {
        // Month and day stay as they are, so each sample moves by exactly seven seasons and the
        // windows keep their contents.
        sample.year += 7;
    }
    variants.push_back(shifted);
    for (const double scale : {0.02, 0.1, 0.3, 0.6, 3.0}) {
        std::vector<MacSample> scaled = samples;
        for (MacSample& sample : scaled) {
            // Rounding down keeps the counts whole. At a scale of 0.02 a count of 49 becomes 0.
            sample.count = std::floor(sample.count * scale);
        }
        variants.push_back(scaled);
    }
    return variants;
}

TEST(MacHistory, TheLatestRowIsTheCurrentMacForEveryVariant) {
    std::set<MacGrade> gradesSeen;
    for (const char* file : {"sunnyside-beach-18W.csv", "marie-curtis-east-31W.csv"}) {
        for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
            const MacAssessment source = imported(file, environment);
            for (const std::vector<MacSample>& samples : variantsOf(source.samples)) {
                MacAssessment mac{environment};
                // Only the samples of the import are used. The assessment is new for each variant,
                // so no grade or row carries over from the one before.
                mac.samples = samples;
                for (const MacSample& sample : samples) {
                    mac.latestSeason =
                        std::max(mac.latestSeason, seasonOf(sample.year, sample.month));
                }
                buildAnnualTable(mac);
                RecordingMessages messages;
                const bool graded = calculateMac(mac, messages);
                const std::vector<SeasonGrade> history = macHistory(samples, environment);
                ASSERT_FALSE(history.empty());
                const SeasonGrade& latest = history.back();
                EXPECT_EQ(latest.season, mac.latestSeason);
                EXPECT_EQ(latest.samples, mac.annualRows[kTotalRowIndex].sampleSize);
                for (std::size_t i = 0; i < kMacSeasons; ++i) {
                    EXPECT_EQ(latest.seasonSamples[i], mac.annualRows[i].sampleSize);
                }
                ASSERT_EQ(latest.percentile.has_value(), graded);
                if (graded) {
                    // Exact equality is meant here: both ways have to arrive at the same double,
                    // not merely at a close one.
                    EXPECT_EQ(latest.percentile->value(), mac.hazenPercentile);
                    EXPECT_EQ(latest.grade, mac.grade);
                    EXPECT_EQ(latest.dataSetKind, mac.dataSetKind);
                    EXPECT_EQ(latest.certainty, mac.certainty);
                    gradesSeen.insert(mac.grade);
                }
            }
        }
    }
    // Guards the test itself: if new data or scales no longer reached one of the grades, the
    // comparisons above would pass without having tried it.
    EXPECT_EQ(gradesSeen, (std::set<MacGrade>{MacGrade::A, MacGrade::B, MacGrade::C, MacGrade::D}))
        << "the variants span every grade";
}

TEST(MacHistory, FewerThanFiveSeasonsGiveTheLatestAloneAndNoSamplesNone) {
    std::vector<MacSample> samples;
    testing::addSamples(samples, 2022, 30, 10.0);
    testing::addSamples(samples, 2024, 30, 300.0);
    const std::vector<SeasonGrade> history = macHistory(samples, Environment::Freshwater);
    // 2022 to 2024 span three seasons, so no season has a full window and the latest stands alone.
    // Its counts run from 2024 backwards, with zeros for 2023 and for the two seasons before the
    // data.
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history[0].season, 2024);
    EXPECT_EQ(history[0].seasonSamples, (std::array<int, kMacSeasons>{30, 0, 30, 0, 0}));
    EXPECT_EQ(history[0].dataSetKind, DataSetKind::Interim);
    EXPECT_TRUE(macHistory({}, Environment::Marine).empty());
}

TEST(MacHistory, WordsStateTheLastChangeAndNothingMore) {
    // Builds a history from one letter per season, '-' for no grade. Just season and grade are
    // set, so the words can depend on nothing else that differs between rows.
    const auto rows = [](int first, const std::string& grades) {
        std::vector<SeasonGrade> history;
        for (std::size_t i = 0; i < grades.size(); ++i) {
            SeasonGrade row;
            row.season = first + static_cast<int>(i);
            // Relies on MacGrade starting with A at 0 and running on in the order of the letters.
            row.grade = grades[i] == '-' ? MacGrade::None : static_cast<MacGrade>(grades[i] - 'A');
            history.push_back(row);
        }
        return history;
    };
    struct Case {
        int first;
        std::string grades;
        std::string words;
    };
    // Only the last two runs of equal grades are told, so the A of "ABD" is left out. A final run
    // of one season reads "in 2022" and a longer one "since 2022"; an earlier run of several
    // seasons gets "from" and "to". A season without a grade counts as a run of its own.
    for (const Case& c :
         {Case{2021, "BCC", "B in 2021, C since 2022"},
          Case{2019, "BBBCC", "B from 2019 to 2021, C since 2022"},
          Case{2011, "AAAA", "A in every season since 2011"},
          Case{2020, "ABD", "B in 2021, D in 2022"},
          Case{2020, "-BB", "no grade in 2020, B since 2021"}, Case{2024, "C", "C in 2024"}}) {
        EXPECT_EQ(historyWords(rows(c.first, c.grades)), c.words) << c.grades;
    }
    EXPECT_EQ(historyWords({}), "");
}

}  // namespace
}  // namespace kelpwise
