#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "common/answers.h"
#include "sic/impact_entry.h"
#include "sic/impact_rule.h"

namespace kelpwise {

// The impact state that both checklist records carry: the table, the primary impact and the
// snapshot of the effect marks. Only the row count and the table differ between environments;
// every operation is the one ImpactRule.
template <std::size_t Rows>
class ImpactState {
public:
    static constexpr int noGradeIndex = static_cast<int>(Rows) - 1;

    explicit ImpactState(const std::array<ImpactDefinition, Rows>& table) : table_(&table) {
        rule().clearImpactFlags();
        fillImpactTable();
    }

    std::array<ImpactEntry, Rows> impacts{};
    int primaryImpact = noGradeIndex;
    std::array<bool, Rows> effectSnapshot{};

    void fillImpactTable() { rule().fillImpactTable(*table_); }
    void clearImpactFlags() { rule().clearImpactFlags(); }
    void takeEffectSnapshot() { rule().takeEffectSnapshot(); }
    bool impactsChangedSinceSnapshot() { return rule().impactsChangedSinceSnapshot(); }
    CandidateCount countCandidates() { return rule().countCandidates(); }
    bool selectPrimaryImpact(int listPosition) { return rule().selectPrimaryImpact(listPosition); }
    [[nodiscard]] SicResultTexts sicResultTexts(bool changed, int candidateCount) const {
        return kelpwise::sicResultTexts(impacts, primaryImpact, changed, candidateCount);
    }
    [[nodiscard]] std::string otherImpactsText() const {
        return kelpwise::otherImpactsText(impacts, primaryImpact);
    }
    SicRefresh refreshSicResults(bool runChangedTest = true) {
        return rule().refresh(runChangedTest);
    }

    // Hazard question k is row k.
    void setPresent(int question, bool ticked) { rule().setPresent(question, ticked); }
    void setCausesEffect(int question, bool ticked) { rule().setCausesEffect(question, ticked); }

    bool operator==(const ImpactState&) const = default;

    [[nodiscard]] const ImpactEntry& primaryImpactRow() const {
        return impacts[static_cast<std::size_t>(primaryImpact)];
    }

protected:
    // Both checklists have one Yes/No question about water flowing in that switches a range
    // of hazard questions off (No, which clears their marks) or on again (Yes).
    struct DischargeQuestions {
        int first;
        int last;
    };

    void answerDischarge(YesNoAnswer answer, YesNoAnswer& discharge, DischargeQuestions range) {
        if (answer == YesNoAnswer::No) {
            discharge = YesNoAnswer::No;
            rule().clearRows(range.first, range.last);
        } else if (answer == YesNoAnswer::Yes) {
            discharge = YesNoAnswer::Yes;
        }
    }

    [[nodiscard]] static bool dischargeQuestionAvailable(int question, YesNoAnswer discharge,
                                                         DischargeQuestions range) {
        if (question >= range.first && question <= range.last) {
            return discharge == YesNoAnswer::Yes;
        }
        return question >= 1 && question < noGradeIndex;
    }

private:
    ImpactRule rule() { return ImpactRule{impacts, primaryImpact, effectSnapshot}; }

    const std::array<ImpactDefinition, Rows>* table_;
};

}  // namespace kelpwise
