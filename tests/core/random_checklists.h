/*
 * Fills freshwater and marine checklists with random but permitted answers for tests to use as
 * input. One seeded generator feeds all draws: the public methods set the site, flags, texts,
 * numbers and answers in a fixed order, then hand the checklist to a shared template that marks
 * the impacts. Since each draw moves the generator on, a checklist depends on the seed and on what
 * was drawn before it, so adding or moving a draw changes all later values.
 */
#pragma once

#include <random>
#include <string>

#include "sic/freshwater/freshwater_checklist.h"
#include "sic/marine/marine_checklist.h"

namespace kelpwise::testing {

// Checklists with random answers, as the wizard could leave them: texts without commas or
// line ends, counts and measurements in their ranges, a primary impact among the candidates.
class RandomChecklists {
public:
    // The same seed and the same sequence of calls repeat the same checklists within one build.
    // Another standard library may give others, because the distribution's algorithm is left to
    // the implementation.
    explicit RandomChecklists(unsigned seed) : random_(seed) {}

    FreshwaterChecklist freshwater() {
        FreshwaterChecklist c;
        // The location is the one text that is forced to have at least one character; the others
        // may be empty.
        c.site.siteLocation = text(true);
        c.site.personName = text();
        c.site.localAuthority = text();
        c.site.siteType = pick(0, 1);
        c.site.northing = pick(5000000, 7000000);
        c.site.easting = pick(2000000, 3000000);
        // Pointers to the members let one loop draw each flag with even odds. A flag missing from
        // this list keeps its default, so a new checklist field has to be added here to be
        // exercised.
        for (bool* flag : {&c.wetlands,
                           &c.beef,
                           &c.commercial,
                           &c.dairy,
                           &c.deer,
                           &c.feral,
                           &c.flat,
                           &c.forestBush,
                           &c.hilly,
                           &c.horses,
                           &c.landfills,
                           &c.military,
                           &c.pasture,
                           &c.pigs,
                           &c.poultry,
                           &c.residential,
                           &c.riverStreamIrrigation,
                           &c.sheep,
                           &c.urban,
                           &c.boatRamp,
                           &c.jettyWharf,
                           &c.marina,
                           &c.boatMoorings}) {
            *flag = pick(0, 1) == 1;
        }
        for (std::string* t :
             {&c.animalWasteDisposal, &c.wasteDisposal, &c.otherPollutingActivities, &c.industry,
              &c.rainfallStationLocation, &c.seasonalRainfallPattern, &c.shorelineConfiguration}) {
            *t = text();
        }
        c.bathingArea = measurement();
        c.meanWidth = measurement();
        c.bathingLength = measurement();
        // The first factor is 0 or 1, so about half the checklists have no rainfall, a case that a
        // plain draw from 0 to 10000 would hardly ever give.
        c.annualRainfall = pick(0, 1) * pick(0, 10000);
        c.windDirection = pick(0, 8);
        c.seasonalLoading = answer();
        c.upstreamDischarge = yesOrNo();
        c.further.guidelineExceeded = answer();
        c.further.rainfallTriggers = answer();
        c.further.additionalRisk = answer();
        marks(c);
        return c;
    }

