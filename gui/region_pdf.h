#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/environment.h"
#include "report/assessment_report.h"

namespace kelpwise {

class Messages;
class SiteAssessment;

// One input of a region's report.
struct RegionInput {
    std::string file;
    // Why the file cannot be read at all (a folder not listed whole); it is then listed as not
    // read.
    std::optional<std::string> unreadable;
    // How its site is read into a fresh assessment of the site's environment, what goes wrong
    // said through the messages. None: the file is a saved assessment (.fws, .all), imported
    // whole as a new run's import does, in the environment its extension names.
    std::function<void(SiteAssessment& site, Messages& messages)> read;
    Environment environment = Environment::Freshwater;  // where `read` is given
};

// A saved assessment to read; a file or folder that cannot be read, and why; a site that `read`
// reads in `environment`.
[[nodiscard]] inline RegionInput savedRegionInput(std::string file) {
    return {std::move(file), std::nullopt, {}, Environment::Freshwater};
}
[[nodiscard]] inline RegionInput unreadRegionInput(std::string file, std::string reason) {
    return {std::move(file), std::move(reason), {}, Environment::Freshwater};
}
[[nodiscard]] inline RegionInput readRegionInput(
    std::string file, Environment environment,
    std::function<void(SiteAssessment& site, Messages& messages)> read) {
    return {std::move(file), std::nullopt, std::move(read), environment};
}

// A region's report, ready to draw: its first page (the sites' table worst first, the count
// per grade), then each site's own report in that order.
struct RegionDocument {
    std::vector<AssessmentReport> reports;
    // "FILE: why" for each file not read, and "FILE: CAPTION: TEXT" for each of its messages,
    // in the order of the inputs.
    std::vector<std::string> problems;
    bool allRead = true;
};

// Reads every input and grades it (its SFRG calculated as the single report does): a file
// that cannot be read, or whose reading says anything but that rows were left out of the
// grade, is listed as not read and has no section; the others are still reported.
[[nodiscard]] RegionDocument regionDocument(const std::vector<RegionInput>& inputs);

}  // namespace kelpwise
