/*
 * Keeps pairs of present and effect boxes in step with the rows of an ImpactState.
 * hazardQuestionGroup() makes the boxes and registers them through add(), which shows the record's
 * marks and connects the clicks; from then on applyPresentRule() decides whether an effect box can
 * be used. Setting a box in code sends no clicked signal, so the methods here write the record
 * themselves.
 */
#include "gui/checklist/hazard_questions.h"

#include <QGridLayout>

#include <algorithm>

#include "gui/widgets.h"

namespace kelpwise {

// Question k uses rows[k] with no offset. The handlers capture the number by value, since
// `question` may be gone after the call, and `this`, so the object must not move or die while its
// boxes can be clicked.
void HazardQuestions::add(const Question& question) {
    questions_.push_back(question);
    const ImpactEntry& row = impacts_.rows.at(static_cast<std::size_t>(question.number));
    question.present->setChecked(row.present);
    question.effect->setChecked(row.causesEffect);
    const int number = question.number;
    QObject::connect(question.present, &QCheckBox::clicked, question.present,
                     [this, number] { applyPresentRule(number); });
    QObject::connect(question.effect, &QCheckBox::clicked, question.effect,
                     [this, number](bool ticked) { impacts_.setCausesEffect(number, ticked); });
}

// Callers must pass a number already added, because the search result is dereferenced as found.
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
    impacts_.setPresent(number, ticked);
}

void HazardQuestions::applyPresentRuleToAll() {
    for (const Question& q : questions_) {
        applyPresentRule(q.number);
    }
}

// The order counts: unticking and setEnabled() come before applyPresentRule(), which reads both.
// Switching question 13 off clears its two boxes; switching it on again brings back an empty
// present box, not the old ticks.
void HazardQuestions::setAvailable(int number, bool available) {
    const Question& q = question(number);
    if (q.text != nullptr) {
        q.text->setEnabled(available);
    }
    if (!available) {
        q.present->setChecked(false);
    }
    q.present->setEnabled(available);
    applyPresentRule(number);
}

void HazardQuestions::storeAll() {
    for (const Question& q : questions_) {
        impacts_.setPresent(q.number, q.present->isChecked());
        impacts_.setCausesEffect(q.number, q.effect->isChecked());
    }
}

QGroupBox* hazardQuestionGroup(const QString& title, std::span<const HazardQuestionText> rows,
                               HazardQuestions& questions) {
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    const QString presentHeading = QStringLiteral("Is it present?");
    const QString effectHeading = QStringLiteral("Causes an effect?");
    grid->addWidget(plainLabel(presentHeading), 0, 1);
    grid->addWidget(plainLabel(effectHeading), 0, 2);
    int line = 1;
    for (const HazardQuestionText& row : rows) {
        QLabel* text = row.textControl != 0
                           ? numberedLabel(row.textControl, QString::fromLatin1(row.text))
                           : plainLabel(QString::fromLatin1(row.text));
        text->setWordWrap(true);
        // The boxes have no text of their own: a screen reader calls each by its question
        // and its column.
        const QString question = text->text().simplified();
        auto* present = new QCheckBox;
        present->setObjectName(QString::number(row.present));
        present->setAccessibleName(question + QStringLiteral(": ") + presentHeading);
        auto* effect = new QCheckBox;
        effect->setObjectName(QString::number(row.effect));
        effect->setAccessibleName(question + QStringLiteral(": ") + effectHeading);
        effect->setEnabled(false);
        grid->addWidget(text, line, 0);
        grid->addWidget(present, line, 1, Qt::AlignHCenter);
        grid->addWidget(effect, line, 2, Qt::AlignHCenter);
        // With textControl 0 the label is not registered, and setAvailable() then leaves the
        // wording as it is.
        questions.add({row.number, present, effect, row.textControl != 0 ? text : nullptr});
        ++line;
    }
    grid->setColumnStretch(0, 1);
    return group;
}

}  // namespace kelpwise
