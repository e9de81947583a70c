#pragma once

#include <functional>
#include <string>

#include "common/answers.h"
#include "common/line_writer.h"
#include "common/messages.h"
#include "sic/checklist_fields.h"
#include "sic/impact_state.h"
#include "sic/report_fields.h"
#include "sic/shared_checklist.h"
#include "sic/sic_source.h"

namespace kelpwise::sic_report {

// The frame that the freshwater and marine SIC reports share: the site line, the SIC and its
// impacts, the site ID, then each environment's land and water uses, then the further
// considerations and the discharge sentence.

// The site line, the SIC with its impacts, and the site ID.
void writeHead(LineWriter& out, const SiteId& site, const ImpactState& impacts);
// The further considerations and the discharge sentence, then the last line end.
void writeTail(LineWriter& out, const FurtherConsiderations& further,
               const ConsiderationFields& considerations, YesNoAnswer discharge,
               const AnswerSentences& dischargeSentences);
// Saves a report, replacing the file.
bool saveReport(const std::string& fileName, const std::string& text, Messages& messages);

// What a read of the SIC section fills: the parts both checklists have, and the two things
// each does its own way.
struct SectionRecord {
    SiteId& site;
    ImpactState& impacts;
    FurtherConsiderations& further;
    const ConsiderationFields& considerations;
    YesNoAnswer& discharge;
    const AnswerSentences& dischargeSentences;
    std::function<void()> resetForImport;
    std::function<void(ReportCursor&)> readUses;  // the land and water uses of a line
};

// Restores a checklist from the SIC section of `fileName`. A combined file's first line
// belongs to another section, so the location is not read from it. A file without the section
// changes nothing: the record is reset only once the section is found.
bool readSection(const std::string& fileName, SicSource source, const SectionRecord& record,
                 Messages& messages);

}  // namespace kelpwise::sic_report
