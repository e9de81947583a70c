#include "sic/sic_report_frame.h"

#include "common/placeholders.h"

namespace kelpwise::sic_report {

namespace {

int lastRow(std::span<const ImpactEntry> impacts) {
    return static_cast<int>(impacts.size()) - 1;
}

// The row a report line names by its leading number, if it is one of the table's answered
// rows or its no-grade row.
std::optional<int> namedRow(std::string_view line, std::span<const ImpactEntry> impacts) {
    const int row = leadingIntegerOrZero(line);
    if (row >= 1 && row <= lastRow(impacts)) {
        return row;
    }
    return std::nullopt;
}

// Marks each row listed on the lines that follow; the first line naming no row (number below
// 1) ends the list and stays the current line. Numbers past the table are passed over.
void readRowList(ReportCursor& cursor, std::span<ImpactEntry> impacts, bool causesEffect) {
    while (cursor.next() && leadingIntegerOrZero(cursor.line()) >= 1) {
        if (const std::optional<int> row = namedRow(cursor.line(), impacts)) {
            ImpactEntry& entry = impacts[static_cast<std::size_t>(*row)];
            entry.present = true;
            entry.causesEffect = causesEffect;
        }
    }
}

}  // namespace

void writeImpacts(LineWriter& out, std::span<const ImpactEntry> impacts, int primaryImpact) {
    const ImpactEntry& primary = impacts[static_cast<std::size_t>(primaryImpact)];
    out.text("SIC Assessment Grade  -  ").value(primary.categoryText);
    out.text("\nPrimary Impact:\n").value(primary.label);
    out.text("\nOther Impacts:");
    bool anyOther = false;
    for (int row = 1; row <= lastRow(impacts); ++row) {
        const ImpactEntry& entry = impacts[static_cast<std::size_t>(row)];
        if (entry.causesEffect && row != primaryImpact) {
            out.text("\n").value(entry.label);
            anyOther = true;
        }
    }
    if (!anyOther) {
        out.text("\nnone");
    }
    out.text("\nFactors present but without significant impact:");
    bool anyFactor = false;
    for (int row = 1; row <= lastRow(impacts); ++row) {
        const ImpactEntry& entry = impacts[static_cast<std::size_t>(row)];
        if (!entry.causesEffect && entry.present) {
            out.text("\n").value(entry.label);
            anyFactor = true;
        }
    }
    if (!anyFactor) {
        out.text("\nnone\n");
    }
}

void readImpacts(ReportCursor& cursor, std::span<ImpactEntry> impacts, int& primaryImpact) {
    if (cursor.beginsWith("Primary Impact:", 15) && cursor.next()) {
        if (const std::optional<int> row = namedRow(cursor.line(), impacts)) {
            ImpactEntry& entry = impacts[static_cast<std::size_t>(*row)];
            entry.present = true;
            entry.causesEffect = true;
            primaryImpact = *row;
        } else if (cursor.line().starts_with('0') && leadingIntegerOrZero(cursor.line()) == 0) {
            primaryImpact = 0;  // "no significant source": a SIC of its own, Very Low
        }
    }
    if (cursor.beginsWith("Other Impacts:", 14)) {
        readRowList(cursor, impacts, true);
    }
    if (cursor.beginsWith("Factors present but without significant impact:", 47)) {
        readRowList(cursor, impacts, false);
    }
}

void writeConsiderations(LineWriter& out, YesNoAnswer rainfallTriggers,
                         YesNoAnswer guidelineExceeded, YesNoAnswer additionalRisk) {
    writeAnswerSentence(out, rainfallTriggers, "Rainfall triggers contamination.",
                        "Rainfall does not trigger contamination.");
    writeAnswerSentence(
        out, guidelineExceeded,
        "Microbiological water quality data exceeded national guidelines at least once.",
        "Microbiological water quality data has never exceeded national guidelines.");
    writeAnswerSentence(out, additionalRisk, "There is additional information implying risk.",
                        "There is no additional information implying risk.");
}

void readConsiderations(const ReportCursor& cursor, YesNoAnswer& rainfallTriggers,
                        YesNoAnswer& guidelineExceeded, YesNoAnswer& additionalRisk) {
    readSentence(cursor, "Rainfall triggers contamination.", 20, rainfallTriggers,
                 YesNoAnswer::Yes);
    readSentence(cursor, "Rainfall does not trigger contamination.", 20, rainfallTriggers,
                 YesNoAnswer::No);
    readSentence(cursor,
                 "Microbiological water quality data exceeded national guidelines at least once.",
                 50, guidelineExceeded, YesNoAnswer::Yes);
    readSentence(cursor,
                 "Microbiological water quality data has never exceeded national guidelines.", 50,
                 guidelineExceeded, YesNoAnswer::No);
    // Shorter than 50 characters: only the whole sentence matches.
    readSentence(cursor, "There is additional information implying risk.", 50, additionalRisk,
                 YesNoAnswer::Yes);
    readSentence(cursor, "There is no additional information implying risk.", 50, additionalRisk,
                 YesNoAnswer::No);
}

void readSentence(const ReportCursor& cursor, std::string_view sentence, std::size_t n,
                  YesNoAnswer& answer, YesNoAnswer value) {
    if (cursor.beginsWith(sentence, n)) {
        answer = value;
    }
}

void readTextField(const ReportCursor& cursor, std::string_view label, std::size_t n,
                   std::string& text) {
    if (cursor.beginsWith(label, n)) {
        text = fieldOr(cursor.fields(), 2);
    }
}

void readGridReference(const ReportCursor& cursor, int& easting, int& northing) {
    if (!cursor.beginsWith("NZMS Easting (metres)", 12)) {
        return;
    }
    const std::vector<std::string_view> fields = cursor.fields();
    if (fields.size() >= 2) {
        const int value = leadingIntegerOrZero(fields[1]);
        if (value >= 2000000 && value <= 3000000) {
            easting = value;
        }
    }
    if (fields.size() >= 4) {
        const int value = leadingIntegerOrZero(fields[3]);
        if (value >= 5000000 && value <= 7000000) {
            northing = value;
        }
    }
}

bool findSection(LineReader& reader) {
    // Every line is tested as a "*" line, the one after a "*" line too: a site line of its
    // own that begins with "*" comes right before the heading's "*" line.
    bool afterStarLine = false;
    std::string_view line;
    while (reader.readLine(line)) {
        if (afterStarLine && agreesOver(line, "Catchment", 9)) {
            return !reader.endReached();  // a heading with nothing after it is no section
        }
        afterStarLine = line.starts_with('*');
    }
    return false;
}

std::string locationOf(std::string_view line) {
    const std::string_view location = line.substr(0, line.find(','));
    return location.empty() ? std::string{kNoSiteLocation} : std::string{location};
}

void showSectionNotFound(Messages& messages) {
    messages.show("No SIC assessment data found in file", "End of File");
}

}  // namespace kelpwise::sic_report
