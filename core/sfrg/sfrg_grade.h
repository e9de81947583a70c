#pragma once

#include <array>
#include <string>

namespace kelpwise {

// An SFRG grade index: the even indices 0 to 8 are the grades from Very Good to Very Poor,
// each odd index below 8 a follow-up between its neighbours (+1 is the poorer one), and 9 to
// 11 say which input is missing.
using SfrgGrade = int;
inline constexpr SfrgGrade kSfrgBothGradesRequired = 11;

inline constexpr int kSfrgMatrixColumns = 5;  // MAC grade A..D, none
inline constexpr int kSfrgMatrixRows = 6;     // SIC category Very Low..Very High, none

// Grade index by SIC category (row) and MAC grade (column), row after row.
inline constexpr std::array<int, kSfrgMatrixRows * kSfrgMatrixColumns> kSfrgMatrix{
    0,  0,  3,  5,  9,  // Very Low
    0,  2,  4,  5,  9,  // Low
    1,  2,  4,  6,  9,  // Moderate
    5,  5,  6,  8,  9,  // High
    7,  7,  7,  8,  9,  // Very High
    10, 10, 10, 10, 11  // no SIC
};

[[nodiscard]] std::string describeSfrgGrade(SfrgGrade index);
[[nodiscard]] constexpr bool isFollowup(SfrgGrade index) {
    return index >= 1 && index < 8 && index % 2 == 1;
}

}  // namespace kelpwise
