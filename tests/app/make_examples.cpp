// Makes the two saved combined assessments of examples/ with the program's own code: the
// sample files of examples/ imported as "Import data" does, a checklist filled in, the SFRG
// calculated and the whole assessment saved. Run it as
//   kelpwise_make_examples EXAMPLES_FOLDER OUT_FOLDER
// to write them again; the tests run it into a folder of their own and compare.
#include <cstdio>
#include <string>

#include "assessment/combined_file.h"
#include "assessment/site_assessment.h"
#include "common/recording_messages.h"

namespace {

using namespace kelpwise;

bool imported(SiteAssessment& site, const std::string& dataFile, Messages& messages) {
    site.mac.dataFileName = dataFile;
    return site.importMacData(MacSource::DataFile, messages) == 1;
}

// Sunnyside Beach: nothing in the catchment with a significant impact, so a Very Low SIC;
// with its MAC grade D that is a follow-up, left open.
bool freshwaterExample(const std::string& examples, const std::string& out, Messages& messages) {
    SiteAssessment site{Environment::Freshwater};
    if (!imported(site, examples + "/freshwater-sunnyside-beach-18W.csv", messages)) {
        return false;
    }
    FreshwaterChecklist& c = site.freshwaterChecklist();
    c.setSiteType(kFreshwaterSiteLake);
    c.site.localAuthority = "Example City Council";
    c.site.personName = "Example field officer";
    c.urban = c.flat = true;
    c.residential = c.commercial = true;
    c.boatRamp = true;
    c.bathingLength = 400;
    c.seasonalLoading = YesNoAnswer::Yes;
    c.windDirection = 5;  // S
    c.annualRainfall = 830;
    c.setUpstreamDischarge(YesNoAnswer::Yes);
    c.impacts.setPresent(10, true);  // birds, without significant impact
    c.impacts.setPresent(14, true);
    c.further.rainfallTriggers = YesNoAnswer::Yes;
    c.further.guidelineExceeded = YesNoAnswer::Yes;
    c.further.additionalRisk = YesNoAnswer::No;
    c.impacts.refreshSicResults();
    if (!c.impacts.selectPrimaryImpact(0)) {  // no significant source: Very Low
        return false;
    }
    site.calculateSfrg();
    return saveCombinedFile(site, out + "/freshwater-sunnyside-assessment.fws", messages);
}

// Harbour Bay: a river's focal points of drainage, a Low SIC; with MAC grade B, Good.
bool marineExample(const std::string& examples, const std::string& out, Messages& messages) {
    SiteAssessment site{Environment::Marine};
    if (!imported(site, examples + "/marine-harbour-bay.csv", messages)) {
        return false;
    }
    MarineChecklist& c = site.marineChecklist();
    c.site.siteType = kMarineSiteOpenCoastalBeach;
    c.site.localAuthority = "Example District Council";
    c.site.personName = "Example field officer";
    c.forestBush = c.pasture = c.sandDunes = true;
    c.residential = true;
    c.sheep = c.dairyBeef = true;
    c.temporaryMoorings = true;
    c.hasBeach = YesNoAnswer::Yes;
    c.beachLength = 800;
    c.lowTideWidth = 60;
    c.highTideWidth = 25;
    c.sandbarsPresent = YesNoAnswer::No;
    c.seasonalLoading = YesNoAnswer::Yes;
    c.windDirection = 2;  // NE
    c.setRiverDischarge(YesNoAnswer::Yes);
    c.impacts.setPresent(14, true);
    c.impacts.setCausesEffect(14, true);
    c.impacts.setPresent(8, true);  // birds, without significant impact
    c.further.rainfallTriggers = YesNoAnswer::Yes;
    c.further.guidelineExceeded = YesNoAnswer::No;
    c.impacts.refreshSicResults();
    if (!c.impacts.selectPrimaryImpact(0)) {  // the only candidate, row 14
        return false;
    }
    site.calculateSfrg();
    return saveCombinedFile(site, out + "/marine-harbour-bay-assessment.all", messages);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: kelpwise_make_examples EXAMPLES_FOLDER OUT_FOLDER\n", stderr);
        return 2;
    }
    RecordingMessages messages;
    const bool made =
        freshwaterExample(argv[1], argv[2], messages) && marineExample(argv[1], argv[2], messages);
    for (const RecordedMessage& message : messages.entries) {
        std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.text.c_str());
    }
    return made && messages.entries.empty() ? 0 : 1;
}
