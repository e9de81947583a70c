/*
 * Ties a Yes/No pair of buttons to a range of hazard questions. A click, or the record's answer at
 * `start`, goes through `answer`, which keeps the answer, passes it to the impact state and
 * switches the questions.
 */
#include "gui/checklist/discharge_switch.h"

namespace kelpwise {

DischargeSwitch::DischargeSwitch(YesNoAnswer& discharge, ImpactState& impacts, QuestionRange range,
                                 HazardQuestions& questions, QRadioButton* yes, QRadioButton* no)
    : discharge_(discharge),
      impacts_(impacts),
      range_(range),
      questions_(questions),
      yes_(yes),
      no_(no),
      answer_(discharge) {
    // Until the page has started, the switched questions stay off.
    for (int k = range_.first; k <= range_.last; ++k) {
        const HazardQuestions::Question& q = questions_.question(k);
        // A question may have no text widget, but `present` is required.
        if (q.text != nullptr) {
            q.text->setEnabled(false);
        }
        q.present->setEnabled(false);
    }
    // `clicked` fires for the user's clicks but not for `setChecked`, which is why `start` calls
    // `answer` itself.
    QObject::connect(yes_, &QRadioButton::clicked, yes_, [this] { answer(YesNoAnswer::Yes); });
    QObject::connect(no_, &QRadioButton::clicked, no_, [this] { answer(YesNoAnswer::No); });
}

void DischargeSwitch::start() {
    // Read again here, since the record may have changed after construction. With neither Yes nor
    // No, no button is checked and the questions stay off.
    answer_ = discharge_;
    if (answer_ == YesNoAnswer::Yes || answer_ == YesNoAnswer::No) {
        (answer_ == YesNoAnswer::Yes ? yes_ : no_)->setChecked(true);
        answer(answer_);
    }
}

void DischargeSwitch::answer(YesNoAnswer given) {
    answer_ = given;
    impacts_.answerDischarge(given, discharge_, range_);
    for (int k = range_.first; k <= range_.last; ++k) {
        questions_.setAvailable(k, given == YesNoAnswer::Yes);
    }
}

}  // namespace kelpwise
