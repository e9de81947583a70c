#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/environment.h"
#include "gui/dialog_ports.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace kelpwise {

class SiteReading;
class SiteRowsFilter;
class SiteRowsModel;
struct SiteRow;

// Every site of a sample table, several data files or a folder at once, graded as the grader
// grades them: a table to sort and filter, the count per grade, the grader's csv and the
// region's report. Not modal; read on a thread of its own, with a Cancel; deleted on close.
class SitesWindow final : public QWidget {
    Q_OBJECT

public:
    SitesWindow(Environment environment, UiPorts& ports, QWidget* parent = nullptr);
    SitesWindow(const SitesWindow&) = delete;
    SitesWindow& operator=(const SitesWindow&) = delete;
    ~SitesWindow() override;

    // What a double-click or Enter on a site does: the menu opens its MAC dialog.
    std::function<void(const SiteRow& row)> openSite;

    // Reads `inputs` (files and folders), replacing the rows shown.
    void read(const std::vector<std::string>& inputs);
    [[nodiscard]] const SiteRowsModel& model() const { return *model_; }
    [[nodiscard]] const SiteReading* reading() const { return reading_; }

signals:
    // The reading ended, read whole or cancelled.
    void readingEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void openFiles();
    void openFolder();
    void cancel();
    void exportCsv();
    void writeReport();
    void siteActivated(const QModelIndex& index);
    void rowsRead(const std::vector<SiteRow>& rows, std::size_t filesRead);
    void readingFinished(bool cancelled);
    void stopReading();
    void showCounts();
    void setReadingShown(bool reading);

    Environment environment_;
    UiPorts& ports_;
    SiteRowsModel* model_;
    SiteRowsFilter* filter_;
    SiteReading* reading_ = nullptr;
    QTableView* table_ = nullptr;
    QLineEdit* textFilter_ = nullptr;
    QComboBox* gradeFilter_ = nullptr;
    QLabel* counts_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* report_ = nullptr;
};

}  // namespace kelpwise
