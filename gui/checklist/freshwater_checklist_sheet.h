#pragma once

#include <memory>

#include "gui/checklist/checklist_sheet.h"
#include "gui/checklist/discharge_switch.h"
#include "gui/checklist/field_page.h"
#include "gui/checklist/hazard_questions.h"
#include "gui/checklist/land_use_page.h"
#include "gui/checklist/sic_assessment_page.h"
#include "gui/checklist/site_id_page.h"
#include "gui/dialog_ports.h"
#include "sic/freshwater/freshwater_checklist.h"

namespace kelpwise {

// Page 0, Site ID: choosing the type of site goes into the record at once.
class FreshwaterSiteIdPage final : public SiteIdPage {
public:
    explicit FreshwaterSiteIdPage(FreshwaterChecklist& record);
};

// Page 2, Water Uses.
class FreshwaterWaterUsesPage final : public FieldPage {
public:
    explicit FreshwaterWaterUsesPage(FreshwaterChecklist& record);
};

// Page 3, Microbiological Hazards 1: questions 1 to 10.
class FreshwaterHazards1Page final : public ChecklistPage {
public:
    explicit FreshwaterHazards1Page(FreshwaterChecklist& record);
    void storeOnOk() override { questions_.storeAll(); }

protected:
    void firstShow() override { questions_.applyPresentRuleToAll(); }

private:
    HazardQuestions questions_;
};

// Page 4, Microbiological Hazards 2: questions 11 and 12, the upstream answer, 13 to 18.
class FreshwaterHazards2Page final : public ChecklistPage {
public:
    explicit FreshwaterHazards2Page(FreshwaterChecklist& record);
    void storeOnOk() override;

protected:
    void firstShow() override;

private:
    HazardQuestions questions_;
    std::unique_ptr<DischargeSwitch> upstream_;
};

// Page 5, SIC Assessment.
class FreshwaterSicAssessmentPage final : public SicAssessmentPage {
public:
    FreshwaterSicAssessmentPage(FreshwaterChecklist& record, UiPorts& ports);

protected:
    bool writeReport(Messages& messages) override;

private:
    FreshwaterChecklist& record_;
};

// The freshwater Catchment Assessment Checklist.
class FreshwaterChecklistSheet final : public ChecklistSheet {
public:
    FreshwaterChecklistSheet(FreshwaterChecklist& record, UiPorts& ports, bool startAtSicPage,
                             QWidget* parent = nullptr);

protected:
    void afterOkStore() override { sicPage_->afterSheetStored(); }

private:
    FreshwaterSicAssessmentPage* sicPage_ = nullptr;
};

}  // namespace kelpwise
