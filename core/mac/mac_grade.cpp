/*
 * Turns grades and data set kinds into fixed English words; neither switch has a default, so a
 * compiler can warn about an enumerator left out.
 */
#include "mac/mac_grade.h"

namespace kelpwise {

std::string gradeText(MacGrade grade) {
    switch (grade) {
        case MacGrade::A:
            return "A";
        case MacGrade::B:
            return "B";
        case MacGrade::C:
            return "C";
        case MacGrade::D:
            return "D";
        case MacGrade::None:
            return "No Grade";
    }
    return "N/A";  // a value read from outside the enumeration
}

std::string dataSetKindText(DataSetKind kind) {
    switch (kind) {
        case DataSetKind::Complete:
            return "Complete Data Set (5 years with at least 100 samples)";
        case DataSetKind::Interim:
            return "Interim Data Set (< 5 years, or < 100 samples used)";
        case DataSetKind::NotAssessed:
            return "N/A";
    }
    // Only a number that is no enumerator gets here, and it reads like NotAssessed.
    return "N/A";
}

}  // namespace kelpwise
