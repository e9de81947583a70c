/*
 * Lists the data files behind a set of inputs, grades each into rows, and runs that grading on a
 * worker thread. SiteReading's thread collects rows in read() and passes them to deliver(), which
 * queues them to the object's own thread, where the signals are emitted. The stop flag, checked
 * between files, is how cancel() reaches the worker.
 */
#include "gui/site_reading.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "assessment/combined_file.h"
#include "common/folder_files.h"
#include "grade/grade_files.h"

namespace kelpwise {

namespace {

// Atomic because start() raises it on the caller's thread and the worker lowers it on its own.
std::atomic<int> liveReadingThreads{0};

// How long rows wait on the thread before they are handed over: often enough that the table
// grows as the files are read, seldom enough that the GUI thread is not kept busy inserting.
constexpr std::chrono::milliseconds kBatchInterval{50};

}  // namespace

SiteFiles listSiteFiles(const std::vector<std::string>& inputs, Environment environment) {
    SiteFiles listed;
    const auto wanted = [environment](const std::string& name) {
        return isGradedFileName(name, false, environment) ||
               isGradedFileName(name, true, environment);
    };
    for (const std::string& input : inputs) {
        std::error_code error;
        // With an error code this does not throw: a missing or unreadable path counts as no folder
        // and is listed as a file, unfiltered by name.
        if (!std::filesystem::is_directory(input, error)) {
            listed.files.push_back(input);
            continue;
        }
        const FolderFiles found = filesUnder(input, wanted);
        if (!found.error.empty()) {
            listed.problems.push_back(input + ": " + found.error);
        } else if (found.files.empty()) {
            listed.problems.push_back(input +
                                      ": no data files (.csv, .txt, .tsv) or saved assessments "
                                      "in it");
        }
        // Files found are kept even when the folder also reported an error. Duplicates stay: a
        // file both named and found in a folder is listed twice.
        listed.files.insert(listed.files.end(), found.files.begin(), found.files.end());
    }
    return listed;
}

std::vector<SiteRow> gradeSiteFile(const std::string& file, Environment environment) {
    const bool saved = combinedFileEnvironment(file).has_value();
    GradeSettings settings;
    settings.environment = environment;
    settings.combined = saved;
    settings.history = true;  // for the history column; the csv leaves it out
    std::vector<SiteRow> rows;
    std::size_t index = 0;
    for (GradedSite& site : gradeFile(file, settings)) {
        // The index restarts with each file: three sites get 0, 1 and 2.
        rows.push_back({std::move(site.row), saved, index++});
    }
    return rows;
}

SiteReading::SiteReading(std::vector<std::string> files, Environment environment, QObject* parent)
    : QObject(parent), files_(std::move(files)), environment_(environment) {}

// Joining here keeps the worker from using files_ after it is gone; it can block until the current
// file is graded.
SiteReading::~SiteReading() {
    cancel();
}

// One run per object: thread_ is never reset, so a later call does nothing, even after the reading
// has ended.
void SiteReading::start() {
    if (thread_) {
        return;
    }
    ++liveReadingThreads;
    thread_.reset(QThread::create([this] {
        read();
        --liveReadingThreads;
    }));
    thread_->start();
}

void SiteReading::cancel() {
    stop_->store(true);
    if (thread_) {
        thread_->wait();
    }
}

// Can turn false while the last rows and finished() are still queued.
bool SiteReading::running() const {
    return thread_ && !thread_->isFinished();
}

int SiteReading::liveThreads() {
    return liveReadingThreads.load();
}

void SiteReading::read() {
    std::vector<SiteRow> batch;
    auto handedOver = std::chrono::steady_clock::now();
    std::size_t read = 0;
    for (const std::string& file : files_) {
        if (stop_->load()) {
            break;
        }
        for (SiteRow& row : gradeSiteFile(file, environment_)) {
            batch.push_back(std::move(row));
        }
        ++read;
        const auto now = std::chrono::steady_clock::now();
        // Time is checked only after a whole file. With files done at 10, 30 and 70 ms, the first
        // goes at 10, the second waits (20 ms), and both remaining go at 70 (60 ms).
        if (read == 1 || now - handedOver >= kBatchInterval) {
            deliver(std::exchange(batch, {}), read, false);
            handedOver = now;
        }
    }
    // Sent even with no rows, since it carries the finished signal; after a cancel it still hands
    // over rows already graded.
    deliver(std::move(batch), read, true);
}

void SiteReading::deliver(std::vector<SiteRow> rows, std::size_t filesRead, bool last) {
    // Shared, so copying the queued call does not copy the rows.
    auto held = std::make_shared<std::vector<SiteRow>>(std::move(rows));
    // Queued to this object's thread; dropped with the object if it goes first.
    QMetaObject::invokeMethod(
        this,
        [this, held, filesRead, last] {
            emit rowsRead(*held, filesRead);
            if (last) {
                // Judged by the count: 4 of 10 files read means cancelled, but a cancel during the
                // last file gives false.
                emit finished(filesRead < files_.size());
            }
        },
        Qt::QueuedConnection);
}

}  // namespace kelpwise
