/*
 * Gives a freshwater checklist its starting and import states, and hands the upstream answer with
 * its range of questions to ImpactState, which applies it.
 */
#include "sic/freshwater/freshwater_checklist.h"

#include <utility>

namespace kelpwise {

FreshwaterChecklist::FreshwaterChecklist() {
    site.siteType = kFreshwaterSiteRiverStream;
}

void FreshwaterChecklist::resetForImport() {
    // The import defaults are the creation defaults but for the three fields set below.
    FreshwaterChecklist reset;
    reset.sicOutputFileName = kFreshwaterTable.sicImportedOutputFileName;
    reset.site.siteType = kFreshwaterSiteLake;
    reset.upstreamDischarge = YesNoAnswer::Yes;
    // The values to keep are copied first, because the assignment below replaces the whole record.
    reset.further.additionalRisk = further.additionalRisk;
    reset.impacts.effectSnapshot = impacts.effectSnapshot;
    *this = std::move(reset);
    // Acts on the state just moved in; before the move its effect would be overwritten.
    impacts.clearImpactFlags();
}

void FreshwaterChecklist::setUpstreamDischarge(YesNoAnswer answer) {
    impacts.answerDischarge(answer, upstreamDischarge, kUpstreamQuestions);
}

// A type other than 0 or 1 changes nothing: the old site type and upstream answer stand.
void FreshwaterChecklist::setSiteType(int type) {
    if (type == kFreshwaterSiteRiverStream) {
        site.siteType = kFreshwaterSiteRiverStream;
        upstreamDischarge = YesNoAnswer::No;
    } else if (type == kFreshwaterSiteLake) {
        site.siteType = kFreshwaterSiteLake;
    }
}

bool FreshwaterChecklist::questionAvailable(int question) const {
    return impacts.questionAvailable(question, upstreamDischarge, kUpstreamQuestions);
}

}  // namespace kelpwise
