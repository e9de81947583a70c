#pragma once

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <array>
#include <functional>
#include <string>

#include "common/environment_table.h"
#include "gui/checklist/bound_controls.h"
#include "gui/checklist/checklist_page.h"
#include "gui/dialog_ports.h"
#include "sic/impact_state.h"
#include "sic/shared_checklist.h"

namespace kelpwise {

// The last page of a checklist sheet: the further considerations, the primary impact, the
// SIC, and the SIC report. The grading itself is the impact state's; each environment's page
// writes its own report.
class SicAssessmentPage : public ChecklistPage {
public:
    // The record's parts the page works on: the answers, the impacts, the report's name.
    struct Record {
        FurtherConsiderations& further;
        ImpactState& impacts;
        std::string& sicOutputFileName;
    };

    SicAssessmentPage(Record record, const ConsiderationFields& questions, FileType sicFile,
                      UiPorts& ports);

    void storeOnOk() override;
    // After the sheet's OK has stored every page: answers changed since Calculate SIC, once
    // this page has been seen, drop the SIC.
    void afterSheetStored();
    void calculateSic();
    void saveSic();
    // Called once a save has written the report.
    std::function<void()> onSaved = [] {};
    // Empties the status line: something changed since the save it tells of.
    void clearStatus();

protected:
    void firstShow() override { refresh(); }
    void laterShow() override;
    void afterTakingValues() override { refresh(); }
    // Saves the SIC report to the record's sicOutputFileName; whether it was written.
    virtual bool writeReport(Messages& messages) = 0;

private:
    void refresh();
    void show(const SicRefresh& view);

    Record record_;
    const ConsiderationFields& questions_;
    FileType sicFile_;
    UiPorts& ports_;
    QListWidget* list_ = nullptr;
    ListBinding* listBinding_ = nullptr;
    std::array<RadioBinding<YesNoAnswer>*, 3> answers_{};
    std::array<QLabel*, 3> resultLabels_{};
    QLabel* status_ = nullptr;  // 1302: what the last save did
    // The list's row is the page's own: no record field holds it, and it is never stored.
    int listRow_ = -1;
};

}  // namespace kelpwise
