#pragma once

#include <span>

namespace kelpwise {

// The Hazen 95th percentile: with r = 0.95 n + 0.5 = k + f, P = (1 - f) x(k) + f x(k+1) over
// the ascending counts x(1..n). The rank is taken in integers (r = (19 n + 10) / 20) so that no
// rounding of 0.95 n moves it. The counts of all parts count together and are left as they
// are; no count gives 0.
[[nodiscard]] double hazen95thPercentile(std::span<const std::span<const double>> parts);
[[nodiscard]] double hazen95thPercentile(std::span<const double> counts);

}  // namespace kelpwise
