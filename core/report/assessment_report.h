#pragma once

#include <string>
#include <variant>
#include <vector>

#include "report/sample_chart.h"

namespace kelpwise {

class SiteAssessment;
enum class Environment;

// The content of the report of one whole assessment, apart from how it is drawn: a title and
// blocks in reading order. Texts are bytes, as the records hold them; whoever draws the report
// turns them into text by the one rule (common/text_encoding.h).

struct ReportHeading {
    int level = 1;  // 1: a section; 2: a part of a section
    std::string text;
};

// A labelled value on a line of its own: "Site: Sunnyside Beach 18W".
struct ReportField {
    std::string key;
    std::string value;
};

// A sentence or list entry on a line of its own.
struct ReportParagraph {
    std::string text;
};

struct ReportTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;  // each as many cells as the header
    std::vector<bool> numeric;  // per column: numbers, aligned on the right; none when empty
};

// The answer first: the three grades of the site in one block, and for a follow-up what it
// asks for. The sections after it hold the detail.
struct ReportGrades {
    std::vector<ReportField> grades;  // SFRG, MAC, SIC
    std::vector<std::string> notes;
};

// The chart of the data set, drawn where the block stands: right below the "Samples" heading,
// above the exceedance table. The report places it; the renderer draws it.
struct ReportSampleChart {
    SampleChartModel chart;
};

using ReportBlock = std::variant<ReportHeading, ReportField, ReportParagraph, ReportTable,
                                 ReportSampleChart, ReportGrades>;

// What the report says about itself rather than about the site.
struct ReportContext {
    std::string date;        // the day the report is made, as it is to be printed
    std::string version;     // the program's version, "1.0"
    std::string sourceFile;  // the file the samples were read from
};

struct AssessmentReport {
    std::string title;
    std::vector<ReportBlock> blocks;
};

// The report of `site` as it stands: the MAC, the SIC with a summary of the checklist page by
// page, and the SFRG grade or the follow-up and what it asks for.
[[nodiscard]] AssessmentReport assessmentReport(const SiteAssessment& site,
                                                const ReportContext& context);

// The file a report of `site` names as its source: the MAC data file read in this run, else
// the combined file imported, else none.
[[nodiscard]] std::string reportSourceFileName(const SiteAssessment& site);

// The name a report of `site` is first offered under: its assessment's save name as a PDF.
[[nodiscard]] std::string reportFileName(const SiteAssessment& site);

}  // namespace kelpwise
