/*
 * Keeps one constant set for freshwater and one for marine sites and hands out a reference to the
 * one asked for; both are built at compile time and last until the program ends, so callers may
 * hold on to the reference.
 */
#include "mac/mac_environment.h"

#include "common/environment_table.h"

namespace kelpwise {

const MacEnvironment& macEnvironment(Environment environment) {
    // The heading spells its limits out as text, so a change to the table's thresholds does not
    // reach it.
    static constexpr MacEnvironment kFreshwater{
        .lowerThreshold = kFreshwaterTable.lowerThreshold,
        .upperThreshold = kFreshwaterTable.upperThreshold,
        .gradeABound = 130,
        .gradeBBound = 260,
        .gradeCBound = 550,
        .countErrorText = "Invalid Escherichia Coli value entered on dataline ",
        .reportTableHeading =
            " ,sample season,sample size, exceed 260 to 550, exceed >550, %days <550",
    };
    static constexpr MacEnvironment kMarine{
        .lowerThreshold = kMarineTable.lowerThreshold,
        .upperThreshold = kMarineTable.upperThreshold,
        .gradeABound = 40,
        .gradeBBound = 200,
        .gradeCBound = 500,
        .countErrorText = "Invalid Enterococci value entered on dataline ",
        .reportTableHeading =
            " ,sample season,sample size, exceed 140 to 280, exceed >280, %days <280",
    };
    // Any value other than Freshwater gets the marine set.
    return environment == Environment::Freshwater ? kFreshwater : kMarine;
}

}  // namespace kelpwise
