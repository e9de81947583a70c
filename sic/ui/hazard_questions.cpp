/*
 * Keeps pairs of check boxes, present and effect, in step with a record by question number. add()
 * ticks a pair from the record and connects it, so that a user's click reaches the record at once;
 * storeAll() writes both ticks of every pair again. applyPresentRule() clears and disables the
 * effect box while present is unticked.
 */
#include "sic/ui/hazard_questions.h"

#include <algorithm>

namespace kelpwise {

void HazardQuestions::add(const Question& question) {
    questions_.push_back(question);
    question.present->setChecked(record_.present(question.number));
    question.effect->setChecked(record_.causesEffect(question.number));
    const int number = question.number;
    // setChecked() does not emit clicked, so ticks changed by code do not run these handlers. They
    // capture this, which must stay valid as long as the boxes can be clicked.
    QObject::connect(question.present, &QCheckBox::clicked, question.present,
                     [this, number] { applyPresentRule(number); });
    QObject::connect(question.effect, &QCheckBox::clicked, question.effect,
                     [this, number](bool ticked) { record_.setCausesEffect(number, ticked); });
}

// The number must have been added before, as the search result is dereferenced directly.
const HazardQuestions::Question& HazardQuestions::question(int number) const {
    return *std::find_if(questions_.begin(), questions_.end(),
                         [number](const Question& q) { return q.number == number; });
}

void HazardQuestions::applyPresentRule(int number) {
    const Question& q = question(number);
    const bool ticked = q.present->isChecked();
    if (!ticked) {
        q.effect->setChecked(false);
    }
    q.effect->setEnabled(ticked && q.present->isEnabled());
    record_.setPresent(number, ticked);
}

void HazardQuestions::applyPresentRuleToAll() {
    for (const Question& q : questions_) {
        applyPresentRule(q.number);
    }
}

void HazardQuestions::setAvailable(int number, bool available) {
    const Question& q = question(number);
    if (q.text != nullptr) {
        q.text->setEnabled(available);
    }
    if (!available) {
        q.present->setChecked(false);
    }
    // Comes before applyPresentRule(), which reads isEnabled() to set the effect box.
    q.present->setEnabled(available);
    applyPresentRule(number);
}

void HazardQuestions::storeAll() {
    for (const Question& q : questions_) {
        record_.setPresent(q.number, q.present->isChecked());
        record_.setCausesEffect(q.number, q.effect->isChecked());
    }
}

}  // namespace kelpwise
