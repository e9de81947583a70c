#include "grade/grade_site.h"

#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string_view>
#include <system_error>

#include "assessment/assessment_app.h"
#include "mac/mac_import.h"
#include "mac/mac_report.h"
#include "mac/site_report_name.h"
#include "mac/table_import.h"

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

namespace {

void fillRow(GradeResult& row, const MacAssessment& mac, bool graded) {
    row.graded = graded && mac.grade != MacGrade::None;
    if (!row.graded) {
        return;
    }
    row.site = mac.siteName;
    row.latestSeason = mac.latestSeason;
    row.samples = mac.annualRows[kTotalRowIndex].sampleSize;
    for (std::size_t i = 0; i < row.seasonSamples.size(); ++i) {
        row.seasonSamples[i] = mac.annualRows[i].sampleSize;
    }
    row.hazenPercentile = mac.hazenPercentile;
    row.grade = gradeText(mac.grade);
    row.dataSetExtent = dataSetKindText(mac.dataSetKind);
}

std::vector<GradedSite> gradeTable(const std::string& file, const std::string& source,
                                   const GradeSettings& settings, RecordingMessages& messages) {
    std::vector<GradedSite> sites;
    const std::optional<TableReadResult> table =
        readImportTable(source, TableOptions{.monthFirst = settings.monthFirst}, messages);
    if (!table) {
        GradedSite failed;
        failed.row.file = file;
        failed.row.messages = std::move(messages.entries);
        sites.push_back(std::move(failed));
        return sites;
    }
    sites.reserve(table->sites.size());
    for (const TableSite& site : table->sites) {
        GradedSite graded;
        graded.row.file = file;
        graded.row.tableSite = true;
        graded.row.site = site.name;  // named in its messages whether or not it grades
        auto mac = std::make_unique<MacAssessment>(settings.environment);
        RecordingMessages siteMessages;
        const MacImportResult imported = importTableSite(*mac, site, source, siteMessages);
        fillRow(graded.row, *mac, imported.result == 1);
        graded.row.messages = std::move(siteMessages.entries);
        if (graded.row.graded && settings.keepSamples) {
            graded.mac = std::move(mac);
        }
        sites.push_back(std::move(graded));
    }
    return sites;
}

}  // namespace

std::filesystem::path ReportFolder::reportPathFor(const std::string& file,
                                                  const std::string& site) const {
    const std::filesystem::path base = reportPathFor(file);
    std::string stem = base.filename().string();
    stem.resize(stem.size() - std::string_view{".mac.csv"}.size());
    stem += "." + safeNamePart(site);
    for (int n = 1;; ++n) {
        std::filesystem::path path =
            folder_ / (stem + (n == 1 ? std::string{} : "-" + std::to_string(n)) + ".mac.csv");
        if (!refusal(path)) {
            return path;
        }
    }
}

std::vector<GradedSite> gradeFile(const std::string& file, const GradeSettings& settings) {
    // The import opens files by name; standard input has one.
    const std::string source = file == kStandardInput ? "/dev/stdin" : file;
    RecordingMessages messages;
    std::vector<GradedSite> sites;
    try {
        if (settings.combined) {
            AssessmentApp app;
            SiteAssessment& site = app.assessment(settings.environment);
            site.importFileName = source;
            GradedSite graded;
            graded.row.file = file;
            // A file read to the end whose samples are too few keeps no grade either.
            fillRow(graded.row, site.mac,
                    site.importMacData(MacSource::CombinedFile, messages) == 1);
            if (graded.row.graded && settings.keepSamples) {
                graded.mac = std::make_unique<MacAssessment>(std::move(site.mac));
            }
            graded.row.messages = std::move(messages.entries);
            sites.push_back(std::move(graded));
            return sites;
        }
        auto mac = std::make_unique<MacAssessment>(settings.environment);
        mac->dataFileName = source;
        const MacImportResult imported = importMacDataLines(*mac, source, messages);
        if (imported.noDataLine) {
            return gradeTable(file, source, settings, messages);
        }
        GradedSite graded;
        graded.row.file = file;
        fillRow(graded.row, *mac, imported.result == 1);
        if (graded.row.graded && settings.keepSamples) {
            graded.mac = std::move(mac);
        }
        graded.row.messages = std::move(messages.entries);
        sites.push_back(std::move(graded));
        return sites;
    } catch (const std::bad_alloc&) {
        // What was graded goes, and the file is not graded.
        sites.clear();
        GradedSite failed;
        failed.row.file = file;
        try {
            failed.row.messages = std::move(messages.entries);
            failed.row.messages.push_back(
                {"Not enough memory to import MAC data file " + source, "Error"});
            sites.push_back(std::move(failed));
        } catch (const std::bad_alloc&) {
            sites.clear();
        }
        return sites;
    }
}

void writeReport(GradedSite& site, ReportFolder& reports) {
    if (!site.row.graded || !site.mac) {
        return;
    }
    const std::filesystem::path path = site.row.tableSite
                                           ? reports.reportPathFor(site.row.file, site.row.site)
                                           : reports.reportPathFor(site.row.file);
    RecordingMessages messages;
    if (const std::optional<std::string> refused = reports.refusal(path)) {
        messages.show(*refused, "Report not written");
        site.row.reportFailed = true;
    } else {
        site.mac->reportFileName = path.string();
        site.row.reportFailed = !writeMacReport(*site.mac, messages);
        if (!site.row.reportFailed) {
            reports.written(path, site.row.file);
        }
    }
    for (RecordedMessage& message : messages.entries) {
        site.row.messages.push_back(std::move(message));
    }
    site.mac.reset();  // its samples are needed no more
}

}  // namespace kelpwise
