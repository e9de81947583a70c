#pragma once

#include <string>

namespace kelpwise {

// One line of a MAC data file.
struct MacSample {
    bool lessThan = false;
    bool greaterThan = false;
    char method = 'A';
    char depth = 'S';
    double count = 0.0;  // the value used in every calculation, doubled for depth D
    std::string countText;
    int day = 0;
    int month = 0;
    int year = 0;

    [[nodiscard]] bool isValidDate() const;
};

// A sampling season runs from 1 November to 31 October and is named by the year it ends in.
[[nodiscard]] constexpr int seasonOf(int year, int month) {
    return (month == 11 || month == 12) ? year + 1 : year;
}

}  // namespace kelpwise
