#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/answers.h"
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

// The hazard questions a discharge answer switches off and on, first to last.
struct QuestionRange {
    int first;
    int last;
};

// The impact rows of a checklist and the grading rule, the same for both environments: row 0
// stands for no impact, the last row (noGradeIndex) for no SIC yet, and row k in between is
// hazard question k. Only the table differs.
class ImpactState {
public:
    explicit ImpactState(std::span<const ImpactDefinition> table);

    std::vector<ImpactEntry> rows;
    int primaryImpact;
    std::vector<bool> effectSnapshot;  // the effect marks when the SIC was last calculated

    [[nodiscard]] int noGradeIndex() const { return static_cast<int>(rows.size()) - 1; }
    [[nodiscard]] const ImpactEntry& primaryImpactRow() const;

    void clearImpactFlags();
    void takeEffectSnapshot();
    // A change drops the SIC: the primary impact becomes noGradeIndex.
    bool impactsChangedSinceSnapshot();
    CandidateCount countCandidates();
    bool selectPrimaryImpact(int listPosition);
    [[nodiscard]] SicResultTexts sicResultTexts(bool changed, int candidateCount) const;
    [[nodiscard]] std::string otherImpactsText() const;
    // The page's refresh: the changed test (optional), the count, the list and the texts.
    SicRefresh refreshSicResults(bool runChangedTest = true);

    // Hazard question k is row k; rows 0 and noGradeIndex are never answered.
    void setPresent(int question, bool ticked);
    void setCausesEffect(int question, bool ticked);
    [[nodiscard]] bool isAnswerable(int question) const;

    // Both checklists have one Yes/No question about water flowing in: No records the answer
    // and clears the marks of the questions it switches off, Yes only records it.
    void answerDischarge(YesNoAnswer answer, YesNoAnswer& discharge, QuestionRange questions);
    // Whether question k can be answered with this discharge answer.
    [[nodiscard]] bool questionAvailable(int question, YesNoAnswer discharge,
                                         QuestionRange questions) const;

    bool operator==(const ImpactState&) const = default;

private:
    [[nodiscard]] bool isCandidate(int row) const;
};

}  // namespace kelpwise
