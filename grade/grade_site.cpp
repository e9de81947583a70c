#include "grade/grade_site.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <new>
#include <string_view>
#include <system_error>

#include "assessment/assessment_app.h"
#include "assessment/combined_file.h"
#include "common/environment_table.h"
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

void fillRow(GradeResult& row, const MacAssessment& mac, bool graded, bool withHistory) {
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
    row.certainty = mac.certainty;
    if (withHistory) {
        row.history = macHistory(mac.samples, mac.environment());
    }
}

std::vector<GradedSite> gradeTable(const std::string& file, const std::string& source,
                                   Environment environment, const GradeSettings& settings,
                                   RecordingMessages& messages) {
    std::vector<GradedSite> sites;
    const std::optional<TableReadResult> table =
        readImportTable(source,
                        TableOptions{.monthFirst = settings.monthFirst,
                                     .environment = environment,
                                     .columns = settings.columns},
                        messages);
    if (!table) {
        GradedSite failed;
        failed.row.file = file;
        failed.row.environment = environment;
        failed.row.messages = std::move(messages.entries);
        sites.push_back(std::move(failed));
        return sites;
    }
    sites.reserve(table->sites.size());
    for (const TableSite& site : table->sites) {
        GradedSite graded;
        graded.row.file = file;
        graded.row.tableSite = true;
        graded.row.environment = environment;
        graded.row.site = site.name;  // named in its messages whether or not it grades
        auto mac = std::make_unique<MacAssessment>(environment);
        RecordingMessages siteMessages;
        showRowsLeftOut(*table, site, environment, siteMessages);
        const MacImportResult imported = importTableSite(*mac, site, source, siteMessages);
        fillRow(graded.row, *mac, imported.result == 1, settings.history);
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
    // Appended piece by piece: g++ 12 at -O3 takes "literal" + std::string for an overlapping
    // copy (a false -Wrestrict).
    stem += '.';
    stem += safeNamePart(site);
    for (int n = 1;; ++n) {
        std::string name = stem;
        if (n > 1) {
            name += '-';
            name += std::to_string(n);
        }
        std::filesystem::path path = folder_ / (name + ".mac.csv");
        if (!refusal(path)) {
            return path;
        }
    }
}

namespace {

// Standard input as a file the import can open by name, as often as it reads it. A regular
// file is opened again where it lies (/dev/stdin), at any size; anything else, a pipe above
// all, can be read only once, so it is read into a memory file first, whose name in
// /proc/self/fd the import opens: the data-file reader and the table reader then read the
// same bytes, and the import needs no second way in.
class StandardInputFile {
public:
    StandardInputFile() = default;
    StandardInputFile(const StandardInputFile&) = delete;
    StandardInputFile& operator=(const StandardInputFile&) = delete;
    ~StandardInputFile() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }

    // Makes standard input ready to be opened by path(); false, and `error` says why, when
    // it cannot be held.
    bool open(std::string& error) {
        struct stat status {};
        // A regular standard input is opened by name; so is one that cannot be looked at,
        // and the import says what fails.
        if (fstat(STDIN_FILENO, &status) != 0 || S_ISREG(status.st_mode)) {
            path_ = "/dev/stdin";
            return true;
        }
        descriptor_ = memfd_create("kelpwise-grade-stdin", MFD_CLOEXEC);
        if (descriptor_ < 0) {
            error = "Cannot hold standard input: " + std::string{std::strerror(errno)};
            return false;
        }
        path_ = "/proc/self/fd/" + std::to_string(descriptor_);
        std::vector<char> buffer(std::size_t{1} << 16U);
        std::size_t total = 0;
        for (;;) {
            const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                error = "Cannot read standard input: " + std::string{std::strerror(errno)};
                return false;
            }
            if (got == 0) {
                return true;
            }
            total += static_cast<std::size_t>(got);
            if (total > kStandardInputLimit) {
                error = "Standard input holds more than " +
                        std::to_string(kStandardInputLimit >> 20U) +
                        " MiB; name the file or redirect it (- <FILE) instead of piping it";
                return false;
            }
            for (std::size_t done = 0; done < static_cast<std::size_t>(got);) {
                const ssize_t put =
                    write(descriptor_, buffer.data() + done, static_cast<std::size_t>(got) - done);
                if (put < 0 && errno == EINTR) {
                    continue;
                }
                if (put < 0) {
                    error = "Cannot hold standard input: " + std::string{std::strerror(errno)};
                    return false;
                }
                done += static_cast<std::size_t>(put);
            }
        }
    }

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    int descriptor_ = -1;
    std::string path_;
};

GradedSite failedFile(const std::string& file, std::optional<Environment> environment,
                      RecordedMessage message) {
    GradedSite failed;
    failed.row.file = file;
    failed.row.environment = environment;
    failed.row.messages.push_back(std::move(message));
    return failed;
}

