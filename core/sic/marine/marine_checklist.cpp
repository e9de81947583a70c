/*
 * Builds a marine checklist, resets it for import, and leaves the river-question rules to
 * ImpactState, which gets the current riverDischarge and the range 10 to 15 with each call.
 */
#include "sic/marine/marine_checklist.h"

#include <utility>

namespace kelpwise {

MarineChecklist::MarineChecklist() {
    site.siteType = kMarineSiteNone;
}

void MarineChecklist::resetForImport() {
    // The import defaults are the creation defaults but for the two fields set below.
    MarineChecklist reset;
    reset.site.siteType = kMarineSiteOpenCoastalBeach;
    reset.riverDischarge = YesNoAnswer::Yes;
    // The names can be moved out because the assignment below moves them back.
    reset.sicInputFileName = std::move(sicInputFileName);
    reset.sicOutputFileName = std::move(sicOutputFileName);
    reset.further.additionalRisk = further.additionalRisk;
    reset.impacts.effectSnapshot = impacts.effectSnapshot;
    *this = std::move(reset);
    // Must follow the assignment, which replaces impacts as a whole.
    impacts.clearImpactFlags();
}

void MarineChecklist::setRiverDischarge(YesNoAnswer answer) {
    impacts.answerDischarge(answer, riverDischarge, kRiverQuestions);
}

bool MarineChecklist::questionAvailable(int question) const {
    return impacts.questionAvailable(question, riverDischarge, kRiverQuestions);
}

}  // namespace kelpwise
