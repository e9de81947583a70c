// kelpwise-grade: grades the MAC of many sites' data files in one run.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/task_threads.h"
#include "grade/grade_files.h"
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
    GradedFiles(const std::vector<std::string>& files, const GradeSettings& settings,
                unsigned threads)
        : files_(files),
          settings_(settings),
          done_(files.size()),
          threads_(threads),
          ahead_(4 * static_cast<std::size_t>(threads)) {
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

// Reports written and flushed on threads of their own, up to `4 * threads` at a time, while the
// next files are graded and taken up; their sites are finished in the order they came.
class ReportWriting {
public:
    explicit ReportWriting(unsigned threads) : most_(4 * std::size_t{threads}), threads_(threads) {}
    ReportWriting(const ReportWriting&) = delete;
    ReportWriting& operator=(const ReportWriting&) = delete;

    // Takes up `site`, whose report goes to `path` (nothing: it has none, or it was refused).
    void add(GradedSite site, const std::optional<std::filesystem::path>& path) {
        auto pending = std::make_unique<Pending>(Pending{std::move(site), !path});
        Pending* const writing = pending.get();
        {
            const std::lock_guard lock{mutex_};
            pending_.push_back(std::move(pending));
        }
        if (path) {
            threads_.run([this, writing, target = *path] {
                writeClaimedReport(writing->site, target);
                const std::lock_guard lock{mutex_};
                writing->written = true;
                written_.notify_all();
            });
        }
    }

    // Hands the sites whose reports are written to `finish`, oldest first, up to the first that
    // is not; waits for the oldest while too many are taken up, and with `all` for every one.
    template <typename Finish>
    void finishWritten(Finish& finish, bool all) {
        for (;;) {
            std::unique_ptr<Pending> oldest;
            {
                std::unique_lock lock{mutex_};
                if (pending_.empty() ||
                    (!all && pending_.size() <= most_ && !pending_.front()->written)) {
                    return;
                }
                written_.wait(lock, [this] { return pending_.front()->written; });
                oldest = std::move(pending_.front());
                pending_.pop_front();
            }
            finish(oldest->site);
        }
    }

private:
    struct Pending {
        GradedSite site;
        bool written = false;
    };

    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable written_;
    std::deque<std::unique_ptr<Pending>> pending_;
    TaskThreads threads_;  // last: its end waits for the writes that use the rest
};

// How many files are graded at once: one a processor this process may run on, up to 16, but no
// more than the limit on
// open files leaves room for, so that no file fails to open because the others hold the
// descriptors. Each grading holds its input open, for a moment one more (where the affinity
// mask cannot be had, the processor count is read from /sys), and with reports the report's
// folder, its old file and its temporary file.
unsigned gradingThreads(bool reports) {
    constexpr unsigned kMostThreads = 16;
    const unsigned threads = std::clamp(usableProcessors(), 1U, kMostThreads);
    const rlim_t perThread = reports ? 5 : 2;
    constexpr rlim_t kSpare = 4;  // for the C library's own, and anything opened for a moment
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= 1024 + kMostThreads * perThread) {
        return threads;
    }
    rlim_t open = 0;  // the standard descriptors and whatever else this process holds
    for (rlim_t descriptor = 0; descriptor < limit.rlim_cur; ++descriptor) {
        open += fcntl(static_cast<int>(descriptor), F_GETFD) != -1 ? 1 : 0;
    }
    const rlim_t used = open + kSpare;
    const rlim_t room = limit.rlim_cur > used ? (limit.rlim_cur - used) / perThread : 0;
    return static_cast<unsigned>(std::clamp<rlim_t>(room, 1, threads));
}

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
    GradeOptions options = *parsed.options;
    // Folders are read here, once, so that the run and its report folder see one list.
    const GradeFileList listed =
        listGradeFiles(options.files, options.combined, options.environment);
    for (const std::string& problem : listed.problems) {
        std::cerr << "kelpwise-grade: cannot list " << terminalFileName(problem) << '\n';
    }
    options.files = listed.files;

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

    const unsigned threads = gradingThreads(reports.has_value());
    // Files graded side by side share the processors: an import starts threads of its own
    // only for what the files leave free, and none at all when there are files enough.
    const auto sideBySide = static_cast<unsigned>(
        std::clamp<std::size_t>(options.files.size(), 1, std::max(threads, 1U)));
    const unsigned readThreads = sideBySide > 1 ? std::max(1U, usableProcessors() / sideBySide) : 0;
    const GradeSettings settings{.standardInputClosed = inputClosed,
                                 .environment = options.environment,
                                 .combined = options.combined,
                                 .monthFirst = options.monthFirst,
                                 .keepSamples = reports.has_value(),
                                 .columns = options.columns,
                                 .history = options.history,
                                 .readThreads = readThreads};
    // A progress line only where a person watches it, and only when there is a wait.
    const bool showProgress = options.files.size() > 1 && isatty(STDERR_FILENO) == 1;
    // The sites graded, each with its row; their assessments go once their reports are written.
    std::vector<GradedSite> rows;
    bool allGraded = listed.problems.empty();
    // A site's messages are printed once its report is written. Standard error is unbuffered:
    // they are put together first, and written at once for a file's every site.
    std::ostringstream messages;
    const auto said = [&](const GradedSite& site) {
        const GradeResult& row = site.row;
        if (showProgress && !row.messages.empty()) {
            messages << "\r\033[K";
        }
        for (const RecordedMessage& message : row.messages) {
            writeGradeMessage(messages, messageSource(row), message);
        }
        allGraded = allGraded && row.graded && !row.reportFailed;
    };
    const auto sayAll = [&messages] {
        const std::string_view text = messages.view();
        if (!text.empty()) {
            std::cerr.write(text.data(), static_cast<std::streamsize>(text.size()));
            messages.str({});
        }
    };
    const auto finish = [&](GradedSite& site) {
        said(site);
        sayAll();
        rows.push_back(std::move(site));
    };
    {
        ReportWriting writing{threads};
        GradedFiles graded{options.files, settings, threads};
        for (std::size_t i = 0; i < options.files.size(); ++i) {
            const std::string& file = options.files[i];
            if (showProgress) {
                std::cerr << "\r\033[K[" << i + 1 << '/' << options.files.size() << "] "
                          << terminalFileName(file) << std::flush;
            }
            std::vector<GradedSite> sites = graded.take(i);
            allGraded = allGraded && !sites.empty();
            if (!reports) {
                // Kept where they are: a table's many sites are not moved one by one.
                for (const GradedSite& site : sites) {
                    said(site);
                }
                sayAll();
                if (rows.empty()) {
                    rows = std::move(sites);
                } else {
                    rows.insert(rows.end(), std::make_move_iterator(sites.begin()),
                                std::make_move_iterator(sites.end()));
                }
                continue;
            }
            for (GradedSite& site : sites) {
                // Named here, in order; written on a thread of its own.
                const std::optional<std::filesystem::path> path = claimReport(site, *reports);
                writing.add(std::move(site), path);
                writing.finishWritten(finish, false);
            }
        }
        writing.finishWritten(finish, true);
    }
    if (reports) {
        if (const std::optional<std::string> failure = reports->sync()) {
            std::cerr << "kelpwise-grade: cannot flush the report folder "
                      << terminalFileName(*options.reportDir) << ": " << *failure << '\n';
            allGraded = false;
        }
    }
    if (showProgress) {
        std::cerr << "\r\033[K" << std::flush;
    }
    const OutputText out = gradeRowsText(options.format, rows, options.history, options.combined);
    const bool written = writeOutput(out.view());
    return allGraded && written ? 0 : 1;
}
