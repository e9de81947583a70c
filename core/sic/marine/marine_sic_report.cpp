#include "sic/marine/marine_sic_report.h"

#include <climits>

#include "sic/sic_report_frame.h"

namespace kelpwise {

namespace {

void writeUses(LineWriter& out, const MarineChecklist& c) {
    out.text("\nPart A: Land Use\nLand Cover and Geography: ,");
    writeFlagItems(out, {{c.forestBush, "Forest/bush"},
                         {c.pasture, "Pasture"},
                         {c.urban, "Urban"},
                         {c.swampMangrove, "Swamp/Mangrove"},
                         {c.riverStreamIrrigation, "River/Stream Irrigation"},
                         {c.sandDunes, "Sand Dunes"},
                         {c.hilly, "Hilly"},
                         {c.flat, "Flat"}});
    out.text("\nUrban Land Uses: ,");
    writeFlagItems(out, {{c.residential, "Residential"},
                         {c.commercial, "Commercial"},
                         {c.hotel, "Hotel"},
                         {c.urbanHarbour, "Harbour"},
                         {c.airport, "Airport"},
                         {c.roadRail, "Road/Rail"},
                         {c.military, "Military/prison(restricted areas)"},
                         {c.landfills, "Sanitary Landfills/Old Dumps"}});
    writeTextLine(out, "\nIndustry: ,", c.industry);
    writeTextLine(out, "\nDisposal of Human Wastes: ,", c.humanWasteDisposal);
    writeTextLine(out, "\nPotentially Polluting Activities: ,", c.otherPollutingActivities);
    out.text("\nPart B: Rural Land Use: \n");
    writeFlagItems(out, {{c.sheep, "Sheep"},
                         {c.dairyBeef, "Dairy/Beef"},
                         {c.feral, "Feral"},
                         {c.pigs, "Pigs"},
                         {c.deer, "Deer"},
                         {c.horses, "Horses"},
                         {c.poultry, "Poultry"}});
    writeTextLine(out, "\nDisposal of Animal Wastes: ,", c.animalWasteDisposal);
    out.text("\nPart C: Water Uses: \nMarine Area: ,");
    writeFlagItems(out, {{c.marina, "Marina"},
                         {c.marineHarbour, "Harbour"},
                         {c.fishBoatBerths, "Fish Boat Berths"},
                         {c.permanentMoorings, "Permanent Boat Moorings"},
                         {c.temporaryMoorings, "Temporary Boat Moorings"},
                         {c.ferryBerth, "Ferry Berth"}});
    writePositivePairs(out, "\nSize of Bathing Area: ",
                       {{"Area (square metres):", c.bathingArea},
                        {"Length (metres):", c.bathingLength},
                        {"Width (metres):", c.meanWidth}});
    if (c.hasBeach == YesNoAnswer::Yes) {
        out.text("\nSize of Beach Area: ");
        if (c.beachAverageArea > 0.0F) {
            out.text(",Average Area (square metres):,")
                .value(static_cast<double>(c.beachAverageArea));
        }
        if (c.beachLength > 0) {
            out.text(",Beach Length (metres):,").value(c.beachLength);
        }
        if (c.highTideWidth > 0) {
            out.text(",High Tide Width (metres):,").value(c.highTideWidth);
        }
        if (c.lowTideWidth > 0) {
            out.text(",Low Tide Width (metres):,").value(c.lowTideWidth);
        }
    }
    out.text("\nAdditional Influencing Factors: ");
    writeAnswerSentence(out, c.lagoonsUsedForBathing, "Lagoons are used for bathing",
                        "Lagoons are not used for bathing");
    writeAnswerSentence(out, c.sandbarsPresent, "Sandbars are present", "Sandbars are not present");
    writeAnswerSentence(out, c.seasonalLoading, "Beach subject to above average holiday loading",
                        "Beach not subject to above average holiday loading");
    if (c.surfWaveHeight > 0.0) {
        out.text("\nAverage surf wave height (metres):,").value(c.surfWaveHeight);
    }
    if (c.annualRainfall > 0) {
        out.text("\nTotal annual rainfall (millimetres):,").value(c.annualRainfall);
    }
    writeTextLine(out, "\nShoreline configuration/geomorphology/erosion gullies: ,",
                  c.shorelineConfiguration);
    writeTextLine(out, "\nSeasonal rainfall pattern: ,", c.seasonalRainfallPattern);
    if (c.windDirection > 0) {
        out.text("\nDirection of prevailing onshore winds: ,").text(directionText(c.windDirection));
    }
    if (c.currentDirection > 0) {
        out.text("\nDirection of prevailing water currents: ,")
            .text(directionText(c.currentDirection));
    }
}

// Measurements are whole metres; a number past int range stops at its bound.
int wholeMetres(double value) {
    if (!(value > INT_MIN && value < INT_MAX)) {
        return value > 0 ? INT_MAX : (value < 0 ? INT_MIN : 0);
    }
    return static_cast<int>(value);
}

void readBeachArea(const std::vector<std::string_view>& fields, MarineChecklist& c) {
    // Up to four (name, number) pairs after field 1.
    for (std::size_t v = 2; v < fields.size() && v <= 8; v += 2) {
        const double value = leadingNumber(fields[v]);
        if (agreesOver(fields[v - 1], "Average Area (square metres):", 10)) {
            c.beachAverageArea = static_cast<float>(value);
        } else if (agreesOver(fields[v - 1], "Beach Length (metres):", 10)) {
            c.beachLength = wholeMetres(value);
        } else if (agreesOver(fields[v - 1], "High Tide Width (metres):", 10)) {
            c.highTideWidth = wholeMetres(value);
        } else if (agreesOver(fields[v - 1], "Low Tide Width (metres):", 10)) {
            c.lowTideWidth = wholeMetres(value);
        }
    }
    c.hasBeach = YesNoAnswer::Yes;
}

void readUses(ReportCursor& cursor, MarineChecklist& c) {
    using sic_report::readSentence;
    using sic_report::readTextField;
    if (cursor.beginsWith("Land Cover and Geography:", 12)) {
        readFlagItems(cursor.fields(), 2, 9,
                      {{"Forest/Bush", 5, c.forestBush},
                       {"Pasture", 5, c.pasture},
                       {"Urban", 5, c.urban},
                       {"Swamp/Mangrove", 5, c.swampMangrove},
                       {"River/stream Irrigation", 5, c.riverStreamIrrigation},
                       {"Sand Dunes", 5, c.sandDunes},
                       {"Hilly", 5, c.hilly},
                       {"Flat", 4, c.flat}});
    }
    if (cursor.beginsWith("Urban Land Uses:", 6)) {
        readFlagItems(cursor.fields(), 2, 9,
                      {{"Residential", 5, c.residential},
                       {"Commercial", 5, c.commercial},
                       {"Hotel", 5, c.hotel},
                       {"Harbour", 5, c.urbanHarbour},
                       {"Airport", 5, c.airport},
                       {"Road/Rail", 5, c.roadRail},
                       {"Military/Prisons", 5, c.military},
                       {"Sanitary landfills/Old Dumps", 5, c.landfills}});
    }
    readTextField(cursor, "Industry:", 9, c.industry);
    readTextField(cursor, "Disposal of Human Wastes:", 20, c.humanWasteDisposal);
    readTextField(cursor, "Potentially Polluting Activities:", 20, c.otherPollutingActivities);
    readTextField(cursor, "Disposal of Animal Wastes:", 20, c.animalWasteDisposal);
    if (cursor.beginsWith("Part B: Rural Land Use:", 6) && cursor.next()) {
        readFlagItems(cursor.fields(), 1, 7,
                      {{"Sheep", 5, c.sheep},
                       {"Dairy/Beef", 5, c.dairyBeef},
                       {"Horses", 5, c.horses},
                       {"Pigs", 5, c.pigs},
                       {"Deer", 5, c.deer},
                       {"Poultry", 5, c.poultry},
                       {"Feral", 5, c.feral}});
    }
    if (cursor.beginsWith("Part C: Water Uses:", 6) && cursor.next()) {
        readFlagItems(cursor.fields(), 2, 7,
                      {{"Marina", 6, c.marina},
                       {"Harbour", 7, c.marineHarbour},
                       {"Fish Boat Berths", 12, c.fishBoatBerths},
                       {"Temporary Boat Moorings", 12, c.temporaryMoorings},
                       {"Permanent Boat Moorings", 12, c.permanentMoorings},
                       {"Ferry Berth", 11, c.ferryBerth}});
    }
    if (cursor.beginsWith("Size of Bathing Area:", 15)) {
        readIntegerPairs(cursor.fields(), 3,
                         {{"Area (square metres):", 7, c.bathingArea},
                          {"Length (metres):", 7, c.bathingLength},
                          {"Width (metres):", 7, c.meanWidth}});
    }
    if (cursor.beginsWith("Size of Beach Area:", 15)) {
        readBeachArea(cursor.fields(), c);
    }
    readSentence(cursor, "Lagoons are used for bathing", 25, c.lagoonsUsedForBathing,
                 YesNoAnswer::Yes);
    readSentence(cursor, "Lagoons are not used for bathing", 25, c.lagoonsUsedForBathing,
                 YesNoAnswer::No);
    readSentence(cursor, "Sandbars are present", 20, c.sandbarsPresent, YesNoAnswer::Yes);
    readSentence(cursor, "Sandbars are not present", 20, c.sandbarsPresent, YesNoAnswer::No);
    readSentence(cursor, "Beach subject to above average holiday loading", 20, c.seasonalLoading,
                 YesNoAnswer::Yes);
    readSentence(cursor, "Beach not subject to above average holiday loading", 20,
                 c.seasonalLoading, YesNoAnswer::No);
    if (cursor.beginsWith("Average surf wave heights", 15)) {
        c.surfWaveHeight = leadingNumber(fieldOr(cursor.fields(), 2));
    }
    if (cursor.beginsWith("Total annual rainfall", 15)) {
        c.annualRainfall = leadingInteger(fieldOr(cursor.fields(), 2)).value_or(c.annualRainfall);
    }
    readTextField(cursor, "Shoreline configuration/geomorphology/erosion gullies:", 15,
                  c.shorelineConfiguration);
    readTextField(cursor, "Seasonal rainfall pattern:", 15, c.seasonalRainfallPattern);
    if (cursor.beginsWith("Direction of prevailing onshore winds:", 30)) {
        c.windDirection = directionOf(fieldOr(cursor.fields(), 2), c.windDirection);
    }
    if (cursor.beginsWith("Direction of prevailing water currents:", 30)) {
        c.currentDirection = directionOf(fieldOr(cursor.fields(), 2), c.currentDirection);
    }
}

const SicReportFormat<MarineChecklist> kFormat{
    .dischargeYes = "There is a river or stream discharging into the recreational area.",
    .dischargeNo = "There is no river or stream discharging into the recreational area.",
    .discharge = &MarineChecklist::riverDischarge,
    .writeUses = writeUses,
    .readUses = readUses,
};

}  // namespace

std::string sicReportText(const MarineChecklist& checklist) {
    return sicReportText(checklist, kFormat);
}

bool writeSicReport(const MarineChecklist& checklist, Messages& messages) {
    return writeSicReportFile(checklist, kFormat, messages);
}

bool readSicReport(MarineChecklist& checklist, const std::string& fileName, SicSource source,
                   Messages& messages) {
    return readSicReportFile(checklist, kFormat, fileName, source, messages);
}

}  // namespace kelpwise
