#pragma once

#include <string>

#include "common/answers.h"
#include "common/environment_table.h"
#include "sic/impact_state.h"
#include "sic/impact_tables.h"
#include "sic/shared_checklist.h"

namespace kelpwise {

// 0 Open coastal beach, 1 Estuarine, 2 Enclosed bay, 3 Other, -1 none chosen.
using MarineSiteType = int;
inline constexpr MarineSiteType kMarineSiteNone = -1;
inline constexpr MarineSiteType kMarineSiteOpenCoastalBeach = 0;

// The marine Catchment Assessment Checklist of one site. Hazard question k (1 to 17) is row k
// of the impact table. The fields' controls and report words are in marine_fields.h.
class MarineChecklist {
public:
    MarineChecklist();

    static constexpr int noGradeIndex = static_cast<int>(kMarineImpactRows) - 1;
    // Questions 10 to 15 ask about a river discharging into the area.
    static constexpr QuestionRange kRiverQuestions{10, 15};

    std::string sicInputFileName{kMarineTable.sicInputFileName};
    std::string sicOutputFileName{kMarineTable.sicOutputFileName};

    SiteId site;

    // Part A and Part B land use
    bool forestBush = false;
    bool pasture = false;
    bool urban = false;
    bool swampMangrove = false;
    bool riverStreamIrrigation = false;
    bool sandDunes = false;
    bool hilly = false;
    bool flat = false;
    bool sheep = false;
    bool dairyBeef = false;
    bool horses = false;
    bool pigs = false;
    bool residential = false;
    bool commercial = false;
    bool hotel = false;
    bool urbanHarbour = false;
    bool airport = false;
    bool roadRail = false;
    bool military = false;
    bool landfills = false;
    bool deer = false;
    bool poultry = false;
    bool feral = false;
    std::string industry;
    std::string humanWasteDisposal;
    std::string otherPollutingActivities;
    std::string animalWasteDisposal;

    // Part C water uses
    bool marina = false;
    bool fishBoatBerths = false;
    bool permanentMoorings = false;
    bool marineHarbour = false;
    bool temporaryMoorings = false;
    bool ferryBerth = false;
    int bathingArea = 0;  // square metres
    int meanWidth = 0;    // metres
    int bathingLength = 0;
    YesNoAnswer hasBeach = YesNoAnswer::No;
    float beachAverageArea = 0.0F;  // square metres
    int beachLength = 0;
    int lowTideWidth = 0;
    int highTideWidth = 0;
    YesNoAnswer lagoonsUsedForBathing = YesNoAnswer::NotAnswered;
    YesNoAnswer sandbarsPresent = YesNoAnswer::NotAnswered;
    YesNoAnswer seasonalLoading = YesNoAnswer::NotAnswered;
    CompassDirection windDirection = 0;
    CompassDirection currentDirection = 0;
    double surfWaveHeight = 0.0;  // metres
    int annualRainfall = 0;       // millimetres
    std::string shorelineConfiguration;
    std::string seasonalRainfallPattern;

    // Part D and further considerations
    YesNoAnswer riverDischarge = YesNoAnswer::No;
    FurtherConsiderations further;
    ImpactState impacts{kMarineImpactTable};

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
