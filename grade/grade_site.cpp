#include "grade/grade_site.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>

#include "assessment/assessment_app.h"
#include "assessment/combined_file.h"
#include "common/environment_table.h"
#include "common/file_save.h"
#include "common/huge_pages.h"
#include "common/opened_input.h"
#include "common/silent_messages.h"
#include "common/task_threads.h"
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
    if (id && inputs_.contains(*id)) {
        return "The report " + path.string() + " would replace an input file";
    }
    if (id) {
        if (const auto report = reports_.find(*id); report != reports_.end()) {
            return "The report " + path.string() + " would replace the report of " + report->second;
        }
    }
    // A report claimed but not yet written is not there to be found by its identity: by the
    // file a save writes, then.
    if (const auto claimed = claimedTargets_.find(savedFile(path));
        claimed != claimedTargets_.end()) {
        return "The report " + path.string() + " would replace the report of " + claimed->second;
    }
    return std::nullopt;
}

std::string ReportFolder::savedFile(const std::filesystem::path& path) {
    const std::optional<std::string> target = fileSavedTo(path.string());
    std::error_code error;
    const std::filesystem::path file =
        std::filesystem::weakly_canonical(target.value_or(path.string()), error);
    return error ? target.value_or(path.string()) : file.string();
}

void ReportFolder::claim(const std::filesystem::path& path, const std::string& file) {
    if (const std::optional<FileId> id = identityOf(path.string())) {
        reports_.emplace(*id, file);
    }
    claimedTargets_.emplace(savedFile(path), file);
}

std::optional<std::string> ReportFolder::sync() const {
    return syncFolder(folder_.string());
}

namespace {

// `historyThreads` as GradeSettings::readThreads.
void fillRow(GradeResult& row, const MacAssessment& mac, bool graded, bool withHistory,
             unsigned historyThreads) {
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
        row.history = macHistory(mac.samples, mac.environment(), historyThreads);
    }
}

// The row of `file`, before its reading.
GradeResult rowOf(const std::string& file, std::optional<Environment> environment) {
    GradeResult row;
    row.file = file;
    row.environment = environment;
    return row;
}

// A site's row once its reading is over: the grade from `mac` where the reading imported it,
// and the messages of the reading. `row` comes with what names the site; without a MAC (its
// environment could not be settled) the row holds the messages alone. `mac` may be one a
// worker grades site after site in: the row keeps nothing of it.
GradedSite gradedSite(GradeResult row, const MacAssessment* mac, bool imported,
                      const GradeSettings& settings, RecordingMessages& messages) {
    GradedSite graded;
    graded.row = std::move(row);
    if (mac != nullptr) {
        fillRow(graded.row, *mac, imported, settings.history, settings.readThreads);
    }
    graded.row.messages = std::move(messages.entries);
    return graded;
}

// The same, the MAC kept for the site's report where it graded and the samples are wanted.
GradedSite gradedSite(GradeResult row, std::unique_ptr<MacAssessment> mac, bool imported,
                      const GradeSettings& settings, RecordingMessages& messages) {
    GradedSite graded = gradedSite(std::move(row), mac.get(), imported, settings, messages);
    if (mac && graded.row.graded && settings.keepSamples) {
        graded.mac = std::move(mac);
    }
    return graded;
}

// How many workers grade a table's sites: the file's share of the processors (readThreads;
// 0: as many as the process may run on, at most 16), but none beyond one a few dozen sites,
// as a thread costs about what grading a few sites does.
unsigned siteWorkers(std::size_t sites, unsigned readThreads) {
    constexpr unsigned kMostWorkers = 16;
    constexpr std::size_t kSitesAWorker = 32;
    const unsigned share =
        readThreads != 0 ? readThreads : std::clamp(usableProcessors(), 1U, kMostWorkers);
    return static_cast<unsigned>(
        std::clamp<std::size_t>((sites + kSitesAWorker - 1) / kSitesAWorker, 1, share));
}

// Runs `gradeOne(i, kept)` for every i below `count` on `workers` threads, this one among
// them, and gives the sites in the order of i. The workers take stretches of a few sites in
// turn, so one slow site holds up no other, and a stretch's sites share `kept`, an assessment
// that is nothing before the stretch's first. The first exception (out of memory) is thrown
// here, once every worker has ended.
template <typename GradeOne>
std::vector<GradedSite> gradeEach(std::size_t count, unsigned workers, const GradeOne& gradeOne) {
    // Room first, advised before it is touched: the rows of thousands of sites are megabytes,
    // faulted in 4 KiB at a time otherwise while this thread alone makes them.
    std::vector<GradedSite> sites;
    sites.reserve(count);
    adviseHugePages(sites.data(), count * sizeof(GradedSite));
    sites.resize(count);
    const std::size_t stretch =
        std::max<std::size_t>(count / (std::size_t{workers} * 8), std::size_t{1});
    const std::size_t stretches = (count + stretch - 1) / stretch;
    forEachInStretches(stretches, workers, 1, [&](std::size_t s) {
        std::optional<MacAssessment> kept;
        for (std::size_t i = s * stretch; i < std::min(count, (s + 1) * stretch); ++i) {
            sites[i] = gradeOne(i, kept);
        }
    });
    return sites;
}

