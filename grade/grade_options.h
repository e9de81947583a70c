#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/environment.h"

namespace kelpwise {

// The FILE that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

enum class OutputFormat { Table, Csv, Json };

struct GradeOptions {
    // The environment given; with --combined it may be left out: each file names its own.
    std::optional<Environment> environment;
    OutputFormat format = OutputFormat::Table;
    std::optional<std::string> reportDir;
    bool combined = false;    // the files are combined assessment files
    bool monthFirst = false;  // a sample table's dates written with / - . are month first
    std::vector<std::string> files;
};

struct ParsedGradeOptions {
    bool help = false;
    bool version = false;
    std::optional<GradeOptions> options;  // nothing: a usage error, said in `error`
    std::string error;
};

[[nodiscard]] ParsedGradeOptions parseGradeOptions(std::span<const std::string_view> arguments);
[[nodiscard]] std::string_view gradeUsage();
[[nodiscard]] std::string_view gradeHelp();
// "kelpwise-grade VERSION", the version of the build.
[[nodiscard]] std::string_view gradeVersion();

}  // namespace kelpwise
