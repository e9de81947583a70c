#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "gui/dialog_ports.h"

class QLabel;

namespace kelpwise {

class SiteAssessment;
class SitesWindow;
struct SiteRow;

// The menu of one environment, from which every assessment step is reached.
class EnvironmentMenuDialog : public QDialog {
    Q_OBJECT

public:
    EnvironmentMenuDialog(SiteAssessment& site, UiPorts& ports, QWidget* parent = nullptr);

    void assessMac();
    // Opens the Sites window, not modal, over this menu; a site opened from it comes here.
    SitesWindow* assessManySites();
    // Opens the MAC dialog with the site of `row` imported, as Assess MAC would import its file
    // (a table's site already chosen); a saved assessment is imported whole first.
    void assessListedSite(const SiteRow& row);
    // Opens the MAC dialog with `fileName` imported, once this menu shows.
    void assessMacOnShow(const std::string& fileName);
    void assessSic();
    void importPreviousSicAssessment();
    void importPreviousSfrgAssessment();
    void assessSfrg();

    // Tells the next Assess SIC to start the checklist at its SIC Assessment page.
    bool openAtSicPage = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runMacDialog(const std::optional<std::string>& fileName);
    void runMacDialog(const std::optional<std::string>& fileName, UiPorts& ports);

    SiteAssessment& site_;
    std::optional<std::string> macFileOnShow_;
    QLabel* status_ = nullptr;  // 1304: what the last import did
    UiPorts& ports_;
};

}  // namespace kelpwise
