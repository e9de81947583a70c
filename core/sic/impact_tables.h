#pragma once

#include <array>
#include <cstddef>

#include "sic/impact_entry.h"

namespace kelpwise {

inline constexpr std::size_t kFreshwaterImpactRows = 20;
inline constexpr std::size_t kMarineImpactRows = 19;

// Row 0 stands for no impact, the last row for no SIC yet; row k in between is hazard
// question k of the checklist.
extern const std::array<ImpactDefinition, kFreshwaterImpactRows> kFreshwaterImpactTable;
extern const std::array<ImpactDefinition, kMarineImpactRows> kMarineImpactTable;

}  // namespace kelpwise
