#pragma once

#include <bit>
#include <cstdint>

namespace kelpwise {

// A count as an unsigned integer that orders as the counts' values do (-0 as 0), so counts can
// be bucketed by their leading bits and sorted by their bytes.
[[nodiscard]] inline std::uint64_t countOrderKey(double count) {
    const auto bits = std::bit_cast<std::uint64_t>(count == 0.0 ? 0.0 : count);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

[[nodiscard]] inline double countOfOrderKey(std::uint64_t key) {
    return std::bit_cast<double>((key >> 63) != 0 ? key & ~(std::uint64_t{1} << 63) : ~key);
}

}  // namespace kelpwise