    MarineChecklist marine() {
        MarineChecklist c;
        c.site.siteLocation = text(true);
        c.site.personName = text();
        c.site.localAuthority = text();
        c.site.siteType = pick(0, 3);
        c.site.northing = pick(5000000, 7000000);
        c.site.easting = pick(2000000, 3000000);
        for (bool* flag : {&c.forestBush,
                           &c.pasture,
                           &c.urban,
                           &c.swampMangrove,
                           &c.riverStreamIrrigation,
                           &c.sandDunes,
                           &c.hilly,
                           &c.flat,
                           &c.sheep,
                           &c.dairyBeef,
                           &c.horses,
                           &c.pigs,
                           &c.residential,
                           &c.commercial,
                           &c.hotel,
                           &c.urbanHarbour,
                           &c.airport,
                           &c.roadRail,
                           &c.military,
                           &c.landfills,
                           &c.deer,
                           &c.poultry,
                           &c.feral,
                           &c.marina,
                           &c.fishBoatBerths,
                           &c.permanentMoorings,
                           &c.marineHarbour,
                           &c.temporaryMoorings,
                           &c.ferryBerth}) {
            *flag = pick(0, 1) == 1;
        }
        for (std::string* t :
             {&c.industry, &c.humanWasteDisposal, &c.otherPollutingActivities,
              &c.animalWasteDisposal, &c.shorelineConfiguration, &c.seasonalRainfallPattern}) {
            *t = text();
        }
        c.bathingArea = measurement();
        c.meanWidth = measurement();
        c.bathingLength = measurement();
        c.hasBeach = yesOrNo();
        // The beach measurements are drawn only when there is a beach; after a No they keep the
        // defaults of a new checklist, and the generator moves on by fewer draws.
        if (c.hasBeach == YesNoAnswer::Yes) {
            // Gives halves from 0 to 99999.5, for example 12345 / 2 = 6172.5. A float holds each
            // of them exactly, so a comparison after writing and reading need not allow for
            // rounding here.
            c.beachAverageArea = static_cast<float>(pick(0, 1) * pick(0, 199999)) / 2.0F;
            c.beachLength = measurement();
            c.lowTideWidth = measurement();
            c.highTideWidth = measurement();
        }
        c.lagoonsUsedForBathing = answer();
        c.sandbarsPresent = answer();
        c.seasonalLoading = answer();
        c.windDirection = pick(0, 8);
        c.currentDirection = pick(0, 8);
        // The integer product is formed first and then divided as a double, giving hundredths from
        // 0 to 9.99: 1 * 257 / 100.0 is 2.57.
        c.surfWaveHeight = pick(0, 1) * pick(0, 999) / 100.0;
        c.annualRainfall = pick(0, 1) * pick(0, 10000);
        c.riverDischarge = yesOrNo();
        c.further.rainfallTriggers = answer();
        c.further.guidelineExceeded = answer();
        c.further.additionalRisk = answer();
        marks(c);
        return c;
    }

private:
    // Both ends are included, and low must not be above high, which the distribution requires.
    int pick(int low, int high) { return std::uniform_int_distribution<int>{low, high}(random_); }
    YesNoAnswer yesOrNo() { return pick(0, 1) == 0 ? YesNoAnswer::Yes : YesNoAnswer::No; }
    YesNoAnswer answer() {
        const int drawn = pick(-1, 1);
        return drawn < 0    ? YesNoAnswer::NotAnswered
               : drawn == 0 ? YesNoAnswer::Yes
                            : YesNoAnswer::No;
    }
    int measurement() { return pick(0, 1) * pick(1, 100000); }

    std::string text(bool nonEmpty = false) {
        static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyz ABCXYZ0123456789/()-.";
        // With nonEmpty the first factor is fixed at 1, so the length is 1 to 40; otherwise it is
        // 0 about half the time.
        const int length = pick(nonEmpty ? 1 : 0, 1) * pick(1, 40);
        std::string t;
        for (int i = 0; i < length; ++i) {
            // sizeof counts the closing null character too, so the last usable index is the size
            // less 2: 48 characters give a size of 49 and indexes 0 to 47. Less 1 would let a null
            // into the text.
            t += kCharacters[pick(0, static_cast<int>(sizeof kCharacters) - 2)];
        }
        return t;
    }

    template <typename Checklist>
    void marks(Checklist& c) {
        std::vector<int> candidates;
        for (int row = 1; row < Checklist::noGradeIndex; ++row) {
            // States 1 and 2 both mean present without effect, so a row is absent in a quarter of
            // the draws, present only in half, and present with effect in a quarter. An effect is
            // thus never set on an absent row.
            const int state = pick(0, 3);  // none, present, present with effect
            c.impacts.setPresent(row, state >= 1);
            c.impacts.setCausesEffect(row, state == 3);
            if (state == 3) {
                candidates.push_back(row);
            }
        }
        // Zero stands for no primary impact, which is why the rows start at 1. The empty case must
        // be tested first, as pick(0, -1) would break the distribution's precondition. With
        // candidates 2, 5 and 9, a draw of 1 chooses row 5.
        c.impacts.primaryImpact = candidates.empty()
                                      ? 0
                                      : candidates[static_cast<std::size_t>(
                                            pick(0, static_cast<int>(candidates.size()) - 1))];
    }

    std::mt19937 random_;
};

}  // namespace kelpwise::testing
