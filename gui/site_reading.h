#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/environment.h"
#include "gui/site_rows_model.h"

namespace kelpwise {

// The files a Sites window reads, once its inputs are listed: files named and every folder's
// data files, tables and saved assessments of the environment, through its subfolders in
// sorted path order; `problems` says which folder could not be read whole, or held none.
struct SiteFiles {
    std::vector<std::string> files;
    std::vector<std::string> problems;
};
[[nodiscard]] SiteFiles listSiteFiles(const std::vector<std::string>& inputs,
                                      Environment environment);

// Grades `file` as the grader does in `environment` (a saved assessment as with --combined),
// with every site's history: the rows of the file, in the grader's order.
[[nodiscard]] std::vector<SiteRow> gradeSiteFile(const std::string& file, Environment environment);

// Grades files one after the other on a thread of its own, handing the rows to the GUI thread
// in batches (the first file's at once, then every few milliseconds) through queued calls, so
// that the window shows the first rows of a long read at once and never waits on it. Cancel
// is checked between files; the thread is joined before cancel() returns, and by the end of
// the object.
class SiteReading final : public QObject {
    Q_OBJECT

public:
    SiteReading(std::vector<std::string> files, Environment environment, QObject* parent = nullptr);
    SiteReading(const SiteReading&) = delete;
    SiteReading& operator=(const SiteReading&) = delete;
    ~SiteReading() override;

    void start();
    // Asks the thread to stop after the file it is reading, and waits for it.
    void cancel();
    [[nodiscard]] bool running() const;
    [[nodiscard]] bool cancelled() const { return stop_->load(); }
    [[nodiscard]] std::size_t fileCount() const { return files_.size(); }
    // The reading threads of every SiteReading that have not ended yet.
    [[nodiscard]] static int liveThreads();

signals:
    // Rows of the next files read, in order, and how many files are read so far.
    void rowsRead(const std::vector<kelpwise::SiteRow>& rows, std::size_t filesRead);
    // Every file read, or the reading cancelled: no row comes after this.
    void finished(bool cancelled);

private:
    void read();  // on the thread
    void deliver(std::vector<SiteRow> rows, std::size_t filesRead, bool last);

    const std::vector<std::string> files_;
    const Environment environment_;
    // Shared with the thread, which may still be winding down while a queued delivery runs.
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<QThread> thread_;
};

}  // namespace kelpwise
