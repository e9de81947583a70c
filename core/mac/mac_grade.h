#pragma once

#include <optional>
#include <string>

namespace kelpwise {

// Stored as int: the value is also the column of the SFRG matrix.
enum class MacGrade : int { A = 0, B = 1, C = 2, D = 3, None = 4 };

enum class DataSetKind : int { Complete = 0, Interim = 1, NotAssessed = 2 };

// How sure a grade is (mac_certainty.h): the 90 % interval of the 95th percentile, and the
// grades of its two ends.
struct GradeCertainty {
    double low = 0.0;            // x(low)
    std::optional<double> high;  // x(high); none: above the largest sample
    MacGrade lowGrade = MacGrade::None;
    MacGrade highGrade = MacGrade::None;  // D where there is no upper bound

    bool operator==(const GradeCertainty&) const = default;
};

[[nodiscard]] std::string gradeText(MacGrade grade);
[[nodiscard]] std::string dataSetKindText(DataSetKind kind);

}  // namespace kelpwise
