#include "common/file_save.h"
#include "common/line_writer.h"
#include "common/messages.h"
#include "common/placeholders.h"
#include "mac/mac_assessment.h"
#include "mac/mac_environment.h"

namespace kelpwise {

std::string MacAssessment::macReportText() const {
    LineWriter out;
    out.value(siteName.empty() ? kNoSiteLocation : siteName).endLine();
    out.text(kMacSectionHeading).endLine();
    out.text("Annual exceedance information\n");
    out.text(macEnvironment(environment_).reportTableHeading).endLine();
    for (std::size_t i = 0; i < annualRows.size(); ++i) {
        const AnnualExceedanceRow& row = annualRows[i];
        out.text(i == kTotalRowIndex ? "Total," : "Year,").value(row.season).text(",");
        out.value(row.sampleSize).text(",").value(row.exceedBetween).text(",");
        out.value(row.exceedAbove).text(",").value(row.percentCompliant).endLine();
    }
    out.text("\nAssessment Results\n");
    out.text("Microbiological Assessment Grade  -  ").text(gradeText(grade)).endLine();
    out.text("Hazen Percentile Result  -  ").value(hazenPercentile).endLine();
    out.text("Data Set Extent - ").text(dataSetKindText(dataSetKind)).endLine();
    out.text("\nInput Data\nyear,month,day,count,method,depth\n");
    for (const MacSample& sample : samples) {
        out.value(sample.year).text(",").value(sample.month).text(",").value(sample.day);
        out.text(",").value(sample.countText).text(",");
        out.value(std::string_view{&sample.method, 1}).text(",");
        out.value(std::string_view{&sample.depth, 1}).endLine();
    }
    return out.content();
}

bool MacAssessment::writeMacReport() const {
    if (!saveFile(reportFileName, macReportText())) {
        messages_.show("Error", "Error opening MAC data export file " + reportFileName);
        return false;
    }
    return true;
}

}  // namespace kelpwise
