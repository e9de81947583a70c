#pragma once

#include <QRadioButton>

#include "common/answers.h"
#include "gui/checklist/hazard_questions.h"

namespace kelpwise {

// The Yes/No question of a Hazards 2 page about water flowing in (a freshwater upstream
// discharge, a marine river): No switches a range of questions off and clears their marks,
// Yes switches them on again. The page keeps its own answer, which its OK store writes over
// the record.
template <typename Checklist>
class DischargeSwitch {
public:
    struct Questions {
        int first;
        int last;
    };

    DischargeSwitch(Checklist& record, YesNoAnswer Checklist::*field,
                    void (Checklist::*answerInRecord)(YesNoAnswer), HazardQuestions& questions,
                    Questions range, QRadioButton* yes, QRadioButton* no)
        : record_(record),
          field_(field),
          answerInRecord_(answerInRecord),
          questions_(questions),
          range_(range),
          yes_(yes),
          no_(no),
          answer_(record.*field) {
        // Until the page has started, the switched questions stay off.
        for (int k = range_.first; k <= range_.last; ++k) {
            const HazardQuestions::Question& q = questions_.question(k);
            if (q.text != nullptr) {
                q.text->setEnabled(false);
            }
            q.present->setEnabled(false);
        }
        QObject::connect(yes_, &QRadioButton::clicked, yes_, [this] { answer(YesNoAnswer::Yes); });
        QObject::connect(no_, &QRadioButton::clicked, no_, [this] { answer(YesNoAnswer::No); });
    }

    // The page's first showing: the record's answer as it is now, applied as a click would.
    void start() {
        answer_ = record_.*field_;
        if (answer_ == YesNoAnswer::Yes || answer_ == YesNoAnswer::No) {
            (answer_ == YesNoAnswer::Yes ? yes_ : no_)->setChecked(true);
            answer(answer_);
        }
    }

    void answer(YesNoAnswer given) {
        answer_ = given;
        (record_.*answerInRecord_)(given);
        for (int k = range_.first; k <= range_.last; ++k) {
            questions_.setAvailable(k, given == YesNoAnswer::Yes);
        }
    }

    void store() { record_.*field_ = answer_; }

private:
    Checklist& record_;
    YesNoAnswer Checklist::*field_;
    void (Checklist::*answerInRecord_)(YesNoAnswer);
    HazardQuestions& questions_;
    Questions range_;
    QRadioButton* yes_;
    QRadioButton* no_;
    YesNoAnswer answer_;
};

}  // namespace kelpwise
