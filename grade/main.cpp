// kelpwise-grade: grades the MAC of many sites' data files in one run.
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grade/grade_options.h"
#include "grade/grade_output.h"
#include "grade/grade_site.h"

int main(int argc, char** argv) {
    using namespace kelpwise;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const ParsedGradeOptions parsed = parseGradeOptions(arguments);
    if (parsed.help) {
        std::cout << gradeUsage() << '\n' << gradeHelp();
        return 0;
    }
    if (parsed.version) {
        std::cout << gradeVersion() << '\n';
        return 0;
    }
    if (!parsed.options) {
        std::cerr << "kelpwise-grade: " << parsed.error << '\n' << gradeUsage();
        return 2;
    }
    const GradeOptions& options = *parsed.options;

    std::optional<ReportFolder> reports;
    if (options.reportDir) {
        std::string error;
        reports = ReportFolder::open(*options.reportDir, options.files, error);
        if (!reports) {
            std::cerr << "kelpwise-grade: cannot make the report folder "
                      << terminalFileName(*options.reportDir) << ": " << error << '\n';
            return 1;
        }
    }

    // A progress line only where a person watches it, and only when there is a wait.
    const bool showProgress = options.files.size() > 1 && isatty(STDERR_FILENO) == 1;
    std::vector<GradeResult> rows;
    rows.reserve(options.files.size());
    bool allGraded = true;
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        const std::string& file = options.files[i];
        if (showProgress) {
            std::cerr << "\r\033[K[" << i + 1 << '/' << options.files.size() << "] "
                      << terminalFileName(file) << std::flush;
        }
        GradeResult row =
            gradeFile(file, options.environment, options.combined, reports ? &*reports : nullptr);
        if (showProgress && !row.messages.empty()) {
            std::cerr << "\r\033[K";
        }
        for (const RecordedMessage& message : row.messages) {
            writeGradeMessage(std::cerr, file, message);
        }
        allGraded = allGraded && row.graded && !row.reportFailed;
        rows.push_back(std::move(row));
    }
    if (showProgress) {
        std::cerr << "\r\033[K" << std::flush;
    }
    writeGradeRows(std::cout, options.format, rows);
    std::cout.flush();
    return allGraded && std::cout.good() ? 0 : 1;
}
