/*
 * Builds a region's report: reads each input into a fresh SiteAssessment, grades it, and places
 * the site reports behind a summary page, worst first. The sites and reports vectors run in
 * parallel, one entry per input, so one index order serves both. A failed input clears allRead and
 * adds to the problems, and the loop goes on with the next.
 */
#include "gui/region_pdf.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "assessment/combined_file.h"
#include "assessment/site_assessment.h"
#include "common/recording_messages.h"
#include "gui/report_pdf.h"
#include "mac/table_import.h"
#include "report/region_report.h"

namespace kelpwise {

RegionDocument regionDocument(const std::vector<RegionInput>& inputs) {
    RegionDocument document;
    std::vector<RegionSite> sites;
    std::vector<std::optional<AssessmentReport>> reports;
    sites.reserve(inputs.size());
    reports.reserve(inputs.size());
    for (const RegionInput& input : inputs) {
        // Adds an entry to both vectors, as each path through the loop must, or the indexes of
        // worstFirstOrder would pair a site with another site's report.
        const auto notRead = [&](std::string reason) {
            document.problems.push_back(input.file + ": " + reason);
            sites.push_back(unreadRegionSite(input.file, std::move(reason)));
            reports.emplace_back();
            document.allRead = false;
        };
        if (input.unreadable) {
            notRead(*input.unreadable);
            continue;
        }
        const std::optional<Environment> environment =
            input.read ? std::optional<Environment>{input.environment}
                       : combinedFileEnvironment(input.file);
        if (!environment) {
            notRead("not a saved combined assessment (.fws freshwater or .all marine)");
            continue;
        }
        SiteAssessment site{*environment};
        RecordingMessages messages;
        if (input.read) {
            input.read(site, messages);
        } else {
            importCombinedFile(site, input.file, messages);
        }
        // A note that rows were left out of the grade is no failure: the site is graded from
        // its other rows, as the grader and the MAC dialog grade it.
        const bool failed =
            std::any_of(messages.entries.begin(), messages.entries.end(), isFailureMessage);
        if (failed) {
            // Once one message is a failure, all of them are listed, notes included. Two messages
            // give two problems but one reason, such as "A: x; B: y".
            std::string reason;
            for (const RecordedMessage& message : messages.entries) {
                document.problems.push_back(input.file + ": " + message.caption + ": " +
                                            message.text);
                reason += (reason.empty() ? "" : "; ") + message.caption + ": " + message.text;
            }
            sites.push_back(unreadRegionSite(input.file, reason));
            reports.emplace_back();
            document.allRead = false;
            continue;
        }
        // Must come before regionSite and assessmentReport, which take their results from the
        // site.
        site.calculateSfrg();
        sites.push_back(regionSite(input.file, site));
        reports.emplace_back(assessmentReport(site, reportContextToday(input.file)));
    }
    const std::vector<std::size_t> order = worstFirstOrder(sites);
    std::vector<RegionSite> sorted;
    sorted.reserve(sites.size());
    document.reports.reserve(sites.size() + 1);
    for (const std::size_t index : order) {
        // Leaves moved-from entries in sites; the order is already fixed by then, and the second
        // loop reads only reports.
        sorted.push_back(std::move(sites[index]));
    }
    document.reports.push_back(regionReport(sorted, reportContextToday({})));
    for (const std::size_t index : order) {
        // An input not read appears on the summary page alone: three inputs with one unread give
        // three reports, the summary and two sites.
        if (reports[index]) {
            document.reports.push_back(std::move(*reports[index]));
        }
    }
    return document;
}

}  // namespace kelpwise
