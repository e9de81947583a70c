#pragma once

#include <string_view>

#include "common/environment.h"

namespace kelpwise {

// What the cells of a long export say of a row's result: its parameter, its unit, its
// qualifier. Compared as their letters, digits and a few marks, in lower case, so that
// "Escherichia coli", "E. coli" and "E.COLI" are one.

// Whether `parameter` names the environment's indicator: E. coli (freshwater), Enterococci
// (marine), in any of their usual spellings.
[[nodiscard]] bool namesIndicator(std::string_view parameter, Environment environment);

// How the environment's indicator is named in messages.
[[nodiscard]] std::string_view indicatorName(Environment environment);

// Whether `unit` is a count per 100 mL (MPN/100 mL, CFU/100 mL, #/100mL, ...). A blank unit
// says nothing against it.
[[nodiscard]] bool isPer100MlCount(std::string_view unit);

// Whether `qualifier` marks a result below the laboratory's limit: "<", "U", "ND", "Not
// Detected", "Present Below Quantification Limit", ...
[[nodiscard]] bool marksBelowLimit(std::string_view qualifier);

// Whether a result cell holds no result: blank, "NA", "N/A" (a visit without a sample).
[[nodiscard]] bool isNoResult(std::string_view result);

}  // namespace kelpwise
