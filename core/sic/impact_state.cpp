/*
 * Holds a checklist's impact rows, its primary impact and the effect marks from the last
 * calculation, and applies the grading rule to them. Answers alter the marks; refreshSicResults
 * then detects a change, counts candidates and prepares the list and texts. selectPrimaryImpact
 * completes the cycle by storing the choice and a new snapshot. The data members are public, so
 * code that resizes rows must resize effectSnapshot with it.
 */
#include "sic/impact_state.h"

#include <cassert>

namespace kelpwise {

// Starts with no grade: a table of 20 rows gives primaryImpact 19 and 20 false snapshot marks.
ImpactState::ImpactState(std::span<const ImpactDefinition> table)
    : primaryImpact(static_cast<int>(table.size()) - 1), effectSnapshot(table.size(), false) {
    assert(table.size() >= 2);
    rows.reserve(table.size());
    for (const ImpactDefinition& definition : table) {
        // The values follow ImpactEntry's member order, with the category text before the label,
        // while ImpactDefinition has the label first. Both are strings, so swapping them would
        // still compile.
        rows.push_back({false, false, std::string{definition.categoryText},
                        std::string{definition.label}, std::string{definition.code},
                        definition.category});
    }
}

const ImpactEntry& ImpactState::primaryImpactRow() const {
    // Needs primaryImpact to be a valid row index; before a grade is chosen this is the last row.
    return rows[static_cast<std::size_t>(primaryImpact)];
}

// Candidates are the answered rows that cause an effect; rows 0 and noGradeIndex never are.
bool ImpactState::isCandidate(int row) const {
    return isAnswerable(row) && rows[static_cast<std::size_t>(row)].causesEffect;
}

// With 20 rows the answerable questions are 1 to 18.
bool ImpactState::isAnswerable(int question) const {
    return question >= 1 && question < noGradeIndex();
}

// Leaves primaryImpact and the snapshot alone, so the next changed test reports a change if the
// snapshot still holds an effect mark.
void ImpactState::clearImpactFlags() {
    for (ImpactEntry& row : rows) {
        row.present = false;
        row.causesEffect = false;
    }
}

void ImpactState::takeEffectSnapshot() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        effectSnapshot[i] = rows[i].causesEffect;
    }
}

// The snapshot is not renewed here, so a differing question is reported again on later calls until
// its mark is set back or a new snapshot is taken.
bool ImpactState::impactsChangedSinceSnapshot() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].causesEffect != effectSnapshot[i]) {
            primaryImpact = noGradeIndex();
            return true;
        }
    }
    return false;
}

CandidateCount ImpactState::countCandidates() {
    CandidateCount result;
    for (int row = 1; row < noGradeIndex(); ++row) {
        if (isCandidate(row)) {
            ++result.count;
            if (row == primaryImpact) {
                result.position = result.count;
            }
        }
    }
    // Rows 0 and noGradeIndex are set here, never by answers; their snapshot slots follow so
    // that these forced marks alone never look like a change.
    const bool noImpact = result.count == 0;
    // Row 0 is marked exactly when no question causes an effect, so it and the candidates are
    // never marked together after a count.
    ImpactEntry& first = rows.front();
    first.present = first.causesEffect = noImpact;
    ImpactEntry& last = rows.back();
    last.present = last.causesEffect = false;
    effectSnapshot.front() = noImpact;
    effectSnapshot.back() = false;
    return result;
}

bool ImpactState::selectPrimaryImpact(int listPosition) {
    if (listPosition < 0) {
        return false;  // nothing selected: nothing happens
    }
    int chosen = 0;  // with no candidate at that position (the list held row 0 only)
    int rank = 0;
    for (int row = 1; row < noGradeIndex(); ++row) {
        if (isCandidate(row) && rank++ == listPosition) {
            chosen = row;
            break;
        }
    }
    primaryImpact = chosen;
    // The snapshot belongs with the choice: without it, the next changed test would compare
    // against old marks and could drop the new primary impact.
    takeEffectSnapshot();
    return true;
}

SicResultTexts ImpactState::sicResultTexts(bool changed, int candidateCount) const {
    // Three empty texts stand for no result, either because no grade was chosen or because the
    // answers have moved on.
    if (primaryImpact == noGradeIndex() || changed) {
        return {};
    }
    if (candidateCount == 0) {
        const ImpactEntry& none = rows.front();
        return {none.categoryText, none.label, {}};
    }
    const ImpactEntry& primary = primaryImpactRow();
    return {primary.categoryText, primary.label, otherImpactsText()};
}

std::string ImpactState::otherImpactsText() const {
    std::string text = "CAC references: ";
    bool first = true;
    // Skips row 0, whose code is a whole label rather than a number, and the last row.
    for (int row = 1; row < noGradeIndex(); ++row) {
        if (isCandidate(row) && row != primaryImpact) {
            if (!first) {
                text += ", ";
            }
            text += rows[static_cast<std::size_t>(row)].code;
            first = false;
        }
    }
    return text;
}

SicRefresh ImpactState::refreshSicResults(bool runChangedTest) {
    SicRefresh view;
    view.changed = runChangedTest && impactsChangedSinceSnapshot();
    view.candidates = countCandidates();
    if (view.candidates.count > 0) {
        // Labels go in by ascending row, the same order selectPrimaryImpact counts in, so a list
        // index leads back to its row.
        for (int row = 1; row < noGradeIndex(); ++row) {
            if (isCandidate(row)) {
                view.listLabels.push_back(rows[static_cast<std::size_t>(row)].label);
            }
        }
        view.listSelection = view.changed ? -1 : view.candidates.position - 1;
    } else {
        view.listLabels.push_back(rows.front().label);
        view.listSelection = view.changed ? -1 : 0;
    }
    view.texts = sicResultTexts(view.changed, view.candidates.count);
    return view;
}

void ImpactState::setPresent(int question, bool ticked) {
    if (!isAnswerable(question)) {
        return;
    }
    ImpactEntry& entry = rows[static_cast<std::size_t>(question)];
    entry.present = ticked;
    if (!ticked) {
        entry.causesEffect = false;
    }
}

void ImpactState::setCausesEffect(int question, bool ticked) {
    if (!isAnswerable(question)) {
        return;
    }
    // Only a present factor can cause an effect; the page disables the box otherwise.
    ImpactEntry& entry = rows[static_cast<std::size_t>(question)];
    // Ticking an absent factor stores false instead of marking it present.
    entry.causesEffect = ticked && entry.present;
}

// Answers other than Yes and No change nothing. A later Yes does not restore marks that No
// cleared, and clearing one that caused an effect shows up in the next changed test.
void ImpactState::answerDischarge(YesNoAnswer answer, YesNoAnswer& discharge,
                                  QuestionRange questions) {
    if (answer == YesNoAnswer::No) {
        discharge = YesNoAnswer::No;
        for (int question = questions.first; question <= questions.last; ++question) {
            setPresent(question, false);
        }
    } else if (answer == YesNoAnswer::Yes) {
        discharge = YesNoAnswer::Yes;
    }
}

bool ImpactState::questionAvailable(int question, YesNoAnswer discharge,
                                    QuestionRange questions) const {
    // Inside the range the discharge answer alone decides, and an unanswered one counts as
    // unavailable. With the range 13 to 18 and the answer No, question 13 is unavailable while 12
    // stays open.
    if (question >= questions.first && question <= questions.last) {
        return discharge == YesNoAnswer::Yes;
    }
    return isAnswerable(question);
}

}  // namespace kelpwise
