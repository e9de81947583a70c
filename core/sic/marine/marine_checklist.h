#pragma once

#include <string>

#include "common/answers.h"
#include "common/environment_table.h"
#include "common/placeholders.h"
#include "sic/impact_state.h"
#include "sic/impact_tables.h"

namespace kelpwise {

// 0 Open coastal beach, 1 Estuarine, 2 Enclosed bay, 3 Other, -1 none chosen.
using MarineSiteType = int;
inline constexpr MarineSiteType kMarineSiteNone = -1;
inline constexpr MarineSiteType kMarineSiteOpenCoastalBeach = 0;

// The marine Catchment Assessment Checklist of one site. Hazard question k (1 to 17) is row k
// of the impact table.
class MarineChecklist : public ImpactState<kMarineImpactRows> {
public:
    MarineChecklist();

    std::string sicInputFileName{kMarineTable.sicInputFileName};
    std::string sicOutputFileName{kMarineTable.sicOutputFileName};

    // Site ID
    std::string siteLocation = kNoSiteLocation;
    std::string personName;
    std::string localAuthority;
    MarineSiteType siteType = kMarineSiteNone;
    int northing = 6000000;  // map grid, metres
    int easting = 2500000;

    // Part A and Part B land use
    int forestBush = 0;
    int pasture = 0;
    int urban = 0;
    int swampMangrove = 0;
    int riverStreamIrrigation = 0;
    int sandDunes = 0;
    int hilly = 0;
    int flat = 0;
    int sheep = 0;
    int dairyBeef = 0;
    int horses = 0;
    int pigs = 0;
    int residential = 0;
    int commercial = 0;
    int hotel = 0;
    int urbanHarbour = 0;
    int airport = 0;
    int roadRail = 0;
    int military = 0;
    int landfills = 0;
    int deer = 0;
    int poultry = 0;
    int feral = 0;
    std::string industry;
    std::string humanWasteDisposal;
    std::string otherPollutingActivities;
    std::string animalWasteDisposal;

    // Part C water uses
    int marina = 0;
    int fishBoatBerths = 0;
    int permanentMoorings = 0;
    int marineHarbour = 0;
    int temporaryMoorings = 0;
    int ferryBerth = 0;
    int bathingArea = 0;  // square metres
    int meanWidth = 0;    // metres
    int bathingLength = 0;
    YesNoAnswer hasBeach = kNo;
    float beachAverageArea = 0.0F;  // square metres
    int beachLength = 0;
    int lowTideWidth = 0;
    int highTideWidth = 0;
    YesNoAnswer lagoonsUsedForBathing = kNotAnswered;
    YesNoAnswer sandbarsPresent = kNotAnswered;
    YesNoAnswer seasonalLoading = kNotAnswered;
    CompassDirection windDirection = 0;
    CompassDirection currentDirection = 0;
    double surfWaveHeight = 0.0;  // metres
    int annualRainfall = 0;       // millimetres
    std::string shorelineConfiguration;
    std::string seasonalRainfallPattern;

    // Part D and further considerations
    YesNoAnswer riverDischarge = kNo;
    YesNoAnswer rainfallTriggers = kNotAnswered;
    YesNoAnswer guidelineExceeded = kNotAnswered;
    YesNoAnswer additionalRisk = kNotAnswered;

    // Questions 10 to 15 ask about a river discharging into the area.
    static constexpr int kFirstRiverQuestion = 10;
    static constexpr int kLastRiverQuestion = 15;

    // Before a SIC report is read: the import defaults (an open coastal beach with a river
    // discharge), every mark cleared; file names, additionalRisk and the snapshot stay.
    void resetForImport();

    // No clears questions 10 to 15; Yes only makes them available again.
    void setRiverDischarge(YesNoAnswer answer);
    bool operator==(const MarineChecklist&) const = default;

    // Whether question k can be answered now (its "Is it present?" box is enabled).
    [[nodiscard]] bool questionAvailable(int question) const;
};

}  // namespace kelpwise
