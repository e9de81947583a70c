#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/environment.h"
#include "table/sample_table_columns.h"

namespace kelpwise {

// The FILE that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

enum class OutputFormat { Table, Csv, Json };

struct GradeOptions {
    // The environment given; with --combined it may be left out: each file names its own.
    std::optional<Environment> environment;
    OutputFormat format = OutputFormat::Table;
    std::optional<std::string> reportDir;
    bool combined = false;      // the files are combined assessment files
    bool monthFirst = false;    // a sample table's dates written with / - . are month first
    TableColumnChoice columns;  // --site-column, --date-column, --count-column
    bool history = false;       // a row for each site's every season end
    std::vector<std::string> files;
};

struct ParsedGradeOptions {
    bool help = false;
    bool version = false;
    std::optional<GradeOptions> options;  // nothing: a usage error, said in `error`
    std::string error;
};

// The role of a column option ("--site-column", "--date-column", "--count-column"); nothing for
// any other option.
[[nodiscard]] std::optional<ColumnRole> columnOptionRole(std::string_view option);
// Takes the value of a column option into `columns`: a header name or a 1-based number. The
// usage error when there is no value, or the role is chosen twice.
[[nodiscard]] std::optional<std::string> chooseColumn(ColumnRole role,
                                                      std::optional<std::string_view> value,
                                                      TableColumnChoice& columns);

[[nodiscard]] ParsedGradeOptions parseGradeOptions(std::span<const std::string_view> arguments);
[[nodiscard]] std::string_view gradeUsage();
[[nodiscard]] std::string_view gradeHelp();
// "kelpwise-grade VERSION", the version of the build.
[[nodiscard]] std::string_view gradeVersion();

}  // namespace kelpwise
