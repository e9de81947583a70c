#include "sic/marine/marine_checklist.h"

#include <utility>

namespace kelpwise {

MarineChecklist::MarineChecklist() : ImpactState(kMarineImpactTable) {}

void MarineChecklist::resetForImport() {
    // The import defaults are the creation defaults but for the two fields set below.
    MarineChecklist reset;
    reset.siteType = kMarineSiteOpenCoastalBeach;
    reset.riverDischarge = YesNoAnswer::Yes;
    reset.sicInputFileName = std::move(sicInputFileName);
    reset.sicOutputFileName = std::move(sicOutputFileName);
    reset.additionalRisk = additionalRisk;
    reset.effectSnapshot = effectSnapshot;
    *this = std::move(reset);
    clearImpactFlags();
}

void MarineChecklist::setRiverDischarge(YesNoAnswer answer) {
    answerDischarge(answer, riverDischarge, {kFirstRiverQuestion, kLastRiverQuestion});
}

bool MarineChecklist::questionAvailable(int question) const {
    return dischargeQuestionAvailable(question, riverDischarge,
                                      {kFirstRiverQuestion, kLastRiverQuestion});
}

}  // namespace kelpwise
