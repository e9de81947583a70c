/*
 * Brings an assessment to its ungraded state, at construction and when the previous samples are
 * put back.
 */
#include "mac/mac_assessment.h"

#include <utility>

#include "common/environment_table.h"

namespace kelpwise {

MacAssessment::MacAssessment(Environment environment)
    : reportFileName(environmentTable(environment).macReportFileName), environment_(environment) {
    resetAnnualRows();
}

// Leaves hazenPercentile as it was; the tallies add onto these rows, so stale counts would be
// summed in.
void MacAssessment::resetAnnualRows() {
    annualRows.fill(AnnualExceedanceRow{});
    grade = MacGrade::None;
    certainty.reset();
    dataSetKind = DataSetKind::NotAssessed;
}

// Empties previousSamples, so a second call in a row would leave no samples; latestSeason keeps
// its value.
void MacAssessment::restorePreviousSamples() {
    samples = std::move(previousSamples);
    previousSamples.clear();
    resetAnnualRows();
    hazenPercentile = 0.0;
}

}  // namespace kelpwise
