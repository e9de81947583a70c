#include "sic/freshwater/freshwater_sic_report.h"

#include "sic/freshwater/freshwater_fields.h"
#include "sic/sic_report_frame.h"

namespace kelpwise {

using namespace freshwater;

namespace {

void writeUses(LineWriter& out, const FreshwaterChecklist& c) {
    out.text("\nPart A: Land Use\nLand Cover and Geography: ,");
    writeFlags(out, c, kLandCover);
    out.text("\nUrban Land Uses: ,");
    writeFlags(out, c, kUrbanUses);
    for (const TextField<Checklist>& row : kUrbanTexts) {
        writeText(out, c, row);
    }
    out.text("\nPart B: Rural Land Use: \n");
    writeFlags(out, c, kRuralUses);
    writeText(out, c, kAnimalWastes);
    out.text("\nPart C: Water Uses: \nFresh Area: ,");
    writeFlags(out, c, kBoating);
    writePositivePairs(out, "\nSize of Bathing Area: ", c, kBathingArea);
    out.text("\nAdditional Influencing Factors: ");
    writeAnswer(out, c, kSeasonalLoading);
    writeDirection(out, c, kWindDirection);
    writeText(out, c, kShoreline);
    writeNumberLine(out, c, kAnnualRainfall, ", (millimetres)");
    for (const TextField<Checklist>& row : kRainfallTexts) {
        writeText(out, c, row);
    }
}

// The order of the rules matters: the ones that read on from a heading move the cursor.
void readUses(ReportCursor& cursor, FreshwaterChecklist& c) {
    if (cursor.beginsWith("Land Cover and Geography:", 12)) {
        readFlags(cursor.fields(), 2, 9, c, kLandCover);
    }
    if (cursor.beginsWith("Urban Land Uses:", 6)) {
        readFlags(cursor.fields(), 2, 9, c, kUrbanUses);
    }
    for (const TextField<Checklist>& row : kUrbanTexts) {
        readText(cursor, c, row);
    }
    readText(cursor, c, kAnimalWastes);
    if (cursor.beginsWith("Part B: Rural Land Use:", 6) && cursor.next()) {
        readFlags(cursor.fields(), 1, 8, c, kRuralUses);
    }
    if (cursor.beginsWith("Part C: Water Uses:", 6) && cursor.next()) {
        readFlags(cursor.fields(), 2, 7, c, kBoating);
    }
    if (cursor.beginsWith("Size of Bathing Area:", 15)) {
        readIntegerPairs(cursor.fields(), 3, c, kBathingArea);
    }
    readAnswer(cursor, c, kSeasonalLoading);
    readIntegerLine(cursor, c, kAnnualRainfall);
    readText(cursor, c, kShoreline);
    for (const TextField<Checklist>& row : kRainfallTexts) {
        readText(cursor, c, row);
    }
    readDirection(cursor, c, kWindDirection);
}

}  // namespace

std::string sicReportText(const FreshwaterChecklist& checklist) {
    LineWriter out;
    sic_report::writeHead(out, checklist.site, checklist.impacts);
    writeUses(out, checklist);
    sic_report::writeTail(out, checklist.further, kConsiderations, checklist.upstreamDischarge,
                          kUpstreamDischarge.sentences);
    return out.content();
}

bool writeSicReport(const FreshwaterChecklist& checklist, Messages& messages) {
    return sic_report::saveReport(checklist.sicOutputFileName, sicReportText(checklist), messages);
}

bool readSicReport(FreshwaterChecklist& checklist, const std::string& fileName, SicSource source,
                   Messages& messages) {
    return sic_report::readSection(
        fileName, source,
        {checklist.site, checklist.impacts, checklist.further, kConsiderations,
         checklist.upstreamDischarge, kUpstreamDischarge.sentences,
         [&checklist] { checklist.resetForImport(); },
         [&checklist](ReportCursor& cursor) { readUses(cursor, checklist); }},
        messages);
}

}  // namespace kelpwise
