#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "grade/grade_options.h"
#include "grade/grade_site.h"

namespace kelpwise {

// The rows of a run in the chosen format. Every text is UTF-8: the bytes of a file name, site
// name or message that are valid UTF-8 stay, every other byte is read as Windows-1252. The
// table is for people: its columns are counted in characters and control characters are
// shown as escapes. csv and json are for machines: their columns and keys stay as they are,
// and numbers are written in full (the percentile to the last digit it holds).
// With `history`, a row for each graded site's every season end (GradeResult::history). With
// `combined` the table also shows each saved assessment's SIC and SFRG; csv and json always
// carry them (sic, sfrg, followup), empty or null where a row has none.
void writeGradeRows(std::ostream& out, OutputFormat format, const std::vector<GradeResult>& rows,
                    bool history = false, bool combined = false);

// A message for standard error: "FILE: CAPTION: TEXT", control characters shown as escapes
// but for the message's own line breaks.
void writeGradeMessage(std::ostream& err, const std::string& file, const RecordedMessage& message);

// What a row's messages name: its file, and for a sample table's site "FILE [SITE]".
[[nodiscard]] std::string messageSource(const GradeResult& row);

// A file name as the terminal may show it.
[[nodiscard]] std::string terminalFileName(const std::string& file);

}  // namespace kelpwise
