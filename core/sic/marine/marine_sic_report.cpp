#include "sic/marine/marine_sic_report.h"

#include <climits>

#include "sic/marine/marine_fields.h"
#include "sic/sic_report_frame.h"

namespace kelpwise {

using namespace marine;

namespace {

void writeBeachArea(LineWriter& out, const MarineChecklist& c) {
    out.text("\nSize of Beach Area: ");
    if (const float area = c.*kBeachAverageArea.member; area > 0.0F) {
        out.text(",").text(kBeachAverageArea.word).text(",").value(static_cast<double>(area));
    }
    for (const NumberField<Checklist, int>& row : kBeachSizes) {
        if (c.*row.member > 0) {
            out.text(",").text(row.word).text(",").value(c.*row.member);
        }
    }
}

void writeUses(LineWriter& out, const MarineChecklist& c) {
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
    out.text("\nPart C: Water Uses: \nMarine Area: ,");
    writeFlags(out, c, kMarineArea);
    writePositivePairs(out, "\nSize of Bathing Area: ", c, kBathingArea);
    if (c.hasBeach == YesNoAnswer::Yes) {
        writeBeachArea(out, c);
    }
    out.text("\nAdditional Influencing Factors: ");
    for (const AnswerField<Checklist>& row : kInfluencingAnswers) {
        writeAnswer(out, c, row);
    }
    writeNumberLine(out, c, kSurfWaveHeight);
    writeNumberLine(out, c, kAnnualRainfall);
    for (const TextField<Checklist>& row : kWaterTexts) {
        writeText(out, c, row);
    }
    for (const DirectionField<Checklist>& row : kDirections) {
        writeDirection(out, c, row);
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
    // Up to four (word, number) pairs after field 1.
    for (std::size_t v = 2; v < fields.size() && v <= 8; v += 2) {
        const double value = leadingNumber(fields[v]);
        if (agreesOver(fields[v - 1], kBeachAverageArea.word, kBeachAverageArea.compared)) {
            c.*kBeachAverageArea.member = static_cast<float>(value);
            continue;
        }
        for (const NumberField<Checklist, int>& row : kBeachSizes) {
            if (agreesOver(fields[v - 1], row.word, row.compared)) {
                c.*row.member = wholeMetres(value);
                break;
            }
        }
    }
    c.hasBeach = YesNoAnswer::Yes;
}

// The order of the rules matters: the ones that read on from a heading move the cursor.
void readUses(ReportCursor& cursor, MarineChecklist& c) {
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
        readFlags(cursor.fields(), 1, 7, c, kRuralUses);
    }
    if (cursor.beginsWith("Part C: Water Uses:", 6) && cursor.next()) {
        readFlags(cursor.fields(), 2, 7, c, kMarineArea);
    }
    if (cursor.beginsWith("Size of Bathing Area:", 15)) {
        readIntegerPairs(cursor.fields(), 3, c, kBathingArea);
    }
    if (cursor.beginsWith("Size of Beach Area:", 15)) {
        readBeachArea(cursor.fields(), c);
    }
    for (const AnswerField<Checklist>& row : kInfluencingAnswers) {
        readAnswer(cursor, c, row);
    }
    if (cursor.beginsWith(kSurfWaveHeight.word, kSurfWaveHeight.compared)) {
        c.*kSurfWaveHeight.member = leadingNumber(fieldOr(cursor.fields(), 2));
    }
    readIntegerLine(cursor, c, kAnnualRainfall);
    for (const TextField<Checklist>& row : kWaterTexts) {
        readText(cursor, c, row);
    }
    for (const DirectionField<Checklist>& row : kDirections) {
        readDirection(cursor, c, row);
    }
}

}  // namespace

std::string sicReportText(const MarineChecklist& checklist) {
    LineWriter out;
    sic_report::writeHead(out, checklist.site, checklist.impacts);
    writeUses(out, checklist);
    sic_report::writeTail(out, checklist.further, kConsiderations, checklist.riverDischarge,
                          kRiverDischarge.sentences);
    return out.content();
}

bool writeSicReport(const MarineChecklist& checklist, Messages& messages) {
    return sic_report::saveReport(checklist.sicOutputFileName, sicReportText(checklist), messages);
}

bool readSicReport(MarineChecklist& checklist, const std::string& fileName, SicSource source,
                   Messages& messages) {
    return sic_report::readSection(
        fileName, source,
        {checklist.site, checklist.impacts, checklist.further, kConsiderations,
         checklist.riverDischarge, kRiverDischarge.sentences,
         [&checklist] { checklist.resetForImport(); },
         [&checklist](ReportCursor& cursor) { readUses(cursor, checklist); }},
        messages);
}

}  // namespace kelpwise
