#pragma once

#include <string>

namespace kelpwise {

// Stored as int: the value is also the column of the SFRG matrix.
enum class MacGrade : int { A = 0, B = 1, C = 2, D = 3, None = 4 };

enum class DataSetKind : int { Complete = 0, Interim = 1, NotAssessed = 2 };

[[nodiscard]] std::string gradeText(MacGrade grade);
[[nodiscard]] std::string dataSetKindText(DataSetKind kind);

}  // namespace kelpwise
