#include "sic/freshwater/freshwater_sic_report.h"

#include "sic/sic_report_frame.h"

namespace kelpwise {

namespace {

void writeUses(LineWriter& out, const FreshwaterChecklist& c) {
    out.text("\nPart A: Land Use\nLand Cover and Geography: ,");
    writeFlagItems(out, {{c.forestBush, "Forest/bush"},
                         {c.pasture, "Pasture"},
                         {c.urban, "Urban"},
                         {c.wetlands, "Wetlands"},
                         {c.riverStreamIrrigation, "River/Stream Irrigation"},
                         {c.hilly, "Hilly"},
                         {c.flat, "Flat"}});
    out.text("\nUrban Land Uses: ,");
    writeFlagItems(out, {{c.residential, "Residential"},
                         {c.commercial, "Commercial"},
                         {c.military, "Military/prison(restricted areas)"},
                         {c.landfills, "Sanitary Landfills/Old Dumps"}});
    writeTextLine(out, "\nIndustry: ,", c.industry);
    writeTextLine(out, "\nDisposal of Human or Animal Wastes: ,", c.wasteDisposal);
    writeTextLine(out, "\nPotentially Polluting Activities: ,", c.otherPollutingActivities);
    out.text("\nPart B: Rural Land Use: \n");
    writeFlagItems(out, {{c.sheep, "Sheep"},
                         {c.dairy, "Dairy"},
                         {c.beef, "Beef"},
                         {c.feral, "Feral"},
                         {c.pigs, "Pigs"},
                         {c.deer, "Deer"},
                         {c.poultry, "Poultry"},
                         {c.horses, "Horses"}});
    writeTextLine(out, "\nDisposal of Animal Wastes: ,", c.animalWasteDisposal);
    out.text("\nPart C: Water Uses: \nFresh Area: ,");
    writeFlagItems(out, {{c.marina, "Marina"},
                         {c.boatRamp, "Boat Ramp"},
                         {c.jettyWharf, "Jetty/wharf"},
                         {c.boatMoorings, "Permanent Boat Moorings"}});
    writePositivePairs(
        out, "\nSize of Bathing Area: ",
        {{"Area:", c.bathingArea}, {"Length:", c.bathingLength}, {"Width:", c.meanWidth}});
    out.text("\nAdditional Influencing Factors: ");
    writeAnswerSentence(out, c.seasonalLoading, "Site subject to seasonal/holiday loading",
                        "Site not subject to seasonal/holiday loading");
    if (c.windDirection > 0) {
        out.text("\nDirection of prevailing onshore winds: ,").text(directionText(c.windDirection));
    }
    writeTextLine(out, "\nShoreline configuration/geomorphology/erosion gullies: ,",
                  c.shorelineConfiguration);
    if (c.annualRainfall > 0) {
        out.text("\nTotal annual rainfall ,").value(c.annualRainfall).text(", (millimetres)");
    }
    writeTextLine(out, "\nLocation of rainfall monitoring station: ,", c.rainfallStationLocation);
    writeTextLine(out, "\nSeasonal rainfall pattern: ,", c.seasonalRainfallPattern);
}

void readUses(ReportCursor& cursor, FreshwaterChecklist& c) {
    using sic_report::readSentence;
    using sic_report::readTextField;
    if (cursor.beginsWith("Land Cover and Geography:", 12)) {
        readFlagItems(cursor.fields(), 2, 9,
                      {{"Forest/bush", 5, c.forestBush},
                       {"Pasture", 5, c.pasture},
                       {"Urban", 5, c.urban},
                       {"Wetlands", 5, c.wetlands},
                       {"River/Stream Irrigation", 5, c.riverStreamIrrigation},
                       {"Hilly", 5, c.hilly},
                       {"Flat", 4, c.flat}});
    }
    if (cursor.beginsWith("Urban Land Uses:", 6)) {
        readFlagItems(cursor.fields(), 2, 9,
                      {{"Residential", 5, c.residential},
                       {"Commercial", 5, c.commercial},
                       {"Military/prison(restricted areas)", 5, c.military},
                       {"Sanitary Landfills/Old Dumps", 5, c.landfills}});
    }
    readTextField(cursor, "Industry:", 9, c.industry);
    readTextField(cursor, "Disposal of Human or Animal Wastes:", 20, c.wasteDisposal);
    readTextField(cursor, "Potentially Polluting Activities:", 20, c.otherPollutingActivities);
    readTextField(cursor, "Disposal of Animal Wastes:", 20, c.animalWasteDisposal);
    if (cursor.beginsWith("Part B: Rural Land Use:", 6) && cursor.next()) {
        readFlagItems(cursor.fields(), 1, 8,
                      {{"Sheep", 5, c.sheep},
                       {"Dairy", 5, c.dairy},
                       {"Beef", 5, c.beef},
                       {"Horses", 5, c.horses},
                       {"Pigs", 5, c.pigs},
                       {"Deer", 5, c.deer},
                       {"Poultry", 5, c.poultry},
                       {"Feral", 5, c.feral}});
    }
    if (cursor.beginsWith("Part C: Water Uses:", 6) && cursor.next()) {
        readFlagItems(cursor.fields(), 2, 7,
                      {{"Marina", 6, c.marina},
                       {"Boat Ramp", 6, c.boatRamp},
                       {"Jetty/wharf", 6, c.jettyWharf},
                       {"Permanent Boat Moorings", 12, c.boatMoorings}});
    }
    if (cursor.beginsWith("Size of Bathing Area:", 15)) {
        readIntegerPairs(cursor.fields(), 3,
                         {{"Area:", 5, c.bathingArea},
                          {"Length:", 5, c.bathingLength},
                          {"Width:", 5, c.meanWidth}});
    }
    readSentence(cursor, "Site subject to seasonal/holiday loading", 20, c.seasonalLoading,
                 YesNoAnswer::Yes);
    readSentence(cursor, "Site not subject to seasonal/holiday loading", 20, c.seasonalLoading,
                 YesNoAnswer::No);
    if (cursor.beginsWith("Total annual rainfall", 15)) {
        c.annualRainfall = leadingInteger(fieldOr(cursor.fields(), 2)).value_or(c.annualRainfall);
    }
    readTextField(cursor, "Shoreline configuration/geomorphology/erosion gullies:", 15,
                  c.shorelineConfiguration);
    readTextField(cursor, "Location of rainfall monitoring station:", 15,
                  c.rainfallStationLocation);
    readTextField(cursor, "Seasonal rainfall pattern:", 15, c.seasonalRainfallPattern);
    if (cursor.beginsWith("Direction of prevailing onshore winds:", 30)) {
        c.windDirection = directionOf(fieldOr(cursor.fields(), 2), c.windDirection);
    }
}

const SicReportFormat<FreshwaterChecklist> kFormat{
    .dischargeYes =
        "There is a stream (including a piped stream) or drain or wetland "
        "discharging into or upstream to the recreational area.",
    .dischargeNo =
        "There is no stream (including a piped stream) or drain or wetland "
        "discharging into or upstream to the recreational area.",
    .discharge = &FreshwaterChecklist::upstreamDischarge,
    .writeUses = writeUses,
    .readUses = readUses,
};

}  // namespace

std::string sicReportText(const FreshwaterChecklist& checklist) {
    return sicReportText(checklist, kFormat);
}

bool writeSicReport(const FreshwaterChecklist& checklist, Messages& messages) {
    return writeSicReportFile(checklist, kFormat, messages);
}

bool readSicReport(FreshwaterChecklist& checklist, const std::string& fileName, SicSource source,
                   Messages& messages) {
    return readSicReportFile(checklist, kFormat, fileName, source, messages);
}

}  // namespace kelpwise
