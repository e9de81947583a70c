#include "mac/hazen.h"

#include <algorithm>
#include <cstddef>

namespace kelpwise {

double hazen95thPercentile(std::span<double> counts) {
    const std::size_t n = counts.size();
    if (n == 0) {
        return 0.0;
    }
    const std::size_t scaledRank = 19 * n + 10;  // 20 r
    const std::size_t k = std::min(scaledRank / 20, n);
    const double f = static_cast<double>(scaledRank % 20) / 20.0;

    // Two order statistics are all it needs: select x(k), then x(k+1) is the least count
    // above it. That is linear, where sorting the window would not be.
    const auto kth = counts.begin() + static_cast<std::ptrdiff_t>(k - 1);
    std::nth_element(counts.begin(), kth, counts.end());
    const double xk = *kth;
    if (f == 0.0 || k == n) {
        return xk;
    }
    const double xk1 = *std::min_element(kth + 1, counts.end());
    return (1.0 - f) * xk + f * xk1;
}

}  // namespace kelpwise
