#pragma once

#include <QRadioButton>

#include "common/answers.h"
#include "gui/checklist/hazard_questions.h"
#include "sic/impact_state.h"

namespace kelpwise {

// The Yes/No question of a Hazards 2 page about water flowing in (a freshwater upstream
// discharge, a marine river): No switches a range of questions off and clears their marks,
// Yes switches them on again. The page keeps its own answer, which its OK store writes over
// the record's.
class DischargeSwitch {
public:
    DischargeSwitch(YesNoAnswer& discharge, ImpactState& impacts, QuestionRange range,
                    HazardQuestions& questions, QRadioButton* yes, QRadioButton* no);

    // The page's first showing: the record's answer as it is now, applied as a click would.
    void start();
    void answer(YesNoAnswer given);
    void store() { discharge_ = answer_; }

private:
    YesNoAnswer& discharge_;
    ImpactState& impacts_;
    QuestionRange range_;
    HazardQuestions& questions_;
    QRadioButton* yes_;
    QRadioButton* no_;
    YesNoAnswer answer_;
};

}  // namespace kelpwise
