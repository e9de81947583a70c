#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <span>
#include <vector>

#include "sic/impact_state.h"

namespace kelpwise {

// The hazard questions of a page: each has an "Is it present?" and a "Causes an effect?" box
// (and maybe a text that is enabled and disabled with it), and each click writes its
// impact row at once.
class HazardQuestions {
public:
    struct Question {
        int number;
        QCheckBox* present;
        QCheckBox* effect;
        QLabel* text = nullptr;
    };
    // The boxes of question k show and set row k of `impacts`.
    explicit HazardQuestions(ImpactState& impacts) : impacts_(impacts) {}

    // Adds a question whose boxes show the record's marks and follow the click rules.
    void add(const Question& question);
    // Ticked: the effect box becomes available. Unticked: the effect box is unticked and
    // disabled, and both marks of the row are cleared.
    void applyPresentRule(int number);
    void applyPresentRuleToAll();
    // A question switched off by a discharge answer of No, or on again by Yes.
    void setAvailable(int number, bool available);
    // The OK store: every row as the boxes show it.
    void storeAll();

    [[nodiscard]] const Question& question(int number) const;

private:
    ImpactState& impacts_;
    std::vector<Question> questions_;
};

// One hazard question as a page lays it out.
struct HazardQuestionText {
    int number;
    const char* text;
    int present;
    int effect;
    int textControl = 0;  // 0: the text has no number of its own
};

// A group of hazard questions in rows: text, "Is it present?", "Causes an effect?". The
// effect boxes start disabled, until the present-box rule has run.
QGroupBox* hazardQuestionGroup(const QString& title, std::span<const HazardQuestionText> rows,
                               HazardQuestions& questions);

// Whether `rows` ask the questions of `range`, each once and in order: checked while compiling
// against the hazard pages of the checklist's layout, which the summary lists.
consteval bool asksRange(std::span<const HazardQuestionText> rows, QuestionRange range) {
    int next = range.first;
    for (const HazardQuestionText& row : rows) {
        if (row.number != next) {
            return false;
        }
        ++next;
    }
    return next == range.last + 1;
}

}  // namespace kelpwise
