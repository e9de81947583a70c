#pragma once

#include <ostream>
#include <vector>

#include "grade/grade_options.h"
#include "grade/grade_site.h"

namespace kelpwise {

// The rows of a run in the chosen format. csv and json are for machines: their columns and
// keys stay as they are, and numbers are written in full (the percentile to the last digit
// it holds).
void writeGradeRows(std::ostream& out, OutputFormat format, const std::vector<GradeResult>& rows);

// A message for standard error: "FILE: CAPTION: TEXT".
void writeGradeMessage(std::ostream& err, const std::string& file, const RecordedMessage& message);

}  // namespace kelpwise
