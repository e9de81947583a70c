/*
 * Builds a filled-in marine checklist for tests to share. One helper marks impact rows on whatever
 * checklist type it is given, and the builder uses it along with fixed site, land use, beach and
 * weather values. The record is returned by value, so a test may alter its own without touching
 * another's.
 */
#pragma once

#include <initializer_list>

#include "sic/marine/marine_checklist.h"

namespace kelpwise::testing {

// Marks rows as causing an effect, or as present only.
template <typename Checklist>
void mark(Checklist& c, std::initializer_list<int> effects,
          std::initializer_list<int> presentOnly) {
    // A row that causes an effect is marked present as well, so callers list it once, under
    // `effects`.
    for (int row : effects) {
        c.impacts.setPresent(row, true);
        c.impacts.setCausesEffect(row, true);
    }
    for (int row : presentOnly) {
        c.impacts.setPresent(row, true);
    }
}

// The example record of the marine SIC report: North Beach, primary impact row 9.
inline MarineChecklist marineExample() {
    MarineChecklist c;
    c.site.siteLocation = "North Beach";
    c.site.siteType = 0;
    c.setRiverDischarge(YesNoAnswer::Yes);
    // Rows 4, 9 and 16 are present with an effect, 8 and 12 present without one. The primary
    // impact set next, row 9, is among those with an effect.
    mark(c, {4, 9, 16}, {8, 12});
    c.impacts.primaryImpact = 9;
    c.site.localAuthority = "District Council";
    c.site.personName = "Field officer";
    c.forestBush = c.urban = c.flat = true;
    c.residential = c.hotel = true;
    c.humanWasteDisposal = "Septic tanks";
    c.sheep = c.deer = true;
    c.marina = c.permanentMoorings = true;
    c.bathingArea = 900;
    c.bathingLength = 400;
    c.meanWidth = 30;
    c.hasBeach = YesNoAnswer::Yes;
    c.beachAverageArea = 8500.5F;
    c.beachLength = 450;
    c.highTideWidth = 20;
    c.lowTideWidth = 45;
    c.lagoonsUsedForBathing = YesNoAnswer::No;
    c.sandbarsPresent = YesNoAnswer::Yes;
    c.seasonalLoading = YesNoAnswer::Yes;
    c.surfWaveHeight = 1.25;
    c.annualRainfall = 1150;
    c.shorelineConfiguration = "Sandy bay with rocky headlands";
    c.seasonalRainfallPattern = "Wet winters";
    c.windDirection = 7;
    c.currentDirection = 3;
    c.further.rainfallTriggers = YesNoAnswer::Yes;
    c.further.guidelineExceeded = YesNoAnswer::No;
    return c;
}

}  // namespace kelpwise::testing
