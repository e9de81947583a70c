/*
 * Holds one constant set of thresholds, grade bounds and default report name for freshwater and
 * one for marine, and hands out a reference to the chosen one.
 */
#include "mac/mac_environment.h"

namespace kelpwise {

const MacEnvironment& macEnvironment(Environment environment) {
    static constexpr MacEnvironment kFreshwater{
        .lowerThreshold = 260.0,
        .upperThreshold = 550.0,
        .gradeABound = 130.0,
        .gradeBBound = 260.0,
        .gradeCBound = 550.0,
        .defaultReportFileName = "FreshwaterMAC.csv",
    };
    static constexpr MacEnvironment kMarine{
        .lowerThreshold = 140.0,
        .upperThreshold = 280.0,
        .gradeABound = 40.0,
        .gradeBBound = 200.0,
        .gradeCBound = 500.0,
        .defaultReportFileName = "MarineMAC.csv",
    };
    // Any value other than Freshwater gets the marine set.
    return environment == Environment::Freshwater ? kFreshwater : kMarine;
}

}  // namespace kelpwise
