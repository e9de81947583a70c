#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "common/answers.h"
#include "common/file_save.h"
#include "common/line_writer.h"
#include "common/messages.h"
#include "common/placeholders.h"
#include "common/text_fields.h"
#include "common/text_file.h"
#include "sic/impact_entry.h"
#include "sic/report_fields.h"
#include "sic/sic_source.h"

namespace kelpwise {

// The frame that the freshwater and marine SIC reports share: the site line, the SIC and its
// impacts, the site ID, the further considerations and the discharge sentence. Each
// environment supplies the lines in between (land and water uses) and its discharge texts.
template <typename Checklist>
struct SicReportFormat {
    std::string_view dischargeYes;
    std::string_view dischargeNo;
    YesNoAnswer Checklist::*discharge;
    void (*writeUses)(LineWriter&, const Checklist&);
    void (*readUses)(ReportCursor&, Checklist&);
};

namespace sic_report {

void writeImpacts(LineWriter& out, std::span<const ImpactEntry> impacts, int primaryImpact);
// The primary-impact, other-impacts and factors lines.
void readImpacts(ReportCursor& cursor, std::span<ImpactEntry> impacts, int& primaryImpact);
// The further considerations, the same sentences in both reports.
void writeConsiderations(LineWriter& out, YesNoAnswer rainfallTriggers,
                         YesNoAnswer guidelineExceeded, YesNoAnswer additionalRisk);
void readConsiderations(const ReportCursor& cursor, YesNoAnswer& rainfallTriggers,
                        YesNoAnswer& guidelineExceeded, YesNoAnswer& additionalRisk);
void readSentence(const ReportCursor& cursor, std::string_view sentence, std::size_t n,
                  YesNoAnswer& answer, YesNoAnswer value);
void readTextField(const ReportCursor& cursor, std::string_view label, std::size_t n,
                   std::string& text);
// The map-grid line; values outside the map grid are ignored.
void readGridReference(const ReportCursor& cursor, int& easting, int& northing);
// Moves to the line after the section heading; false when the text has none.
bool findSection(LineReader& reader);
// The site line of a SIC report file, as the location it names.
std::string locationOf(std::string_view line);
void showSectionNotFound(Messages& messages);

}  // namespace sic_report

template <typename Checklist>
std::string sicReportText(const Checklist& c, const SicReportFormat<Checklist>& format) {
    LineWriter out;
    out.value(c.siteLocation.empty() ? std::string{kNoSiteLocation} : c.siteLocation);
    out.text(
        "\n******** Sanitary Inspection Category ********\n"
        "Catchment Assessment Checklist Results\n");
    sic_report::writeImpacts(out, c.impacts, c.primaryImpact);
    out.text("\n\nSite ID");
    out.text("\nType of Site: ,").text(siteTypeWord(c.siteType));
    out.text("\nNZMS Easting (metres),").value(c.easting);
    out.text(",NZMS Northing (metres),").value(c.northing);
    writeTextLine(out, "\nName of Local Authority: ,", c.localAuthority);
    writeTextLine(out, "\nName of Person Completing Checklist: ,", c.personName);
    format.writeUses(out, c);
    sic_report::writeConsiderations(out, c.rainfallTriggers, c.guidelineExceeded, c.additionalRisk);
    writeAnswerSentence(out, c.*format.discharge, format.dischargeYes, format.dischargeNo);
    out.endLine();
    return out.content();
}

// Saves the report to the checklist's sicOutputFileName, replacing it.
template <typename Checklist>
bool writeSicReportFile(const Checklist& c, const SicReportFormat<Checklist>& format,
                        Messages& messages) {
    if (!saveFile(c.sicOutputFileName, sicReportText(c, format))) {
        messages.show("Error", "Error opening SIC data export file " + c.sicOutputFileName);
        return false;
    }
    return true;
}

// Restores the checklist from the SIC section of `fileName`. A combined file's first line
// belongs to another section, so the location is not read from it. A file without the section
// changes nothing: the record is reset only once the section is found.
template <typename Checklist>
bool readSicReportFile(Checklist& c, const SicReportFormat<Checklist>& format,
                       const std::string& fileName, SicSource source, Messages& messages) {
    std::optional<LineReader> opened = LineReader::open(fileName);
    if (!opened) {
        messages.show("Error", "Error opening data file " + fileName);
        return false;
    }
    LineReader& reader = *opened;
    std::string_view first;
    std::optional<std::string> location;
    if (source == SicSource::ReportFile && reader.readLine(first) && !reader.endReached()) {
        location = sic_report::locationOf(first);
    }
    if (!sic_report::findSection(reader)) {
        sic_report::showSectionNotFound(messages);
        return false;
    }
    c.resetForImport();
    if (location) {
        c.siteLocation = std::move(*location);
    }
    ReportCursor cursor{reader};
    while (cursor.next()) {
        sic_report::readGridReference(cursor, c.easting, c.northing);
        if (cursor.beginsWith("Type of Site", 12)) {
            c.siteType = siteTypeOf(fieldOr(cursor.fields(), 2), c.siteType);
        }
        sic_report::readTextField(cursor, "Name of Local Authority", 12, c.localAuthority);
        sic_report::readTextField(cursor, "Name of Person Completing Checklist", 12, c.personName);
        format.readUses(cursor, c);
        sic_report::readImpacts(cursor, c.impacts, c.primaryImpact);
        sic_report::readConsiderations(cursor, c.rainfallTriggers, c.guidelineExceeded,
                                       c.additionalRisk);
        sic_report::readSentence(cursor, format.dischargeYes, 30, c.*format.discharge,
                                 YesNoAnswer::Yes);
        sic_report::readSentence(cursor, format.dischargeNo, 30, c.*format.discharge,
                                 YesNoAnswer::No);
        if (cursor.beginsWith("*", 1)) {
            break;  // the next section's heading
        }
    }
    c.takeEffectSnapshot();
    return true;
}

}  // namespace kelpwise
