/*
 * Declares the marine sheet and the pages it adapts to a MarineChecklist. The pages work on that
 * record by reference, so it must outlive the sheet. Once OK has stored the pages, the sheet
 * passes control to its SIC page, which lets the impact state react to changed answers.
 */
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <memory>

#include "gui/checklist/checklist_sheet.h"
#include "gui/checklist/discharge_switch.h"
#include "gui/checklist/field_page.h"
#include "gui/checklist/hazard_questions.h"
#include "gui/checklist/land_use_page.h"
#include "gui/checklist/sic_assessment_page.h"
#include "gui/checklist/site_id_page.h"
#include "gui/dialog_ports.h"
#include "sic/marine/marine_checklist.h"

namespace kelpwise {

// Page 0, Site ID.
class MarineSiteIdPage final : public SiteIdPage {
public:
    explicit MarineSiteIdPage(MarineChecklist& record);
};

// Page 2, Water Uses: the beach answer switches its measurements on and off.
class MarineWaterUsesPage final : public FieldPage {
public:
    explicit MarineWaterUsesPage(MarineChecklist& record);

protected:
    void firstShow() override;

private:
    void answerBeach(YesNoAnswer answer);

    MarineChecklist& record_;
    RadioBinding<YesNoAnswer>* beach_ = nullptr;
    std::array<QLabel*, 4> beachLabels_{};
    std::array<QLineEdit*, 4> beachEdits_{};
};

// Page 3, Microbiological Hazards 1: questions 1 to 9.
class MarineHazards1Page final : public ChecklistPage {
public:
    explicit MarineHazards1Page(MarineChecklist& record);
    void storeOnOk() override { questions_.storeAll(); }

protected:
    void firstShow() override { questions_.applyPresentRuleToAll(); }

private:
    HazardQuestions questions_;
};

// Page 4, Microbiological Hazards 2: the river answer, questions 10 to 17.
class MarineHazards2Page final : public ChecklistPage {
public:
    explicit MarineHazards2Page(MarineChecklist& record);
    void storeOnOk() override;

protected:
    void firstShow() override;

private:
    HazardQuestions questions_;
    // Declared after questions_, so it is destroyed before it: members go in reverse order of
    // declaration.
    std::unique_ptr<DischargeSwitch> river_;
};

// Page 5, SIC Assessment.
class MarineSicAssessmentPage final : public SicAssessmentPage {
public:
    MarineSicAssessmentPage(MarineChecklist& record, UiPorts& ports);

protected:
    // Called by saveSic() once the chosen name is in the record. Returning true shows the saved
    // message and runs onSaved; returning false leaves the status line as it was.
    bool writeReport(Messages& messages) override;

private:
    // Separate from the base class's private record_, which holds references to just three parts
    // of a checklist.
    MarineChecklist& record_;
};

// The marine Catchment Assessment Checklist.
class MarineChecklistSheet final : public ChecklistSheet {
public:
    MarineChecklistSheet(MarineChecklist& record, UiPorts& ports, bool startAtSicPage,
                         QWidget* parent = nullptr);

protected:
    // sicPage_ is used without a null check, so it must be set before OK can be pressed.
    void afterOkStore() override { sicPage_->afterSheetStored(); }

private:
    MarineSicAssessmentPage* sicPage_ = nullptr;
};

}  // namespace kelpwise
