// kelpwise-grade: grades the MAC of many sites' data files in one run.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/task_threads.h"
#include "grade/grade_options.h"
#include "grade/grade_output.h"
#include "grade/grade_site.h"

namespace {

using namespace kelpwise;

// The files are graded on several threads, and taken up here in argument order, so that
// reports are named, messages printed and rows listed as one thread would. Only a few files
// run ahead of the one taken up, which bounds the samples held for their reports.
class GradedFiles {
public:
    GradedFiles(const std::vector<std::string>& files, const GradeSettings& settings)
        : files_(files),
          settings_(settings),
          done_(files.size()),
          threads_(std::clamp(std::thread::hardware_concurrency(), 1U, 16U)),
          ahead_(4 * static_cast<std::size_t>(
                         std::clamp(std::thread::hardware_concurrency(), 1U, 16U))) {
        // Standard input is read by one grading at a time, as any file: nothing to share.
        for (std::size_t i = 0; i < std::min(ahead_, files_.size()); ++i) {
            start(i);
        }
    }
    GradedFiles(const GradedFiles&) = delete;
    GradedFiles& operator=(const GradedFiles&) = delete;

    // The sites of file `i`, once graded; files are taken in order.
    std::vector<GradedSite> take(std::size_t i) {
        std::vector<GradedSite> sites;
        {
            std::unique_lock lock{mutex_};
            graded_.wait(lock, [&] { return done_[i].has_value(); });
            sites = std::move(*done_[i]);
            done_[i].reset();
        }
        if (i + ahead_ < files_.size()) {
            start(i + ahead_);
        }
        return sites;
    }

private:
    void start(std::size_t i) {
        threads_.run([this, i] {
            std::vector<GradedSite> sites = gradeFile(files_[i], settings_);
            const std::lock_guard lock{mutex_};
            done_[i] = std::move(sites);
            graded_.notify_all();
        });
    }

    const std::vector<std::string>& files_;
    const GradeSettings settings_;
    std::mutex mutex_;
    std::condition_variable graded_;
    std::vector<std::optional<std::vector<GradedSite>>> done_;
    TaskThreads threads_;  // last: its end waits for the tasks that use the rest
    const std::size_t ahead_;
};

// Writes `text` to standard output whole: true, or false with a message that gives the
// system's reason. A full disk or a closed pipe is a failure of the run, never a silent one.
bool writeOutput(std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = write(STDOUT_FILENO, text.data(), text.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            std::cerr << "kelpwise-grade: cannot write the output: " << std::strerror(errno)
                      << '\n';
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// A standard descriptor that was closed when the program started is held open on /dev/null,
// read-only: otherwise the first file a grading thread opens would take its number, and
// standard input would read that file, or the output be written into it. Reading the held
// descriptor finds nothing, and writing to it fails, so nothing is lost in silence. Returns
// whether standard input was closed.
bool holdClosedStandardDescriptors() {
    bool inputClosed = false;
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        inputClosed = inputClosed || descriptor == STDIN_FILENO;
        // open() takes the lowest free number, which is this one; where /dev/null cannot
        // be opened the descriptor stays closed, as it was.
        const int held = open("/dev/null", O_RDONLY);
        if (held >= 0 && held != descriptor) {
            close(held);
        }
    }
    return inputClosed;
}

}  // namespace

int main(int argc, char** argv) {
    const bool inputClosed = holdClosedStandardDescriptors();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const ParsedGradeOptions parsed = parseGradeOptions(arguments);
    if (parsed.help) {
        return writeOutput(std::string{gradeUsage()} + '\n' + std::string{gradeHelp()}) ? 0 : 1;
    }
    if (parsed.version) {
        return writeOutput(std::string{gradeVersion()} + '\n') ? 0 : 1;
    }
    if (!parsed.options) {
        std::cerr << "kelpwise-grade: " << parsed.error << '\n' << gradeUsage();
        return 2;
    }
    const GradeOptions& options = *parsed.options;

    std::optional<ReportFolder> reports;
    if (options.reportDir) {
        std::string error;
        reports = ReportFolder::open(*options.reportDir, options.files, error);
        if (!reports) {
            std::cerr << "kelpwise-grade: cannot make the report folder "
                      << terminalFileName(*options.reportDir) << ": " << error << '\n';
            return 1;
        }
    }

    const GradeSettings settings{.standardInputClosed = inputClosed,
                                 .environment = options.environment,
                                 .combined = options.combined,
                                 .monthFirst = options.monthFirst,
                                 .keepSamples = reports.has_value(),
                                 .columns = options.columns,
                                 .history = options.history};
    // A progress line only where a person watches it, and only when there is a wait.
    const bool showProgress = options.files.size() > 1 && isatty(STDERR_FILENO) == 1;
    std::vector<GradeResult> rows;
    rows.reserve(options.files.size());
    bool allGraded = true;
    GradedFiles graded{options.files, settings};
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        const std::string& file = options.files[i];
        if (showProgress) {
            std::cerr << "\r\033[K[" << i + 1 << '/' << options.files.size() << "] "
                      << terminalFileName(file) << std::flush;
        }
        std::vector<GradedSite> sites = graded.take(i);
        allGraded = allGraded && !sites.empty();
        for (GradedSite& site : sites) {
            if (reports) {
                writeReport(site, *reports);
            }
            GradeResult& row = site.row;
            if (showProgress && !row.messages.empty()) {
                std::cerr << "\r\033[K";
            }
            for (const RecordedMessage& message : row.messages) {
                writeGradeMessage(std::cerr, messageSource(row), message);
            }
            allGraded = allGraded && row.graded && !row.reportFailed;
            rows.push_back(std::move(row));
        }
    }
    if (showProgress) {
        std::cerr << "\r\033[K" << std::flush;
    }
    std::ostringstream out;
    writeGradeRows(out, options.format, rows, options.history);
    const bool written = writeOutput(out.view());
    return allGraded && written ? 0 : 1;
}
