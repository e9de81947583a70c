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
        .countErrorText = "Invalid Escherichia Coli value entered on dataline ",
        .reportTableHeading =
            " ,sample season,sample size, exceed 260 to 550, exceed >550, %days <550",
    };
    static constexpr MacEnvironment kMarine{
        .lowerThreshold = 140.0,
        .upperThreshold = 280.0,
        .gradeABound = 40.0,
        .gradeBBound = 200.0,
        .gradeCBound = 500.0,
        .defaultReportFileName = "MarineMAC.csv",
        .countErrorText = "Invalid Enterococci value entered on dataline ",
        .reportTableHeading =
            " ,sample season,sample size, exceed 140 to 280, exceed >280, %days <280",
    };
    return environment == Environment::Freshwater ? kFreshwater : kMarine;
}

}  // namespace kelpwise