// The environment a combined file is graded in: the one its extension names, else the one
// given; nothing, with the file's message, when they disagree or there is neither.
std::optional<Environment> combinedEnvironment(const std::string& file,
                                               std::optional<Environment> given,
                                               RecordingMessages& messages) {
    const auto word = [](Environment environment) {
        return std::string{environment == Environment::Freshwater ? "freshwater" : "marine"};
    };
    const auto extension = [](Environment environment) {
        return std::string{environmentTable(environment).sfrgFile.extension};
    };
    const std::optional<Environment> named = combinedFileEnvironment(file);
    if (named && given && *named != *given) {
        messages.show(
            file + " is a " + word(*named) + " assessment; --" + word(*given) + " was given",
            "Wrong environment");
        return std::nullopt;
    }
    if (!named && !given) {
        messages.show(file + " has no ." + extension(Environment::Freshwater) +
                          " (freshwater) or ." + extension(Environment::Marine) +
                          " (marine) extension; give --freshwater or --marine",
                      "Unknown environment");
        return std::nullopt;
    }
    return named ? named : given;
}

std::vector<GradedSite> gradeSource(const std::string& file, const std::string& source,
                                    const GradeSettings& settings, RecordingMessages& messages) {
    std::vector<GradedSite> sites;
    if (settings.combined) {
        GradedSite graded;
        graded.row.file = file;
        graded.row.environment = combinedEnvironment(file, settings.environment, messages);
        if (graded.row.environment) {
            AssessmentApp app;
            SiteAssessment& site = app.assessment(*graded.row.environment);
            site.importFileName = source;
            // A file read to the end whose samples are too few keeps no grade either.
            const bool imported = site.importMacData(MacSource::CombinedFile, messages) == 1;
            fillRow(graded.row, site.mac, imported, settings.history);
            if (graded.row.graded && settings.keepSamples) {
                graded.mac = std::make_unique<MacAssessment>(std::move(site.mac));
            }
        }
        graded.row.messages = std::move(messages.entries);
        sites.push_back(std::move(graded));
        return sites;
    }
    // Without --combined the options hold an environment.
    const Environment environment = settings.environment.value_or(Environment::Freshwater);
    auto mac = std::make_unique<MacAssessment>(environment);
    mac->dataFileName = source;
    const MacImportResult imported = importMacDataLines(*mac, source, messages);
    if (imported.noDataLine) {
        return gradeTable(file, source, environment, settings, messages);
    }
    GradedSite graded;
    graded.row.file = file;
    graded.row.environment = environment;
    fillRow(graded.row, *mac, imported.result == 1, settings.history);
    if (graded.row.graded && settings.keepSamples) {
        graded.mac = std::move(mac);
    }
    graded.row.messages = std::move(messages.entries);
    sites.push_back(std::move(graded));
    return sites;
}

// Every `name` in `text` made `shown`.
void replaceAll(std::string& text, const std::string& name, std::string_view shown) {
    for (std::size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + shown.size())) {
        text.replace(at, name.size(), shown);
    }
}

}  // namespace

std::vector<GradedSite> gradeFile(const std::string& file, const GradeSettings& settings) {
    RecordingMessages messages;
    std::vector<GradedSite> sites;
    // The import opens files by name; standard input is given one, and its messages name it
    // as the command line does.
    StandardInputFile input;
    const auto nameStandardInput = [&input](std::vector<RecordedMessage>& shown) {
        if (!input.path().empty()) {
            for (RecordedMessage& message : shown) {
                replaceAll(message.text, input.path(), kStandardInput);
            }
        }
    };
    try {
        if (file != kStandardInput) {
            return gradeSource(file, file, settings, messages);
        }
        if (settings.standardInputClosed) {
            sites.push_back(
                failedFile(file, settings.environment,
                           {"Standard input is closed: there is nothing to read as -", "Error"}));
            return sites;
        }
        std::string error;
        if (!input.open(error)) {
            sites.push_back(failedFile(file, settings.environment, {error, "Error"}));
            return sites;
        }
        sites = gradeSource(file, input.path(), settings, messages);
        for (GradedSite& site : sites) {
            nameStandardInput(site.row.messages);
        }
        return sites;
    } catch (const std::bad_alloc&) {
        // What was graded goes, and the file is not graded.
        sites.clear();
        try {
            GradedSite failed =
                failedFile(file, settings.environment,
                           {"Not enough memory to import MAC data file " + file, "Error"});
            failed.row.messages.insert(failed.row.messages.begin(), messages.entries.begin(),
                                       messages.entries.end());
            nameStandardInput(failed.row.messages);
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
