#pragma once

#include <QDialog>

#include "gui/ui_ports.h"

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
    // Asks for a PDF name and writes the report of the whole assessment there (Ctrl+P too).
    void printReport();

private:
    SiteAssessment& site_;
    UiPorts& ports_;
    QLabel* grade_ = nullptr;          // 1170
    QLabel* followupText_ = nullptr;   // 1168
    QPushButton* followup_ = nullptr;  // 1173
};

}  // namespace kelpwise
