#include "sic/freshwater/freshwater_checklist.h"

#include <utility>

namespace kelpwise {

FreshwaterChecklist::FreshwaterChecklist() : ImpactState(kFreshwaterImpactTable) {}

void FreshwaterChecklist::resetForImport() {
    // The import defaults are the creation defaults but for the three fields set below.
    FreshwaterChecklist reset;
    reset.sicOutputFileName = kFreshwaterTable.sicImportedOutputFileName;
    reset.siteType = kFreshwaterSiteLake;
    reset.upstreamDischarge = YesNoAnswer::Yes;
    reset.additionalRisk = additionalRisk;
    reset.effectSnapshot = effectSnapshot;
    *this = std::move(reset);
    clearImpactFlags();
}

void FreshwaterChecklist::setUpstreamDischarge(YesNoAnswer answer) {
    answerDischarge(answer, upstreamDischarge, {kFirstUpstreamQuestion, kLastUpstreamQuestion});
}

void FreshwaterChecklist::setSiteType(int type) {
    if (type == kFreshwaterSiteRiverStream) {
        siteType = kFreshwaterSiteRiverStream;
        upstreamDischarge = YesNoAnswer::No;
    } else if (type == kFreshwaterSiteLake) {
        siteType = kFreshwaterSiteLake;
    }
}

bool FreshwaterChecklist::questionAvailable(int question) const {
    return dischargeQuestionAvailable(question, upstreamDischarge,
                                      {kFirstUpstreamQuestion, kLastUpstreamQuestion});
}

}  // namespace kelpwise
