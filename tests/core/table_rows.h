#pragma once

#include <string>

namespace kelpwise::testing {

// Rows of `days` samples of `site` in February 2010 for a table of site, date and count, the
// count of day d being d * `scale`.
inline std::string tableRows(const std::string& site, int days, int scale = 1) {
    std::string rows;
    for (int day = 1; day <= days; ++day) {
        rows += site + ",2010-02-" + (day < 10 ? "0" : "") + std::to_string(day) + "," +
                std::to_string(day * scale) + "\n";
    }
    return rows;
}

}  // namespace kelpwise::testing
