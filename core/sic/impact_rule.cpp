/*
 * Grades a checklist from its impact rows and the row chosen as primary impact. Ticks change the
 * marks, refresh compares them with the snapshot and builds the list and texts, and
 * selectPrimaryImpact stores a choice with a fresh snapshot. ImpactRule owns none of this state:
 * it works on the caller's rows, index and snapshot, which must outlive it.
 */
#include "sic/impact_rule.h"

#include <cassert>

namespace kelpwise {

namespace {

int lastRow(std::span<const ImpactEntry> impacts) {
    // Casting before subtracting makes an empty span give -1 rather than a wrapped unsigned value.
    return static_cast<int>(impacts.size()) - 1;
}

// Candidates are the answered rows that cause an effect; rows 0 and noGradeIndex never are.
bool isCandidate(std::span<const ImpactEntry> impacts, int row) {
    // The range test comes first, so a negative or too large row never reaches the index.
    return row >= 1 && row < lastRow(impacts) &&
           impacts[static_cast<std::size_t>(row)].causesEffect;
}

}  // namespace

SicResultTexts sicResultTexts(std::span<const ImpactEntry> impacts, int primaryImpact, bool changed,
                              int candidateCount) {
    if (primaryImpact == lastRow(impacts) || changed) {
        return {};
    }
    // Without candidates the texts come from row 0, whatever primaryImpact says, and the other
    // impacts stay empty, without even the prefix.
    if (candidateCount == 0) {
        const ImpactEntry& none = impacts.front();
        return {none.categoryText, none.label, {}};
    }
    const ImpactEntry& primary = impacts[static_cast<std::size_t>(primaryImpact)];
    return {primary.categoryText, primary.label, otherImpactsText(impacts, primaryImpact)};
}

// With candidates 2, 7 and 9 and primary impact 7 this gives "CAC references: 2, 9". When the
// primary is the sole candidate, only the prefix remains.
std::string otherImpactsText(std::span<const ImpactEntry> impacts, int primaryImpact) {
    std::string text = "CAC references: ";
    bool first = true;
    for (int row = 1; row < lastRow(impacts); ++row) {
        if (isCandidate(impacts, row) && row != primaryImpact) {
            if (!first) {
                text += ", ";
            }
            text += impacts[static_cast<std::size_t>(row)].code;
            first = false;
        }
    }
    return text;
}

ImpactRule::ImpactRule(std::span<ImpactEntry> impacts, int& primaryImpact,
                       std::span<bool> effectSnapshot)
    : impacts_(impacts), primaryImpact_(primaryImpact), effectSnapshot_(effectSnapshot) {
    // Two rows are the minimum because row 0 and the last row have separate roles.
    assert(impacts_.size() == effectSnapshot_.size() && impacts_.size() >= 2);
}

// Fills texts and categories only; the marks keep their values until clearImpactFlags.
void ImpactRule::fillImpactTable(std::span<const ImpactDefinition> table) {
    assert(table.size() == impacts_.size());
    for (std::size_t i = 0; i < impacts_.size(); ++i) {
        impacts_[i].label = table[i].label;
        impacts_[i].categoryText = table[i].categoryText;
        impacts_[i].code = table[i].code;
        impacts_[i].category = table[i].category;
    }
}

void ImpactRule::clearImpactFlags() {
    for (ImpactEntry& row : impacts_) {
        row.present = false;
        row.causesEffect = false;
    }
}

void ImpactRule::takeEffectSnapshot() {
    for (std::size_t i = 0; i < impacts_.size(); ++i) {
        effectSnapshot_[i] = impacts_[i].causesEffect;
    }
}

// Compares effect marks, not present marks. Setting a mark back ends the difference but does not
// bring back the primary impact dropped here.
bool ImpactRule::impactsChangedSinceSnapshot() {
    for (std::size_t i = 0; i < impacts_.size(); ++i) {
        if (impacts_[i].causesEffect != effectSnapshot_[i]) {
            primaryImpact_ = noGradeIndex();
            return true;
        }
    }
    return false;
}

// With candidates 2, 7 and 9 and primary impact 7, count is 3 and position is 2.
CandidateCount ImpactRule::countCandidates() {
    CandidateCount result;
    for (int row = 1; row < noGradeIndex(); ++row) {
        if (isCandidate(impacts_, row)) {
            ++result.count;
            if (row == primaryImpact_) {
                result.position = result.count;
            }
        }
    }
    // Rows 0 and noGradeIndex are set here, never by answers; their snapshot slots follow so
    // that these forced marks alone never look like a change.
    const bool noImpact = result.count == 0;
    ImpactEntry& first = impacts_.front();
    first.present = first.causesEffect = noImpact;
    ImpactEntry& last = impacts_.back();
    last.present = last.causesEffect = false;
    effectSnapshot_.front() = noImpact;
    effectSnapshot_.back() = false;
    return result;
}

bool ImpactRule::selectPrimaryImpact(int listPosition) {
    if (listPosition < 0) {
        return false;  // nothing selected: nothing happens
    }
    int chosen = 0;  // with no candidate at that position (the list held row 0 only)
    int rank = 0;
    // The position counts candidates from zero: with 2, 7 and 9, position 1 picks row 7. The rank
    // advances on candidates alone, since && skips the increment for other rows.
    for (int row = 1; row < noGradeIndex(); ++row) {
        if (isCandidate(impacts_, row) && rank++ == listPosition) {
            chosen = row;
            break;
        }
    }
    primaryImpact_ = chosen;
    takeEffectSnapshot();
    return true;
}

SicRefresh ImpactRule::refresh(bool runChangedTest) {
    SicRefresh view;
    // The test must precede the count, because a change moves primaryImpact and the position is
    // worked out from it.
    view.changed = runChangedTest && impactsChangedSinceSnapshot();
    view.candidates = countCandidates();
    if (view.candidates.count > 0) {
        for (int row = 1; row < noGradeIndex(); ++row) {
            if (isCandidate(impacts_, row)) {
                view.listLabels.push_back(impacts_[static_cast<std::size_t>(row)].label);
            }
        }
        // Turns the 1-based position into a list index; position 0 becomes -1, nothing selected.
        view.listSelection = view.changed ? -1 : view.candidates.position - 1;
    } else {
        view.listLabels.push_back(impacts_.front().label);
        view.listSelection = view.changed ? -1 : 0;
    }
    view.texts = sicResultTexts(impacts_, primaryImpact_, view.changed, view.candidates.count);
    return view;
}

void ImpactRule::setPresent(int row, bool ticked) {
    if (row < 1 || row >= noGradeIndex()) {
        return;  // rows 0 and noGradeIndex are never answered
    }
    ImpactEntry& entry = impacts_[static_cast<std::size_t>(row)];
    entry.present = ticked;
    // Clearing the effect too keeps the rule that an absent factor has no effect.
    if (!ticked) {
        entry.causesEffect = false;
    }
}

void ImpactRule::setCausesEffect(int row, bool ticked) {
    if (row < 1 || row >= noGradeIndex()) {
        return;
    }
    // Only a present factor can cause an effect; the page disables the box otherwise.
    ImpactEntry& entry = impacts_[static_cast<std::size_t>(row)];
    entry.causesEffect = ticked && entry.present;
}

// Both ends are included. Rows outside the answerable range are ignored by setPresent, and a first
// row above the last clears nothing.
void ImpactRule::clearRows(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        setPresent(row, false);
    }
}

}  // namespace kelpwise
