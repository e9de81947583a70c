/*
 * Checks how readTableDate turns the text of one cell into a date or a fault, its second argument
 * telling whether the month comes before the day. A table of cases pins the accepted forms and the
 * kind of fault for refused texts. Two tests cover what the result says about the other order of
 * day and month, and the last one alters usual dates at random to hold the shortcut against the
 * full rules. The tests share no state and can run in any order.
 */
#include "table/sample_table_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

namespace kelpwise {
namespace {

// A refused text leaves the expected date at zeros. Those are not compared, so such a case says
// nothing about the year, month and day that come with a fault.
struct DateCase {
    const char* name;
    const char* text;
    bool monthFirst;
    DateFault fault;
    int year = 0;
    int month = 0;
    int day = 0;
};

class TableDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(TableDates, ReadOrRefused) {
    const DateCase& c = GetParam();
    const TableDate date = readTableDate(c.text, c.monthFirst);
    EXPECT_EQ(date.fault, c.fault);
    if (c.fault == DateFault::None) {
        EXPECT_EQ(date.year, c.year);
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.day, c.day);
    }
}

// In the cases below, Form stands for a text that fits no accepted layout, Calendar for one that
// fits but names no real day, and Year for a real day outside 1900 to 2100.
constexpr auto kRead = DateFault::None;
constexpr auto kForm = DateFault::Form;
constexpr auto kCalendar = DateFault::Calendar;
constexpr auto kYear = DateFault::Year;

// The month-first argument matters only where the year comes last: "2024-01-15" reads the same
// with either, while "01/15/2024" read day first has month 15 and is a Calendar fault. A time is
// checked although only the date is compared, so 24:00, a one-digit minute or 13:05 PM makes the
// whole text a Form fault. 2000 divides by 400 and has a leap day; 1900 divides by 100 but not by
// 400 and has none. A year of two digits is refused, not given a century.
INSTANTIATE_TEST_SUITE_P(
    Forms, TableDates,
    ::testing::Values(
        DateCase{"Iso", "2024-01-15", false, kRead, 2024, 1, 15},
        DateCase{"IsoShortParts", "2024-1-5", false, kRead, 2024, 1, 5},
        DateCase{"IsoWithT", "2024-01-15T10:15", false, kRead, 2024, 1, 15},
        DateCase{"IsoWithSpaceAndSeconds", "2024-01-15 10:15:00", false, kRead, 2024, 1, 15},
        DateCase{"IsoWithFraction", "2024-01-15T10:15:00.250", false, kRead, 2024, 1, 15},
        DateCase{"IsoWithZ", "2024-01-15T10:15:00Z", false, kRead, 2024, 1, 15},
        DateCase{"IsoWithOffset", "2024-01-15T10:15+10:00", false, kRead, 2024, 1, 15},
        DateCase{"IsoWithBasicOffset", "2024-01-15T10:15:00-0500", false, kRead, 2024, 1, 15},
        DateCase{"IsoMonthFirstAskedIsStillIso", "2024-01-15", true, kRead, 2024, 1, 15},
        DateCase{"YearFirstSlashes", "2024/01/15", false, kRead, 2024, 1, 15},
        DateCase{"DaySlash", "15/01/2024", false, kRead, 2024, 1, 15},
        DateCase{"DayDots", "15.1.2024", false, kRead, 2024, 1, 15},
        DateCase{"DayHyphens", "5-1-2024", false, kRead, 2024, 1, 5},
        DateCase{"DayWithTime", "15/01/2024 10:15", false, kRead, 2024, 1, 15},
        DateCase{"DayWithPm", "15/01/2024 1:05 PM", false, kRead, 2024, 1, 15},
        DateCase{"DayFirstByDefault", "03/04/2024", false, kRead, 2024, 4, 3},
        DateCase{"MonthFirstWhenAsked", "01/15/2024", true, kRead, 2024, 1, 15},
        DateCase{"MonthFirstReadsBoth", "03/04/2024", true, kRead, 2024, 3, 4},
        DateCase{"Blanks", " 2024-01-15 ", false, kRead, 2024, 1, 15},
        DateCase{"MonthFirstNotAsked", "01/15/2024", false, kCalendar},
        DateCase{"DayFirstWhenMonthFirstAsked", "15/01/2024", true, kCalendar},
        DateCase{"February31", "31/02/2024", false, kCalendar},
        DateCase{"NoLeapDay2023", "2023-02-29", false, kCalendar},
        DateCase{"NoLeapDay1900", "1900-02-29", false, kCalendar},
        DateCase{"LeapDay2000", "29.2.2000", false, kRead, 2000, 2, 29},
        DateCase{"MonthZero", "2024-00-10", false, kCalendar},
        DateCase{"DayZero", "0/1/2024", false, kCalendar},
        DateCase{"YearTooEarly", "1899-12-31", false, kYear},
        DateCase{"YearTooLate", "01/01/2101", false, kYear},
        DateCase{"EarliestYear", "1900-01-01", false, kRead, 1900, 1, 1},
        DateCase{"LatestYear", "31/12/2100", false, kRead, 2100, 12, 31},
        DateCase{"Empty", "", false, kForm}, DateCase{"Words", "yesterday", false, kForm},
        DateCase{"TwoDigitYear", "15/01/24", false, kForm},
        DateCase{"MixedSeparators", "15/01-2024", false, kForm},
        DateCase{"ThreeDigitDay", "015/01/2024", false, kForm},
        DateCase{"FiveDigitYear", "20240-01-15", false, kForm},
        DateCase{"TrailingText", "2024-01-15x", false, kForm},
        DateCase{"TAfterDayFirst", "15/01/2024T10:15", false, kForm},
        DateCase{"HourOutOfRange", "2024-01-15 24:00", false, kForm},
        DateCase{"MinuteOfOneDigit", "2024-01-15 10:5", false, kForm},
        DateCase{"TimeWithoutMinutes", "2024-01-15T10", false, kForm},
        DateCase{"PmHourAbove12", "15/01/2024 13:05 PM", false, kForm},
        DateCase{"SpreadsheetSerial", "45306", false, kForm}),
    [](const auto& test) { return std::string{test.param.name}; });

// GoogleTest registers the cases above under Forms/TableDates, so a plain TEST can use the name
// TableDates without clashing with their fixture.
TEST(TableDates, TellWhetherTheDayAndMonthCouldBeTheOtherWayRound) {
    struct Case {
        std::string_view text;
        bool monthFirst;
        // A set of bits. kDayMonthForm tells that the year came last, and kEitherOrder joins it
        // when the two numbers would also read the other way round. 03/04 sets both, 13/04 only
        // the first, as there is no month 13, and a year-first date neither.
        std::uint8_t order;
    };
    for (const Case& test :
         {Case{"03/04/2024", false, kDayMonthForm | kEitherOrder},
          Case{"13/04/2024", false, kDayMonthForm}, Case{"01/15/2024", true, kDayMonthForm},
          Case{"2024-03-04", false, 0}}) {
        EXPECT_EQ(readTableDate(test.text, test.monthFirst).order, test.order) << test.text;
    }
}

TEST(TableDates, SayWhenTheOtherOrderWouldRead) {
    // Day first, 15 would be the month and the date is refused; month first it is 15 January, so
    // the flag is set.
    EXPECT_TRUE(readTableDate("01/15/2024", false).otherOrderReads);
    EXPECT_TRUE(readTableDate("15/01/2024", true).otherOrderReads);
    EXPECT_FALSE(readTableDate("31/02/2024", false).otherOrderReads);  // 2/31 is none either
    EXPECT_FALSE(readTableDate("2023-02-29", false).otherOrderReads);  // year first: no order
    // Month first this would be day 2 of month 29, so the other order reads no better.
    EXPECT_FALSE(readTableDate("29/02/2023", false).otherOrderReads);
}

// Dates of the usual forms are read by a shortcut; with a blank in front, by the rules. Texts
// of those forms with a character or two changed read the same either way.
TEST(TableDates, TheUsualFormsReadAsByTheRules) {
    // The last form names a day that April does not have, so the comparison also starts from a
    // text that is refused before any change.
    const std::string forms[] = {"2024-01-15", "2024/01/15T10:15", "2024.02.29 23:59:60",
                                 "15/01/2024", "01-12-2100",       "31.04.1900"};
    // With the bytes just outside the digits (/ and :, ? and @) and one of the high half.
    const std::string changes = "0123456789-/.:T Zx+?@\xB9";
    // The seed is fixed and the standard defines the sequence of std::mt19937, so a text that
    // fails comes back on the next run.
    std::mt19937 random{15};
    for (int round = 0; round < 20000; ++round) {
        std::string text = forms[random() % std::size(forms)];
        // Each round makes none, one or two changes, so about a third of the texts keep their
        // usual form. The check for an empty text keeps the remainder below from dividing by zero.
        for (int change = static_cast<int>(random() % 3); change > 0 && !text.empty(); --change) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
                case 0:
                    text.erase(at, 1);
                    break;
                case 1:
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at),
                                changes[random() % changes.size()]);
                    break;
                // Both 2 and 3 land here, so a character is replaced about twice as often as one
                // is erased or inserted.
                default:
                    text[at] = changes[random() % changes.size()];
            }
        }
        for (const bool monthFirst : {false, true}) {
            const TableDate shortcut = readTableDate(text, monthFirst);
            // The added blank keeps the text off the shortcut without changing its meaning, since
            // blanks around a date are allowed. Any difference between the two results therefore
            // comes from the way of reading.
            const TableDate rules = readTableDate(" " + text, monthFirst);
            ASSERT_EQ(shortcut.fault, rules.fault) << text;
            ASSERT_EQ(shortcut.order, rules.order) << text;
            ASSERT_EQ(shortcut.otherOrderReads, rules.otherOrderReads) << text;
            // For a refused text the two ways need to agree only on the fault and the order flags,
            // not on the numbers left in the date.
            if (shortcut.fault == DateFault::None) {
                ASSERT_EQ(std::tie(shortcut.year, shortcut.month, shortcut.day),
                          std::tie(rules.year, rules.month, rules.day))
                    << text;
            }
        }
    }
}

}  // namespace
}  // namespace kelpwise
