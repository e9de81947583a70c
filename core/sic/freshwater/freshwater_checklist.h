#pragma once

#include <string>

#include "common/answers.h"
#include "common/environment_table.h"
#include "common/placeholders.h"
#include "sic/impact_state.h"
#include "sic/impact_tables.h"

namespace kelpwise {

inline constexpr int kFreshwaterSiteLake = 0;
inline constexpr int kFreshwaterSiteRiverStream = 1;

// The freshwater Catchment Assessment Checklist of one site. Hazard question k (1 to 18) is
// row k of the impact table.
class FreshwaterChecklist : public ImpactState<kFreshwaterImpactRows> {
public:
    FreshwaterChecklist();

    std::string sicInputFileName{kFreshwaterTable.sicInputFileName};
    std::string sicOutputFileName{kFreshwaterTable.sicOutputFileName};

    // Site ID
    std::string personName;
    std::string siteLocation = kNoSiteLocation;
    std::string localAuthority;
    int siteType = kFreshwaterSiteRiverStream;
    int northing = 6000000;  // map grid, metres
    int easting = 2500000;

    // Land use flags (0 or 1) and texts
    int wetlands = 0;
    int beef = 0;
    int commercial = 0;
    int dairy = 0;
    int deer = 0;
    int feral = 0;
    int flat = 0;
    int forestBush = 0;
    int hilly = 0;
    int horses = 0;
    int landfills = 0;
    int military = 0;
    int pasture = 0;
    int pigs = 0;
    int poultry = 0;
    int residential = 0;
    int riverStreamIrrigation = 0;
    int sheep = 0;
    int urban = 0;
    std::string animalWasteDisposal;
    std::string wasteDisposal;
    std::string otherPollutingActivities;
    std::string industry;

    // Water uses
    int boatRamp = 0;
    int jettyWharf = 0;
    std::string rainfallStationLocation;
    int bathingArea = 0;     // square metres
    int meanWidth = 0;       // metres
    int annualRainfall = 0;  // millimetres
    std::string seasonalRainfallPattern;
    std::string shorelineConfiguration;
    CompassDirection windDirection = 0;
    int marina = 0;
    int boatMoorings = 0;
    YesNoAnswer seasonalLoading = kNotAnswered;
    int bathingLength = 0;  // metres

    // Hazards and further considerations
    YesNoAnswer upstreamDischarge = kNo;
    YesNoAnswer additionalRisk = kNotAnswered;
    YesNoAnswer guidelineExceeded = kNotAnswered;
    YesNoAnswer rainfallTriggers = kNotAnswered;

    // Questions 13 to 18 ask about what flows in from upstream.
    static constexpr int kFirstUpstreamQuestion = 13;
    static constexpr int kLastUpstreamQuestion = 18;

    // Before a SIC report is read: the import defaults (a lake with an upstream discharge),
    // every mark cleared; additionalRisk and the snapshot stay.
    void resetForImport();

    // No clears questions 13 to 18; Yes only makes them available again.
    void setUpstreamDischarge(YesNoAnswer answer);
    // River/Stream also records that nothing discharges upstream; Lake leaves that answer.
    void setSiteType(int type);
    bool operator==(const FreshwaterChecklist&) const = default;

    // Whether question k can be answered now (its "Is it present?" box is enabled).
    [[nodiscard]] bool questionAvailable(int question) const;
};

}  // namespace kelpwise
