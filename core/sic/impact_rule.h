#pragma once

#include <span>
#include <string>
#include <vector>

#include "sic/impact_entry.h"

namespace kelpwise {

struct CandidateCount {
    int count = 0;     // rows 1 .. noGradeIndex - 1 that cause an effect
    int position = 0;  // 1-based rank of primaryImpact among them, 0 when it is none of them
    bool operator==(const CandidateCount&) const = default;
};

struct SicResultTexts {
    std::string sic;
    std::string primaryImpact;
    std::string otherImpacts;
    bool operator==(const SicResultTexts&) const = default;
};

// What the SIC Assessment page shows after a refresh.
struct SicRefresh {
    bool changed = false;
    CandidateCount candidates;
    std::vector<std::string> listLabels;
    int listSelection = -1;  // -1: nothing selected
    SicResultTexts texts;
};

// The read-only half of the rule, for a table whose last row is noGradeIndex.
[[nodiscard]] SicResultTexts sicResultTexts(std::span<const ImpactEntry> impacts, int primaryImpact,
                                            bool changed, int candidateCount);
[[nodiscard]] std::string otherImpactsText(std::span<const ImpactEntry> impacts, int primaryImpact);

// The grading rule, the same for both environments: it works on a checklist's impact state,
// whose last row (noGradeIndex) stands for "no SIC yet".
class ImpactRule {
public:
    ImpactRule(std::span<ImpactEntry> impacts, int& primaryImpact, std::span<bool> effectSnapshot);

    [[nodiscard]] int noGradeIndex() const { return static_cast<int>(impacts_.size()) - 1; }

    void fillImpactTable(std::span<const ImpactDefinition> table);
    void clearImpactFlags();
    void takeEffectSnapshot();
    bool impactsChangedSinceSnapshot();
    CandidateCount countCandidates();
    bool selectPrimaryImpact(int listPosition);

    // The page's refresh: the changed test (optional), the count, the list and the texts.
    SicRefresh refresh(bool runChangedTest);

    void setPresent(int row, bool ticked);
    void setCausesEffect(int row, bool ticked);
    void clearRows(int firstRow, int lastRow);

private:
    std::span<ImpactEntry> impacts_;
    int& primaryImpact_;
    std::span<bool> effectSnapshot_;
};

}  // namespace kelpwise
