#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/environment.h"
#include "common/recording_messages.h"

namespace kelpwise {

// What grading one file gave: its row of the output and the messages it raised.
struct GradeResult {
    std::string file;
    bool graded = false;
    std::string site;
    int latestSeason = 0;
    int samples = 0;  // in the five latest seasons
    double hazenPercentile = 0.0;
    std::string grade;
    std::string dataSetExtent;
    bool reportFailed = false;
    std::vector<RecordedMessage> messages;
};

// The FILE that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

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
    // Why the report may not be written to `path`; nothing when it may.
    [[nodiscard]] std::optional<std::string> refusal(const std::filesystem::path& path) const;
    // Notes that the report of `file` has been written to `path`.
    void written(const std::filesystem::path& path, const std::string& file);

private:
    using FileId = std::pair<dev_t, ino_t>;
    explicit ReportFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // The device and inode of an existing file (kStandardInput: standard input's); nothing
    // when there is none.
    static std::optional<FileId> identityOf(const std::string& file);

    std::filesystem::path folder_;
    std::set<FileId> inputs_;
    std::map<FileId, std::string> reports_;  // each report written, and whose report it is
};

// Grades `file` (kStandardInput: standard input) in an assessment of its own, with the
// desktop program's import. With `reports`, a graded site's MAC report is written there,
// unless the folder refuses it.
[[nodiscard]] GradeResult gradeFile(const std::string& file, Environment environment, bool combined,
                                    ReportFolder* reports);

}  // namespace kelpwise