TableOptions tableOptions(Environment environment, const GradeSettings& settings) {
    return {
        .monthFirst = settings.monthFirst, .environment = environment, .columns = settings.columns};
}

// The sites of a table read (readImportCompactTable), or the file's row where it was not.
std::vector<GradedSite> gradeTable(const std::string& file,
                                   const std::optional<CompactTable>& compact,
                                   Environment environment, const GradeSettings& settings,
                                   RecordingMessages& messages) {
    if (!compact) {
        std::vector<GradedSite> sites;
        const MacAssessment* const noMac = nullptr;  // the table was not read: messages alone
        sites.push_back(gradedSite(rowOf(file, environment), noMac, false, settings, messages));
        return sites;
    }
    const TableReadResult* const table = &compact->table;
    const unsigned workers = siteWorkers(table->sites.size(), settings.readThreads);
    // Where the sites are graded side by side, each site's history takes no threads of its own.
    GradeSettings siteSettings = settings;
    siteSettings.readThreads = workers > 1 ? 1 : settings.readThreads;
    const auto gradeOne = [&](std::size_t i, std::optional<MacAssessment>& kept) {
        const TableSite& site = table->sites[i];
        // A site whose assessment goes with its row (for its report) is graded in one of its
        // own; otherwise the worker's is used again, site after site: an import sets every
        // part of it that the row is made from.
        std::unique_ptr<MacAssessment> own;
        if (settings.keepSamples) {
            own = std::make_unique<MacAssessment>(environment);
        } else if (!kept) {
            kept.emplace(environment);
        }
        MacAssessment& mac = own ? *own : *kept;
        RecordingMessages siteMessages;
        showRowsLeftOut(*table, site, environment, siteMessages);
        const MacImportResult imported = importTableSite(mac, *compact, i, file, siteMessages);
        GradeResult row = rowOf(file, environment);
        row.tableSite = true;
        row.site = site.name;  // named in its messages whether or not it grades
        if (own) {
            return gradedSite(std::move(row), std::move(own), imported.result == 1, siteSettings,
                              siteMessages);
        }
        return gradedSite(std::move(row), &mac, imported.result == 1, siteSettings, siteMessages);
    };
    return gradeEach(table->sites.size(), workers, gradeOne);
}

}  // namespace

