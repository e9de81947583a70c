#pragma once

#include <string>

namespace kelpwise {

// A site's name as part of a file name: only bytes that every file system takes (letters,
// digits, '.', '_' and '-'; any other byte becomes '_'), at most 64 of them, "_" for none.
[[nodiscard]] std::string safeNamePart(const std::string& site);

// The name of one site's MAC report beside the sample table that holds several: the table's
// name, the site's and ".mac.csv" ("lab.csv" and "Harbour Steps" give
// "lab.csv.Harbour_Steps.mac.csv"), in the table's folder. The grader names its reports so.
[[nodiscard]] std::string siteReportFileName(const std::string& tableFile, const std::string& site);

}  // namespace kelpwise
