#pragma once

#include <QByteArray>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <optional>
#include <span>
#include <string>

#include "report/assessment_report.h"

class QPagedPaintDevice;
class QWidget;

namespace kelpwise {

class Messages;
class ModalRunner;

// A4, or Letter where the locale measures in US units.
[[nodiscard]] QPageSize reportPageSize(const QLocale& locale);

// The report's page: the locale's size, upright, with margins of 18 mm.
[[nodiscard]] QPageLayout reportPageLayout(const QLocale& locale);

// The report's context as of today: the date, this program's version and `sourceFile`.
[[nodiscard]] ReportContext reportContextToday(const std::string& sourceFile);

// Typesets `report` on `device`, page by page, with "Page N of M" in every footer: the grades
// first, headings kept with what follows them, the chart drawn as lines and text. Returns
// whether every page was drawn.
bool renderReport(const AssessmentReport& report, QPagedPaintDevice& device);

// The same for several reports in one document, each from a page of its own, in order, "Page
// N of M" counted over all of them.
bool renderReports(std::span<const AssessmentReport> reports, QPagedPaintDevice& device);

// Writes `report` to `fileName` as a PDF on `page` (the locale's when not given), its text as
// text, so it can be selected and searched, its fonts only the letters it uses.
// `fileName` is the file's name as bytes. The PDF is made in memory and saved by saveFile()
// (common/file_save.h): a failure leaves no PDF behind, nor changes one that was there, and a
// pipe, device or folder is refused. Returns whether it was written.
// `report` as the bytes of a PDF on `page`, as writeReportPdf() saves it; nothing when a page
// cannot be drawn.
[[nodiscard]] std::optional<QByteArray> reportPdf(const AssessmentReport& report,
                                                  const QPageLayout& page);
// `reports` as one PDF, as renderReports() draws them, titled by the first; nothing when there
// is none or a page cannot be drawn.
[[nodiscard]] std::optional<QByteArray> reportsPdf(std::span<const AssessmentReport> reports,
                                                   const QPageLayout& page);

bool writeReportPdf(const AssessmentReport& report, const std::string& fileName);
bool writeReportPdf(const AssessmentReport& report, const std::string& fileName,
                    const QPageLayout& page);

// The object name of the print dialog printReport() opens.
inline constexpr const char* kPrintDialogName = "printReport";

// Opens the platform's print dialog through `runner`, with "Print to File (PDF)" chosen and
// `pdfName` as its file, and prints `report` where the user says: a PDF is written by
// writeReportPdf(), a printer is given the pages. What fails is said through `messages`.
void printReport(const AssessmentReport& report, const std::string& pdfName, ModalRunner& runner,
                 Messages& messages, QWidget* parent);

}  // namespace kelpwise