std::filesystem::path ReportFolder::reportPathFor(const std::string& file,
                                                  const std::string& site) {
    const std::filesystem::path base = reportPathFor(file);
    std::string stem = base.filename().string();
    stem.resize(stem.size() - std::string_view{".mac.csv"}.size());
    // Appended piece by piece: g++ 12 at -O3 takes "literal" + std::string for an overlapping
    // copy (a false -Wrestrict).
    stem += '.';
    stem += safeNamePart(site);
    // The numbers before it were refused, and what is refused stays so (inputs and claimed
    // reports only ever add up): the search goes on from there.
    int& n = nextNumber_.try_emplace(stem, 1).first->second;
    for (;; ++n) {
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

GradedSite failedFile(const std::string& file, std::optional<Environment> environment,
                      RecordedMessage message) {
    GradedSite failed;
    failed.row = rowOf(file, environment);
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

// The SIC, SFRG and follow-up of the saved assessment `file`, read by the program's own import
// of it, into an assessment of their own. Its messages are the MAC's, already said by the
// grading of the file, and are dropped here.
void fillSavedParts(GradeResult& row, const std::string& file, Environment environment) {
    AssessmentApp app;
    SiteAssessment& site = app.assessment(environment);
    SilentMessages silent;
    if (!importCombinedFile(site, file, silent)) {
        return;
    }
    row.sic = site.primaryImpactRow().categoryText;
    row.sfrg = savedSfrgGradeText(file, environment);
    if (!site.importedSfrgGrade) {
        return;
    }
    // The matrix's grade for the MAC and SIC read: a follow-up the file leaves open, or whose
    // poorer grade it holds.
    const SfrgGrade imported = *site.importedSfrgGrade;
    const SfrgGrade matrix = kSfrgMatrix[static_cast<std::size_t>(site.primaryImpactRow().category)]
                                        [static_cast<std::size_t>(site.mac.grade)];
    if (isFollowup(imported)) {
        row.followup = followupBetweenText(imported);
    } else if (isFollowup(matrix) && imported == oneStepPoorer(matrix)) {
        row.followup = followupBetweenText(matrix);
    }
}

std::vector<GradedSite> gradeSource(const std::string& file, OpenedInput& source,
                                    const GradeSettings& settings, RecordingMessages& messages) {
    std::vector<GradedSite> sites;
    if (settings.combined) {
        const std::optional<Environment> environment =
            combinedEnvironment(file, settings.environment, messages);
        std::unique_ptr<MacAssessment> mac;
        bool imported = false;
        if (environment) {
            AssessmentApp app;
            SiteAssessment& site = app.assessment(*environment);
            site.importFileName = file;
            // A file read to the end whose samples are too few keeps no grade either.
            imported = importMacData(site.mac, source, MacSource::CombinedFile, messages, nullptr,
                                     settings.readThreads)
                           .result == 1;
            mac = std::make_unique<MacAssessment>(std::move(site.mac));
        }
        GradedSite graded =
            gradedSite(rowOf(file, environment), std::move(mac), imported, settings, messages);
        // Standard input is read once, above: its SIC and SFRG cannot be read again.
        if (environment && file != kStandardInput) {
            fillSavedParts(graded.row, file, *environment);
        }
        sites.push_back(std::move(graded));
        return sites;
    }
    // Without --combined the options hold an environment.
    const Environment environment = settings.environment.value_or(Environment::Freshwater);
    // A large file is first read as a table for as long as no line after its first may begin
    // with a date. Read so to its end, it holds no data line: it is the table that the search
    // for one would leave, read once instead of twice. Otherwise it is read as before.
    if (source.regular() && source.size() > LineReader::kBlockSize) {
        bool noDataLine = false;
        std::optional<CompactTable> compact;
        try {
            compact = readImportCompactTable(source, tableOptions(environment, settings), messages,
                                             settings.readThreads, &noDataLine);
        } catch (const std::exception&) {
            noDataLine =
                false;  // read as before, which meets the same failure if it is the table's
        }
        if (noDataLine) {
            return gradeTable(file, compact, environment, settings, messages);
        }
    }
    auto mac = std::make_unique<MacAssessment>(environment);
    mac->dataFileName = file;
    const MacImportResult imported = importMacDataLines(
        *mac, source, messages, settings.readThreads,
        settings.keepSamples || settings.history ? SamplesKept::All : SamplesKept::None);
    if (imported.noDataLine) {
        return gradeTable(file,
                          readImportCompactTable(source, tableOptions(environment, settings),
                                                 messages, settings.readThreads),
                          environment, settings, messages);
    }
    sites.push_back(gradedSite(rowOf(file, environment), std::move(mac), imported.result == 1,
                               settings, messages));
    return sites;
}

// Standard input that is not a regular file (a pipe) is read whole before it is graded, up to
// kHeldInputLimit: beyond that it is refused at once, with the way around it.
std::optional<std::string> holdStandardInput(OpenedInput& input) {
    if (input.failure()) {
        return "Cannot read standard input: " + *input.failure();
    }
    if (input.regular() || input.wholeText()) {
        return std::nullopt;
    }
    if (input.heldError() != 0) {
        return "Cannot read standard input: " + systemErrorText(input.heldError());
    }
    return "Standard input holds more than " + std::to_string(kHeldInputLimit >> 20U) +
           " MiB; name the file or redirect it (- <FILE) instead of piping it";
}

}  // namespace

std::vector<GradedSite> gradeFile(const std::string& file, const GradeSettings& settings) {
    RecordingMessages messages;
    std::vector<GradedSite> sites;
    try {
        if (file == kStandardInput && settings.standardInputClosed) {
            sites.push_back(
                failedFile(file, settings.environment,
                           {"Standard input is closed: there is nothing to read as -", "Error"}));
            return sites;
        }
        // The file is opened once, and every reader reads that opening.
        std::optional<OpenedInput> input;
        if (file == kStandardInput) {
            input.emplace(OpenedInput::StandardInput{});
            if (const std::optional<std::string> error = holdStandardInput(*input)) {
                sites.push_back(failedFile(file, settings.environment, {*error, "Error"}));
                return sites;
            }
        } else {
            input.emplace(file);
        }
        return gradeSource(file, *input, settings, messages);
    } catch (const std::bad_alloc&) {
        // What was graded goes, and the file is not graded.
        sites.clear();
        try {
            GradedSite failed =
                failedFile(file, settings.environment,
                           {"Not enough memory to import MAC data file " + file, "Error"});
            failed.row.messages.insert(failed.row.messages.begin(), messages.entries.begin(),
                                       messages.entries.end());
            sites.push_back(std::move(failed));
        } catch (const std::bad_alloc&) {
            sites.clear();
        }
        return sites;
    }
}

std::optional<std::filesystem::path> claimReport(GradedSite& site, ReportFolder& reports) {
    if (!site.row.graded || !site.mac) {
        return std::nullopt;
    }
    const std::filesystem::path path = site.row.tableSite
                                           ? reports.reportPathFor(site.row.file, site.row.site)
                                           : reports.reportPathFor(site.row.file);
    if (const std::optional<std::string> refused = reports.refusal(path)) {
        site.row.messages.push_back({*refused, "Report not written"});
        site.row.reportFailed = true;
        site.mac.reset();
        return std::nullopt;
    }
    reports.claim(path, site.row.file);
    return path;
}

void writeClaimedReport(GradedSite& site, const std::filesystem::path& path) {
    RecordingMessages messages;
    site.mac->reportFileName = path.string();
    site.row.reportFailed = !writeMacReport(*site.mac, messages, SaveOptions{.syncFolder = false});
    for (RecordedMessage& message : messages.entries) {
        site.row.messages.push_back(std::move(message));
    }
    site.mac.reset();  // its samples are needed no more
}

}  // namespace kelpwise
