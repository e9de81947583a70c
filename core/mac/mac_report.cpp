/*
 * Builds the MAC report as text and saves it. macReportText only reads the assessment and
 * assembles the whole report in memory; writeMacReport hands the finished text to saveFileOrSay
 * with the message for a failed opening. The sample lines come last.
 */
#include "mac/mac_report.h"

#include "common/file_save.h"
#include "common/line_writer.h"
#include "common/messages.h"
#include "common/no_site_location.h"
#include "mac/mac_environment.h"

namespace kelpwise {

std::string macReportText(const MacAssessment& mac) {
    LineWriter out;
    out.value(mac.siteName.empty() ? kNoSiteLocation : mac.siteName).endLine();
    out.text(kMacSectionHeading).endLine();
    out.text("Annual exceedance information\n");
    out.text(macEnvironment(mac.environment()).reportTableHeading).endLine();
    for (std::size_t i = 0; i < mac.annualRows.size(); ++i) {
        const AnnualExceedanceRow& row = mac.annualRows[i];
        // A row is labelled by its position alone: the one at kTotalRowIndex is the total,
        // whatever its season holds.
        out.text(i == kTotalRowIndex ? "Total," : "Year,").value(row.season).text(",");
        out.value(row.sampleSize).text(",").value(row.exceedBetween).text(",");
        out.value(row.exceedAbove).text(",").value(row.percentCompliant).endLine();
    }
    out.text("\nAssessment Results\n");
    out.text("Microbiological Assessment Grade  -  ").text(gradeText(mac.grade)).endLine();
    out.text("Hazen Percentile Result  -  ").value(mac.hazenPercentile).endLine();
    out.text("Data Set Extent - ").text(dataSetKindText(mac.dataSetKind)).endLine();
    out.text("\nInput Data\nyear,month,day,count,method,depth\n");
    for (const MacSample& sample : mac.samples) {
        out.value(sample.year).text(",").value(sample.month).text(",").value(sample.day);
        // The text of the count, not its number: `<10` counts as 10, and the number would lose the
        // sign.
        out.text(",").value(sample.countText).text(",");
        // The method is a single char with no terminator after it, so it goes out as a view of
        // length one.
        out.value(std::string_view{&sample.method, 1}).text(",");
        out.value(std::string_view{&sample.depth, 1}).endLine();
    }
    return out.content();
}

bool writeMacReport(const MacAssessment& mac, Messages& messages, const SaveOptions& options) {
    return saveFileOrSay(mac.reportFileName, macReportText(mac), messages,
                         "Error opening MAC data export file " + mac.reportFileName, options);
}

}  // namespace kelpwise
