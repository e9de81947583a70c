#include "grade/grade_site.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "assessment/assessment_app.h"
#include "mac/mac_report.h"

namespace kelpwise {

std::optional<ReportFolder::FileId> ReportFolder::identityOf(const std::string& file) {
    struct stat status {};
    const int result =
        file == kStandardInput ? fstat(STDIN_FILENO, &status) : stat(file.c_str(), &status);
    if (result != 0) {
        return std::nullopt;
    }
    return FileId{status.st_dev, status.st_ino};
}

std::optional<ReportFolder> ReportFolder::open(const std::string& folder,
                                               const std::vector<std::string>& inputs,
                                               std::string& error) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = made.message();
        return std::nullopt;
    }
    ReportFolder reports{folder};
    for (const std::string& input : inputs) {
        if (const std::optional<FileId> id = identityOf(input)) {
            reports.inputs_.insert(*id);
        }
    }
    return reports;
}

std::filesystem::path ReportFolder::reportPathFor(const std::string& file) const {
    std::filesystem::path name = file == kStandardInput ? std::filesystem::path{"stdin"}
                                                        : std::filesystem::path{file}.filename();
    name += ".mac.csv";
    return folder_ / name;
}

std::optional<std::string> ReportFolder::refusal(const std::filesystem::path& path) const {
    const std::optional<FileId> id = identityOf(path.string());
    if (!id) {
        return std::nullopt;
    }
    if (inputs_.contains(*id)) {
        return "The report " + path.string() + " would replace an input file";
    }
    if (const auto report = reports_.find(*id); report != reports_.end()) {
        return "The report " + path.string() + " would replace the report of " + report->second;
    }
    return std::nullopt;
}

void ReportFolder::written(const std::filesystem::path& path, const std::string& file) {
    if (const std::optional<FileId> id = identityOf(path.string())) {
        reports_.emplace(*id, file);
    }
}

GradeResult gradeFile(const std::string& file, Environment environment, bool combined,
                      ReportFolder* reports) {
    GradeResult result;
    result.file = file;
    RecordingMessages messages;
    AssessmentApp app;
    SiteAssessment& site = app.assessment(environment);
    // The import opens files by name; standard input has one.
    const std::string source = file == kStandardInput ? "/dev/stdin" : file;
    if (combined) {
        site.importFileName = source;
    } else {
        site.mac.dataFileName = source;
    }
    const int imported =
        site.importMacData(combined ? MacSource::CombinedFile : MacSource::DataFile, messages);
    // A file read to the end whose samples are too few keeps no grade either.
    result.graded = imported == 1 && site.mac.grade != MacGrade::None;
    if (result.graded) {
        result.site = site.mac.siteName;
        result.latestSeason = site.mac.latestSeason;
        result.samples = site.mac.annualRows[kTotalRowIndex].sampleSize;
        result.hazenPercentile = site.mac.hazenPercentile;
        result.grade = gradeText(site.mac.grade);
        result.dataSetExtent = dataSetKindText(site.mac.dataSetKind);
        if (reports != nullptr) {
            const std::filesystem::path path = reports->reportPathFor(file);
            if (const std::optional<std::string> refused = reports->refusal(path)) {
                messages.show(*refused, "Report not written");
                result.reportFailed = true;
            } else {
                site.mac.reportFileName = path.string();
                result.reportFailed = !writeMacReport(site.mac, messages);
                if (!result.reportFailed) {
                    reports->written(path, file);
                }
            }
        }
    }
    result.messages = std::move(messages.entries);
    return result;
}

}  // namespace kelpwise
