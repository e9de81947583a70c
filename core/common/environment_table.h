#pragma once

#include <string>
#include <string_view>

#include "common/environment.h"

namespace kelpwise {

// A kind of file the program opens or saves, as its file dialogs name it.
struct FileType {
    std::string_view description;  // "Freshwater SIC File"
    std::string_view extension;    // "fsf", without the dot
    // Further extensions an open dialog shows with the first, separated by blanks: "txt tsv".
    std::string_view otherExtensions = {};
    // An open dialog also offers every file: exports come under names of every kind.
    bool allFiles = false;
};

// The filter a file dialog takes: "Description (*.ext)|*.ext||", with the other extensions
// "Description (*.ext *.txt)|*.ext;*.txt||", and "All files (*)|*|" before the end where the
// type takes every file.
[[nodiscard]] std::string fileFilter(const FileType& type);
// "*.ext": an open dialog's initial name, which names no file and shows the filter's files.
[[nodiscard]] std::string filePattern(const FileType& type);

// What differs between freshwater and marine sites in thresholds and files. Every layer reads
// it, so it sits here at the ground floor; the MAC keeps its other constants in MacEnvironment.
struct EnvironmentTable {
    // The MAC thresholds, counts per 100 mL of E. coli (freshwater) or Enterococci (marine): a
    // count above the lower one and not above the upper one exceeds "between", a count above
    // the upper one exceeds "above".
    double lowerThreshold;
    double upperThreshold;
    // The MAC table's column headings; "{lower}" and "{upper}" stand for the thresholds.
    std::string_view betweenHeading;
    std::string_view aboveHeading;
    std::string_view complianceHeading;

    FileType macDataFile;    // read by Import MAC Data: data files and sample tables
    FileType macReportFile;  // the MAC report
    FileType sicFile;        // the SIC report: saved from the checklist, imported from the menu
    FileType sfrgFile;       // the combined assessment file: saved and imported
    // The names a new assessment starts with.
    std::string_view macReportFileName;
    std::string_view sicInputFileName;
    std::string_view sicOutputFileName;
    // Freshwater only: the SIC report's name after an import (a marine import keeps its names).
    std::string_view sicImportedOutputFileName;
    std::string_view sfrgImportFileName;
    std::string_view sfrgSaveFileName;
};

inline constexpr EnvironmentTable kFreshwaterTable{
    .lowerThreshold = 260.0,
    .upperThreshold = 550.0,
    .betweenHeading = "{lower} to {upper} ",
    .aboveHeading = ">{upper}",
    .complianceHeading = " (%days  < {upper}/ year )",
    .macDataFile = {"Freshwater MAC data", "csv", "txt tsv", true},
    .macReportFile = {"Freshwater MAC file", "csv"},
    .sicFile = {"Freshwater SIC File", "fsf"},
    .sfrgFile = {"FreshWater SFRG file", "fws"},
    .macReportFileName = "FreshwaterMAC.csv",
    .sicInputFileName = "FreshwaterSICin.fsf",
    .sicOutputFileName = "FreshWaterSIC.fsf",
    .sicImportedOutputFileName = "FreshWaterSICout.fsf",
    .sfrgImportFileName = "",
    .sfrgSaveFileName = "FreshWaterSFRG.fws",
};

inline constexpr EnvironmentTable kMarineTable{
    .lowerThreshold = 140.0,
    .upperThreshold = 280.0,
    .betweenHeading = "{lower} to {upper} ",
    .aboveHeading = ">{upper} ",
    .complianceHeading = " (%days  < {upper} / year )",
    .macDataFile = {"Marine MAC data", "csv", "txt tsv", true},
    .macReportFile = {"Marine MAC file", "csv"},
    .sicFile = {"Marine SIC file", "sic"},
    .sfrgFile = {"Marine SFRG file", "all"},
    .macReportFileName = "MarineMAC.csv",
    .sicInputFileName = "MarineSICin.sic",
    .sicOutputFileName = "MarineSIC.sic",
    .sicImportedOutputFileName = "",
    .sfrgImportFileName = "MarineSFRGin.all",
    .sfrgSaveFileName = "MarineSFRG.all",
};

[[nodiscard]] constexpr const EnvironmentTable& environmentTable(Environment environment) {
    return environment == Environment::Freshwater ? kFreshwaterTable : kMarineTable;
}

// A threshold as the headings show it: the shortest text that reads back as the same number,
// so 550.0 is "550".
[[nodiscard]] std::string thresholdText(double threshold);

// A heading of `table` with its "{lower}" and "{upper}" replaced by the thresholds.
[[nodiscard]] std::string withThresholds(std::string_view heading, const EnvironmentTable& table);

}  // namespace kelpwise
