#pragma once

#include <QDialog>

#include "gui/ui_ports.h"

namespace kelpwise {

class SiteAssessment;

// The menu of one environment, from which every assessment step is reached.
class EnvironmentMenuDialog : public QDialog {
    Q_OBJECT

public:
    EnvironmentMenuDialog(SiteAssessment& site, UiPorts& ports, QWidget* parent = nullptr);

    void assessMac();
    void assessSic();
    void importPreviousSicAssessment();
    void importPreviousSfrgAssessment();
    void assessSfrg();

    // Tells the next Assess SIC to start the checklist at its SIC Assessment page.
    bool openAtSicPage = false;

private:
    SiteAssessment& site_;
    UiPorts& ports_;
};

}  // namespace kelpwise
