#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "gui/dialog_ports.h"

class QLabel;
class QPushButton;

namespace kelpwise {

class SiteAssessment;

// The last step of an assessment: the MAC and SIC results, the SFRG from them, the settling of
// a follow-up, and the save of the whole assessment into one combined file.
class SfrgDialog : public QDialog {
    Q_OBJECT

public:
    SfrgDialog(SiteAssessment& site, UiPorts& ports, QWidget* parent = nullptr);

    void calculateSfrg();
    void irreconcilableFollowup();
    void saveAssessment();
    // Asks for a name and saves the whole assessment as one combined file; the name saved
    // to, or nothing. The welcome dialog's question before unsaved work is dropped saves so.
    static std::optional<std::string> saveAs(SiteAssessment& site, UiPorts& ports);
    // Asks for a PDF name and writes the report of the whole assessment there (Ctrl+P too).
    void printReport();

private:
    SiteAssessment& site_;
    UiPorts& ports_;
    void showGrade();
    void showStatus(const QString& text);

    QLabel* grade_ = nullptr;          // 1170
    QLabel* between_ = nullptr;        // 1305: the two grades of a follow-up
    QLabel* status_ = nullptr;         // 1303: what the last save did
    QLabel* followupText_ = nullptr;   // 1168
    QPushButton* followup_ = nullptr;  // 1173
};

}  // namespace kelpwise
