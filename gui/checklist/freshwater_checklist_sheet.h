#pragma once

#include <QButtonGroup>
#include <memory>

#include "gui/checklist/checklist_sheet.h"
#include "gui/checklist/discharge_switch.h"
#include "gui/checklist/field_page.h"
#include "gui/checklist/hazard_questions.h"
#include "gui/checklist/sic_assessment_page.h"
#include "gui/ui_ports.h"
#include "sic/freshwater/freshwater_checklist.h"

namespace kelpwise {

// Page 0, Site ID.
class CFreshSICF final : public FieldPage<FreshwaterChecklist> {
public:
    explicit CFreshSICF(FreshwaterChecklist& record);
};

// Page 1, Land Use.
class CFreshSICA final : public FieldPage<FreshwaterChecklist> {
public:
    explicit CFreshSICA(FreshwaterChecklist& record);
};

// Page 2, Water Uses.
class CFreshSICB final : public FieldPage<FreshwaterChecklist> {
public:
    explicit CFreshSICB(FreshwaterChecklist& record);
};

// Page 3, Microbiological Hazards 1: questions 1 to 10.
class CFreshSICC final : public ChecklistPage {
public:
    explicit CFreshSICC(FreshwaterChecklist& record);
    void storeOnOk() override { questions_.storeAll(); }

protected:
    void firstShow() override { questions_.applyPresentRuleToAll(); }

private:
    HazardQuestions questions_;
};

// Page 4, Microbiological Hazards 2: questions 11 and 12, the upstream answer, 13 to 18.
class CFreshSICD final : public ChecklistPage {
public:
    explicit CFreshSICD(FreshwaterChecklist& record);
    void storeOnOk() override;

protected:
    void firstShow() override;

private:
    HazardQuestions questions_;
    std::unique_ptr<DischargeSwitch<FreshwaterChecklist>> upstream_;
};

// Page 5, SIC Assessment.
class CFreshSICE final : public SicAssessmentPage<FreshwaterChecklist> {
public:
    CFreshSICE(FreshwaterChecklist& record, UiPorts& ports);
};

// The freshwater Catchment Assessment Checklist.
class CFreshSICPropSheet final : public ChecklistSheet {
public:
    CFreshSICPropSheet(FreshwaterChecklist& record, UiPorts& ports, bool startAtSicPage,
                       QWidget* parent = nullptr);

protected:
    void afterOkStore() override;

private:
    FreshwaterChecklist& record_;
    CFreshSICE* sicPage_ = nullptr;
};

}  // namespace kelpwise
