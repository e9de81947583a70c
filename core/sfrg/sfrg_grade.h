#pragma once

#include <array>
#include <string>

namespace kelpwise {

// An SFRG grade: the five grades from Very Good to Very Poor, a follow-up between each two
// neighbours, and which input is missing when there is no grade. The values are in order,
// each follow-up between its two grades, so that one step on from a follow-up is the poorer
// of them.
enum class SfrgGrade : int {
    VeryGood = 0,
    FollowupVeryGoodGood = 1,
    Good = 2,
    FollowupGoodFair = 3,
    Fair = 4,
    FollowupFairPoor = 5,
    Poor = 6,
    FollowupPoorVeryPoor = 7,
    VeryPoor = 8,
    MacRequired = 9,
    SicRequired = 10,
    BothRequired = 11
};

inline constexpr int kSfrgMatrixColumns = 5;  // MAC grade A..D, none
inline constexpr int kSfrgMatrixRows = 6;     // SIC category Very Low..Very High, none

using SfrgMatrix = std::array<std::array<SfrgGrade, kSfrgMatrixColumns>, kSfrgMatrixRows>;

// Grade by SIC category (row) and MAC grade (column).
inline constexpr SfrgMatrix kSfrgMatrix = [] {
    using enum SfrgGrade;
    return SfrgMatrix{{
        {VeryGood, VeryGood, FollowupGoodFair, FollowupFairPoor, MacRequired},  // Very Low
        {VeryGood, Good, Fair, FollowupFairPoor, MacRequired},                  // Low
        {FollowupVeryGoodGood, Good, Fair, Poor, MacRequired},                  // Moderate
        {FollowupFairPoor, FollowupFairPoor, Poor, VeryPoor, MacRequired},      // High
        {FollowupPoorVeryPoor, FollowupPoorVeryPoor, FollowupPoorVeryPoor, VeryPoor,
         MacRequired},                                                      // Very High
        {SicRequired, SicRequired, SicRequired, SicRequired, BothRequired}  // no SIC
    }};
}();

// The grade's text; a value outside the grades is "No Grade Determined".
[[nodiscard]] std::string describeSfrgGrade(SfrgGrade grade);

// Whether the grade lies between two grades, to be reassessed or settled.
[[nodiscard]] constexpr bool isFollowup(SfrgGrade grade) {
    switch (grade) {
        case SfrgGrade::FollowupVeryGoodGood:
        case SfrgGrade::FollowupGoodFair:
        case SfrgGrade::FollowupFairPoor:
        case SfrgGrade::FollowupPoorVeryPoor:
            return true;
        default:
            return false;
    }
}

// The two grades a follow-up lies between, better first ("Fair and Poor"); empty for a grade
// that is no follow-up.
[[nodiscard]] std::string followupBetweenText(SfrgGrade grade);

// One step on in the order of the values: for a follow-up, the poorer of its two grades.
[[nodiscard]] constexpr SfrgGrade oneStepPoorer(SfrgGrade grade) {
    return static_cast<SfrgGrade>(static_cast<int>(grade) + 1);
}

}  // namespace kelpwise
