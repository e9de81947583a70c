#pragma once

#include <QLocale>
#include <QPageSize>
#include <string>

#include "report/assessment_report.h"

namespace kelpwise {

// A4, or Letter where the locale measures in US units.
[[nodiscard]] QPageSize reportPageSize(const QLocale& locale);

// The report's context as of today: the date, this program's version and `sourceFile`.
[[nodiscard]] ReportContext reportContextToday(const std::string& sourceFile);

// Writes `report` to `fileName` as a PDF of the page size of the system's locale, with
// "Page N of M" in every footer and its text as text, so it can be selected and searched.
// `fileName` is the file's name as bytes. The PDF is made in memory and saved by saveFile()
// (common/file_save.h): a failure leaves no PDF behind, nor changes one that was there, and a
// pipe, device or folder is refused. Returns whether it was written.
bool writeReportPdf(const AssessmentReport& report, const std::string& fileName);

}  // namespace kelpwise
