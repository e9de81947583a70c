#pragma once

#include <QDialog>
#include <string>

#include "gui/dialog_ports.h"

class QDragEnterEvent;
class QDropEvent;
class QLabel;

namespace kelpwise {

class GradeBySeasonView;
class SampleChartView;
class SiteAssessment;

// The MAC assessment of one environment: import a data file, show the annual exceedance
// table and the results, save the MAC report. Everything shown is read from the record.
class MacDialog : public QDialog {
    Q_OBJECT

public:
    // `siteNameText` is the opener's copy of the site name; siteNameText() gives back what
    // the dialog shows when it ends with OK.
    MacDialog(SiteAssessment& site, UiPorts& ports, const std::string& siteNameText,
              QWidget* parent = nullptr);

    [[nodiscard]] std::string siteNameText() const { return siteNameText_; }

    // Imports `fileName` (in the current folder) as "Import data" does with a chosen file.
    void importFile(const std::string& fileName);

    void refreshTable();
    // The results and the chart, which shows the percentile once the results are shown.
    void refreshResults();

private:
    void importData();
    void calculateMac();
    void saveReport();
    void accept() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QLabel* cell(int number) const;
    void showSiteName(const std::string& bytes);

    SiteAssessment& site_;
    UiPorts& ports_;
    std::string siteNameText_;
    SampleChartView* chart_;
    std::string shownSiteName_;    // the bytes control 1186 shows, kept when OK reads it back
    QLabel* status_ = nullptr;     // 1301: what the last save did
    QLabel* certainty_ = nullptr;  // how sure the grade is
    GradeBySeasonView* bySeason_ = nullptr;  // the MAC at every season's end
};

}  // namespace kelpwise
