#include "sic/sic_report_frame.h"

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "common/file_save.h"
#include "common/no_site_location.h"
#include "common/opened_input.h"
#include "common/text_fields.h"
#include "common/text_file.h"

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

// The primary-impact, other-impacts and factors lines.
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

// The map-grid line; values outside the map grid are passed over.
void readGridReference(const ReportCursor& cursor, SiteId& site) {
    if (!cursor.beginsWith(kEastingField.word, kEastingField.compared)) {
        return;
    }
    const std::vector<std::string_view> fields = cursor.fields();
    // The easting is field 2, the northing field 4.
    for (const auto& [row, k] :
         {std::pair{&kEastingField, std::size_t{2}}, std::pair{&kNorthingField, std::size_t{4}}}) {
        if (fields.size() >= k) {
            const int value = leadingIntegerOrZero(fields[k - 1]);
            if (value >= row->minimum && value <= row->maximum) {
                site.*row->member = value;
            }
        }
    }
}

// Moves to the line after the section heading; false when the text has none.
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

// The site line of a SIC report file, as the location it names.
std::string locationOf(std::string_view line) {
    const std::string_view location = line.substr(0, line.find(','));
    return location.empty() ? std::string{kNoSiteLocation} : std::string{location};
}

}  // namespace

void writeHead(LineWriter& out, const SiteId& site, const ImpactState& impacts) {
    out.value(site.siteLocation.empty() ? std::string{kNoSiteLocation} : site.siteLocation);
    out.text(
        "\n******** Sanitary Inspection Category ********\n"
        "Catchment Assessment Checklist Results\n");
    writeImpacts(out, impacts.rows, impacts.primaryImpact);
    out.text("\n\nSite ID");
    out.text("\nType of Site: ,").text(siteTypeWord(site.siteType));
    out.text("\n").text(kEastingField.word).text(",").value(site.*kEastingField.member);
    out.text(",").text(kNorthingField.word).text(",").value(site.*kNorthingField.member);
    for (const TextField<SiteId>& row : kSiteIdTexts) {
        writeText(out, site, row);
    }
}

void writeTail(LineWriter& out, const FurtherConsiderations& further,
               const ConsiderationFields& considerations, YesNoAnswer discharge,
               const AnswerSentences& dischargeSentences) {
    for (const AnswerField<FurtherConsiderations>& row : considerations) {
        writeAnswer(out, further, row);
    }
    writeAnswerSentence(out, discharge, dischargeSentences);
    out.endLine();
}

bool saveReport(const std::string& fileName, const std::string& text, Messages& messages) {
    return saveFileOrSay(fileName, text, messages,
                         "Error opening SIC data export file " + fileName);
}

bool readSection(const std::string& fileName, SicSource source, const SectionRecord& record,
                 Messages& messages) {
    OpenedInput input{fileName};
    if (input.failure()) {
        messages.show("Error", "Error opening data file " + fileName + ": " + *input.failure());
        return false;
    }
    LineReader reader = input.lines();
    std::string_view first;
    std::optional<std::string> location;
    if (source == SicSource::ReportFile && reader.readLine(first) && !reader.endReached()) {
        location = locationOf(first);
    }
    if (!findSection(reader)) {
        messages.show("No SIC assessment data found in file", "End of File");
        return false;
    }
    record.resetForImport();
    if (location) {
        record.site.siteLocation = std::move(*location);
    }
    ReportCursor cursor{reader};
    while (cursor.next()) {
        readGridReference(cursor, record.site);
        if (cursor.beginsWith("Type of Site", 12)) {
            record.site.siteType = siteTypeOf(fieldOr(cursor.fields(), 2), record.site.siteType);
        }
        for (const TextField<SiteId>& row : kSiteIdTexts) {
            readText(cursor, record.site, row);
        }
        record.readUses(cursor);
        readImpacts(cursor, record.impacts.rows, record.impacts.primaryImpact);
        for (const AnswerField<FurtherConsiderations>& row : record.considerations) {
            readAnswer(cursor, record.further, row);
        }
        readAnswerSentence(cursor, record.discharge, record.dischargeSentences);
        if (cursor.beginsWith("*", 1)) {
            break;  // the next section's heading
        }
    }
    record.impacts.takeEffectSnapshot();
    return true;
}

}  // namespace kelpwise::sic_report
