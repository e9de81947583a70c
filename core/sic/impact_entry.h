#pragma once

#include <string>
#include <string_view>

namespace kelpwise {

enum class SicCategory : int {
    VeryLow = 0,
    Low = 1,
    Moderate = 2,
    High = 3,
    VeryHigh = 4,
    NoGrade = 5
};

// One row of an impact table. The texts and category are fixed when the record is made; only
// the two marks change.
struct ImpactEntry {
    bool present = false;
    bool causesEffect = false;  // only such a row can become the primary impact
    std::string categoryText;
    std::string label;  // "k: description": list entry, primary-impact text and report line
    std::string code;   // the row number; row 0 holds its whole label
    SicCategory category = SicCategory::NoGrade;
    bool operator==(const ImpactEntry&) const = default;
};

// The fixed part of a row, as the tables hold it.
struct ImpactDefinition {
    std::string_view label;
    std::string_view categoryText;
    std::string_view code;
    SicCategory category;
};

}  // namespace kelpwise
