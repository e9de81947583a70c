#pragma once

#include <string>

#include "common/answers.h"
#include "common/environment_table.h"
#include "sic/impact_state.h"
#include "sic/impact_tables.h"
#include "sic/shared_checklist.h"

namespace kelpwise {

inline constexpr int kFreshwaterSiteLake = 0;
inline constexpr int kFreshwaterSiteRiverStream = 1;

// The freshwater Catchment Assessment Checklist of one site. Hazard question k (1 to 18) is
// row k of the impact table. The fields' controls and report words are in
// freshwater_fields.h.
class FreshwaterChecklist {
public:
    FreshwaterChecklist();

    static constexpr int noGradeIndex = static_cast<int>(kFreshwaterImpactRows) - 1;
    // Questions 13 to 18 ask about what flows in from upstream.
    static constexpr QuestionRange kUpstreamQuestions{13, 18};

    std::string sicInputFileName{kFreshwaterTable.sicInputFileName};
    std::string sicOutputFileName{kFreshwaterTable.sicOutputFileName};

    SiteId site;

    // Land use flags and texts
    bool wetlands = false;
    bool beef = false;
    bool commercial = false;
    bool dairy = false;
    bool deer = false;
    bool feral = false;
    bool flat = false;
    bool forestBush = false;
    bool hilly = false;
    bool horses = false;
    bool landfills = false;
    bool military = false;
    bool pasture = false;
    bool pigs = false;
    bool poultry = false;
    bool residential = false;
    bool riverStreamIrrigation = false;
    bool sheep = false;
    bool urban = false;
    std::string animalWasteDisposal;
    std::string wasteDisposal;
    std::string otherPollutingActivities;
    std::string industry;

    // Water uses
    bool boatRamp = false;
    bool jettyWharf = false;
    std::string rainfallStationLocation;
    int bathingArea = 0;     // square metres
    int meanWidth = 0;       // metres
    int annualRainfall = 0;  // millimetres
    std::string seasonalRainfallPattern;
    std::string shorelineConfiguration;
    CompassDirection windDirection = 0;
    bool marina = false;
    bool boatMoorings = false;
    YesNoAnswer seasonalLoading = YesNoAnswer::NotAnswered;
    int bathingLength = 0;  // metres

    // Hazards and further considerations
    YesNoAnswer upstreamDischarge = YesNoAnswer::No;
    FurtherConsiderations further;
    ImpactState impacts{kFreshwaterImpactTable};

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
