#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/environment.h"
#include "common/recording_messages.h"
#include "grade/grade_options.h"
#include "mac/mac_assessment.h"
#include "mac/mac_history.h"
#include "table/sample_table_columns.h"

namespace kelpwise {

// What grading one file, or one site of a sample table, gave: its row of the output and the
// messages it raised.
struct GradeResult {
    std::string file;
    bool graded = false;
    bool tableSite = false;  // a site of a sample table: its messages name the site
    // The environment the row was graded in; nothing when none could be settled (a combined
    // file whose extension disagrees with the environment given, or names none).
    std::optional<Environment> environment;
    std::string site;
    int latestSeason = 0;
    int samples = 0;  // in the five latest seasons
    // The exceedance table's sample size of each of the five seasons, the latest first.
    std::array<int, kMacSeasons> seasonSamples{};
    double hazenPercentile = 0.0;
    std::string grade;
    std::string dataSetExtent;
    std::optional<GradeCertainty> certainty;  // how sure the grade is
    std::vector<SeasonGrade> history;         // with --history: the MAC at every season's end
    // With --combined, what the saved assessment holds beside its MAC, as the program's
    // Import of a saved assessment reads it: the SIC category, the SFRG grade's text as saved,
    // and the two grades a follow-up lies between ("Fair and Poor", whether it is still open or
    // settled on the poorer). Nothing where the file holds none, or was not read as one.
    std::optional<std::string> sic;
    std::optional<std::string> sfrg;
    std::optional<std::string> followup;
    bool reportFailed = false;
    std::vector<RecordedMessage> messages;
};

// The folder --report-dir names, and the files it must not replace: the run's inputs and the
// reports it has written. Files are told apart by device and inode, found once for each
// input, so checking a report costs the same however many inputs there are.
class ReportFolder {
public:
    // The folder, made first with its parents if it is missing; nothing when it cannot be
    // made, and `error` says why, in the system's words.
    [[nodiscard]] static std::optional<ReportFolder> open(const std::string& folder,
                                                          const std::vector<std::string>& inputs,
                                                          std::string& error);

    // Where the report of `file` goes: FOLDER/NAME.mac.csv, NAME being the file's name without
    // its folders; standard input's report is stdin.mac.csv.
    [[nodiscard]] std::filesystem::path reportPathFor(const std::string& file) const;
    // Where the report of `site` of the sample table `file` goes: FOLDER/NAME.SITE.mac.csv,
    // SITE being the site's name with every byte but A-Z, a-z, 0-9, '.', '_' and '-' made '_'
    // and at most 64 bytes; where that would replace an input or a report of the run, NAME.SITE-2
    // and on, so that every site of a run gets a report of its own. The numbers a name has
    // taken are counted, so that each site of a thousand of the same name costs the same.
    [[nodiscard]] std::filesystem::path reportPathFor(const std::string& file,
                                                      const std::string& site);
    // Why the report may not be written to `path`; nothing when it may.
    [[nodiscard]] std::optional<std::string> refusal(const std::filesystem::path& path) const;
    // Notes that the report of `file` goes to `path`, before it is written: no later report
    // of the run may replace it, whether or not its writing succeeds.
    void claim(const std::filesystem::path& path, const std::string& file);
    // Flushes the folder once every report is written: nothing, or the system's reason.
    [[nodiscard]] std::optional<std::string> sync() const;

private:
    using FileId = std::pair<dev_t, ino_t>;
    explicit ReportFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // The device and inode of an existing file (kStandardInput: standard input's); nothing
    // when there is none.
    static std::optional<FileId> identityOf(const std::string& file);
    // The file a report saved to `path` is, links followed, in one spelling.
    static std::string savedFile(const std::filesystem::path& path);

    std::filesystem::path folder_;
    std::set<FileId> inputs_;
    std::map<FileId, std::string> reports_;  // each report claimed, and whose report it is
    // The files a claimed report that did not exist yet will be (after following links).
    std::map<std::string, std::string> claimedTargets_;
    std::map<std::string, int> nextNumber_;  // by NAME.SITE: the first number not yet known taken
};

struct GradeSettings {
    bool standardInputClosed = false;  // the program started with no standard input
    // The environment given; nothing with --combined alone, each file naming its own.
    std::optional<Environment> environment;
    bool combined = false;      // the files are combined assessment files
    bool monthFirst = false;    // a sample table's dates written with / - . are month first
    bool keepSamples = false;   // keep each graded site's assessment, for its report
    TableColumnChoice columns;  // a sample table's columns, where chosen
    bool history = false;       // keep the MAC at every season's end of each graded site
    // The threads a file's import may start besides its own (0: as suits the machine; 1:
    // none, when files are already graded side by side on the processors).
    unsigned readThreads = 0;
};

// One row of the output, with the assessment it was graded in when asked for.
struct GradedSite {
    GradeResult row;
    std::unique_ptr<MacAssessment> mac;
};

// Grades `file` (kStandardInput: standard input), with the desktop program's import, in an
// assessment of its own: one row. A combined file is graded in the environment its extension
// names (.fws freshwater, .all marine), or the one given where it names none; a given one
// that disagrees, or none at all, is the file's error. Every file is opened once and read from
// that opening; standard input that is a pipe is held in memory whole (up to kHeldInputLimit)
// first, and messages name it -. A data
// file in which no data line is found is read as a sample table, and every site of it is graded on
// its own: a row per site, in the order each first appears (one row, not graded, when the table
// cannot be read). Safe to call on several threads at once.
[[nodiscard]] std::vector<GradedSite> gradeFile(const std::string& file,
                                                const GradeSettings& settings);

// Names the report of a graded site (its assessment kept) in `reports`, in the order of the
// run, and claims the name: its path, or nothing when the site has no report or the folder
// refuses it (the row's message then says why, sets reportFailed, and the samples go).
[[nodiscard]] std::optional<std::filesystem::path> claimReport(GradedSite& site,
                                                               ReportFolder& reports);
// Writes the report of `site` to the `path` claimReport gave, on any thread, flushing the file
// but not the folder (ReportFolder::sync does, once): what went wrong is the row's message, and
// sets reportFailed.
void writeClaimedReport(GradedSite& site, const std::filesystem::path& path);

}  // namespace kelpwise
