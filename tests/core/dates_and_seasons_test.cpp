/*
 * Checks which dates count as valid and which season a month falls in. Three sets of date cases
 * feed one parameterised test, which builds a sample from each and compares its validity with the
 * expected answer; the season test calls its function directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "sample_builders.h"
#include "table/mac_sample.h"

namespace kelpwise {
namespace {

struct DateCase {
    int year;
    int month;
    int day;
    bool valid;
};

void PrintTo(const DateCase& c, std::ostream* out) {
    *out << c.year << "-" << c.month << "-" << c.day << (c.valid ? " valid" : " invalid");
}

class DateValidity : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateValidity, FollowsTheGregorianCalendar) {
    const DateCase& c = GetParam();
    EXPECT_EQ(testing::sampleOn(c.year, c.month, c.day).isValidDate(), c.valid)
        << c.year << "-" << c.month << "-" << c.day;
}

// 1900 and 2100 divide by 100 but not by 400, so they have no 29 February, while 1600 and 2000 do.
// Negative years follow the same rule: -4 is leap, -100 is not.
INSTANTIATE_TEST_SUITE_P(
    LeapYears, DateValidity,
    ::testing::Values(DateCase{2000, 2, 29, true}, DateCase{2004, 2, 29, true},
                      DateCase{1900, 2, 29, false}, DateCase{2100, 2, 29, false},
                      DateCase{2003, 2, 29, false}, DateCase{2003, 2, 28, true},
                      DateCase{1600, 2, 29, true}, DateCase{-4, 2, 29, true},
                      DateCase{-100, 2, 29, false}, DateCase{INT_MAX, 2, 28, true},
                      DateCase{INT_MIN, 2, 29, true}));  // INT_MIN is a multiple of 400

INSTANTIATE_TEST_SUITE_P(
    MonthLengths, DateValidity,
    ::testing::Values(DateCase{2003, 4, 31, false}, DateCase{2003, 6, 31, false},
                      DateCase{2003, 9, 31, false}, DateCase{2003, 11, 31, false},
                      DateCase{2003, 12, 31, true}, DateCase{2003, 1, 31, true},
                      DateCase{2003, 4, 30, true}));

// 257 cut to eight bits would be 1 and pass as a month or day, so the check must see the whole
// int.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, DateValidity,
    ::testing::Values(DateCase{2003, 0, 1, false}, DateCase{2003, 13, 1, false},
                      DateCase{2003, 1, 0, false}, DateCase{2003, 1, -1, false},
                      DateCase{2003, -1, 1, false}, DateCase{2003, 1, 256 + 1, false},
                      DateCase{2003, 256 + 1, 1, false}, DateCase{2003, INT_MIN, INT_MAX, false}));

// The cases sit on both edges of season 2003: it opens with 2002-11 and still holds 2003-10, while
// 2003-11 is already 2004.
TEST(SeasonOf, NovemberAndDecemberBelongToTheNextYearsSeason) {
    EXPECT_EQ(seasonOf(2002, 11), 2003);
    EXPECT_EQ(seasonOf(2002, 12), 2003);
    EXPECT_EQ(seasonOf(2003, 10), 2003);
    EXPECT_EQ(seasonOf(2003, 1), 2003);
    EXPECT_EQ(seasonOf(2003, 11), 2004);
}

}  // namespace
}  // namespace kelpwise
