#include "grade/grade_site.h"

#include <system_error>

#include "app/assessment_app.h"

namespace kelpwise {

namespace {

bool isOneOf(const std::filesystem::path& target, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        std::error_code error;
        if (std::filesystem::equivalent(target, input, error)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::filesystem::path reportPathFor(const std::string& reportDir, const std::string& file) {
    std::filesystem::path name = std::filesystem::path{file}.filename();
    name += ".mac.csv";
    return std::filesystem::path{reportDir} / name;
}

GradeResult gradeFile(const std::string& file, Environment environment, bool combined,
                      const std::optional<std::filesystem::path>& reportPath,
                      const std::vector<std::string>& inputs) {
    GradeResult result;
    result.file = file;
    RecordingMessages messages;
    AssessmentApp app{messages};
    SiteAssessment& site = app.assessment(environment);
    if (combined) {
        site.importFileName = file;
    } else {
        site.mac.dataFileName = file;
    }
    const int imported = site.importMacData(combined);
    // A file read to the end whose samples are too few keeps no grade either.
    result.graded = imported == 1 && site.mac.grade != MacGrade::None;
    if (result.graded) {
        result.site = site.mac.siteName;
        result.latestSeason = site.mac.latestSeason;
        result.samples = site.mac.annualRows[kTotalRowIndex].sampleSize;
        result.hazenPercentile = site.mac.hazenPercentile;
        result.grade = gradeText(site.mac.grade);
        result.dataSetExtent = dataSetKindText(site.mac.dataSetKind);
        if (reportPath) {
            if (isOneOf(*reportPath, inputs)) {
                messages.show("The report " + reportPath->string() + " would replace an input file",
                              "Report not written");
                result.reportFailed = true;
            } else {
                site.mac.reportFileName = reportPath->string();
                result.reportFailed = !site.mac.writeMacReport(false);
            }
        }
    }
    result.messages = std::move(messages.entries);
    return result;
}

}  // namespace kelpwise
