/*
 * Turns SFRG grades into readable text, and names a follow-up by the texts of the grades on either
 * side of it.
 */
#include "sfrg/sfrg_grade.h"

#include <string_view>

namespace kelpwise {

std::string describeSfrgGrade(SfrgGrade grade) {
    static constexpr std::array<std::string_view, 12> kTexts{
        "Very Good",
        "Followup",
        "Good",
        "Followup",
        "Fair",
        "Followup",
        "Poor",
        "Followup",
        "Very Poor",
        "No SFRG Grade: MAC Grade Required",
        "No SFRG Grade: SIC Grade Required",
        "No SFRG Grade: SIC and MAC Grades Required",
    };
    // By the grade's place in the order of the values.
    const int index = static_cast<int>(grade);
    // The enum can hold a number beyond its named values: oneStepPoorer(BothRequired) gives 12,
    // one past the table's last index.
    if (index < 0 || index >= static_cast<int>(kTexts.size())) {
        return "No Grade Determined";
    }
    return std::string{kTexts[static_cast<std::size_t>(index)]};
}

std::string followupBetweenText(SfrgGrade grade) {
    if (!isFollowup(grade)) {
        return {};
    }
    // Follow-ups are 1, 3, 5 and 7, so both neighbours are in the table: 3 gives 2 and 4, "Good
    // and Fair".
    const int value = static_cast<int>(grade);
    return describeSfrgGrade(static_cast<SfrgGrade>(value - 1)) + " and " +
           describeSfrgGrade(static_cast<SfrgGrade>(value + 1));
}

}  // namespace kelpwise
