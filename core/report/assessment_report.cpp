/*
 * Turns one site's assessment into a title and an ordered list of blocks, and draws nothing
 * itself. assessmentReport puts the grades block first and then hands a single collector to the
 * MAC, SIC and SFRG sections in turn; each appends to its end, so the order of the calls is the
 * order on the page. The site is only read, and its grades are taken as they stand, while the
 * season history is worked out here from the samples. The two file name functions at the end work
 * on their own.
 */
#include "report/assessment_report.h"

#include <utility>

#include "assessment/site_assessment.h"
#include "common/environment_table.h"
#include "common/line_writer.h"
#include "mac/mac_certainty.h"
#include "mac/mac_grade.h"
#include "mac/mac_history.h"
#include "report/checklist_summary.h"

namespace kelpwise {

namespace {

// Collects the blocks in reading order. The vector is open because tables, charts and the
// checklist's blocks are put in directly, and because the finished list is moved out of it at the
// end.
class Blocks {
public:
    void heading(int level, std::string text) {
        blocks.emplace_back(ReportHeading{level, std::move(text)});
    }
    void field(std::string key, std::string value) {
        blocks.emplace_back(ReportField{std::move(key), std::move(value)});
    }
    void paragraph(std::string text) { blocks.emplace_back(ReportParagraph{std::move(text)}); }

    std::vector<ReportBlock> blocks;
};

// The checklist's answers, page by page.
template <typename Checklist>
void checklistPages(Blocks& out, const Checklist& c) {
    // The summary is a temporary that lives until the loop ends and belongs to nobody else, so its
    // blocks can be moved out. Its headings are of level 3 and so fall under the level 2 heading
    // the caller has just written.
    for (ReportBlock& block : checklistSummary(c)) {
        out.blocks.push_back(std::move(block));
    }
}

// The MAC at every season's end: a small table, and the history in plain words.
void historySection(Blocks& out, const std::vector<SeasonGrade>& history) {
    out.heading(2, "Grade by season");
    ReportTable table{{"Season", "Samples", "Hazen 95th", "Grade", "90 % range"},
                      {},
                      {false, true, true, false, false}};
    for (const SeasonGrade& row : history) {
        // A season may have no percentile. It keeps its row and sample count, with "-" in the
        // other cells, and the empty optional is never dereferenced.
        const bool graded = row.percentile.has_value();
        table.rows.push_back({std::to_string(row.season), std::to_string(row.samples),
                              graded ? formatGeneral(row.percentile->value()) : "-",
                              graded ? gradeText(row.grade) : "-",
                              graded && row.certainty ? spannedGrades(*row.certainty) : "-"});
    }
    out.blocks.emplace_back(std::move(table));
    out.paragraph(historyWords(history) + ".");
}

void macSection(Blocks& out, const MacAssessment& mac) {
    const EnvironmentTable& table = environmentTable(mac.environment());
    // Decides whether the percentile, its certainty and the season history are shown. The grade,
    // the extent, the samples and the exceedance table are written either way.
    const bool assessed = mac.dataSetKind != DataSetKind::NotAssessed;
    out.heading(1, "Microbiological Assessment Category (MAC)");
    out.field("MAC grade", gradeText(mac.grade));
    out.field("Hazen 95th percentile", assessed ? formatGeneral(mac.hazenPercentile) : "N/A");
    out.field("Data set extent", dataSetKindText(mac.dataSetKind));
    if (assessed && mac.certainty) {
        out.field("How sure", certaintySummary(mac.grade, *mac.certainty) + "; 90 % range " +
                                  certaintyRange(*mac.certainty));
    }
    out.field("Samples read", std::to_string(mac.samples.size()));

    out.heading(2, "Samples");
    out.blocks.emplace_back(
        ReportSampleChart{buildSampleChart(mac, ChartPercentile::WhenAssessed)});
    // The limits in the column titles come from the table of the site's own environment, the same
    // for the titles as for the site's grading environment, so no number is written out here.
    const std::string lower = thresholdText(table.lowerThreshold);
    const std::string upper = thresholdText(table.upperThreshold);
    ReportTable exceedances{{"Season", "Sample size", "Exceed " + lower + " to " + upper,
                             "Exceed >" + upper, "% days <" + upper},
                            {},
                            {false, true, true, true, true}};
    // The row at kTotalRowIndex holds the sums and is labelled "Total"; its season is not printed.
    // The other rows are labelled by their season.
    for (std::size_t i = 0; i < mac.annualRows.size(); ++i) {
        const AnnualExceedanceRow& row = mac.annualRows[i];
        exceedances.rows.push_back(
            {i == kTotalRowIndex ? std::string{"Total"} : std::to_string(row.season),
             std::to_string(row.sampleSize), std::to_string(row.exceedBetween),
             std::to_string(row.exceedAbove), std::to_string(row.percentCompliant)});
    }
    out.blocks.emplace_back(std::move(exceedances));
    if (assessed) {
        historySection(out, macHistory(mac.samples, mac.environment()));
    }
}

void sicSection(Blocks& out, const SiteAssessment& site) {
    out.heading(1, "Sanitary Inspection Category (SIC)");
    const ImpactEntry& primary = site.primaryImpactRow();
    out.field("SIC", primary.categoryText);
    out.field("Primary impact", primary.label);
    // The checklist is a variant, and this generic lambda is compiled for each kind it can hold. A
    // kind therefore needs an `impacts` member and a checklistSummary overload.
    std::visit(
        [&out](const auto& c) {
            const ImpactState& impacts = c.impacts;
            std::vector<std::string> others;
            std::vector<std::string> factors;
            // Row 0 and the rows from noGradeIndex() on are left out. With noGradeIndex() at 5,
            // rows 1 to 4 are looked at.
            for (int row = 1; row < impacts.noGradeIndex(); ++row) {
                const ImpactEntry& entry = impacts.rows[static_cast<std::size_t>(row)];
                // A row with an effect is an other impact unless it is the primary one, which
                // already stands in the fields above and then fails the second test too. A row
                // that is present without effect is a factor; one that is neither is not listed.
                if (entry.causesEffect && row != impacts.primaryImpact) {
                    others.push_back(entry.label);
                } else if (entry.present && !entry.causesEffect) {
                    factors.push_back(entry.label);
                }
            }
            out.heading(2, "Other impacts");
            if (others.empty()) {
                out.paragraph("none");
            }
            for (std::string& label : others) {
                out.paragraph(std::move(label));
            }
            out.heading(2, "Factors present but without significant impact");
            if (factors.empty()) {
                out.paragraph("none");
            }
            for (std::string& label : factors) {
                out.paragraph(std::move(label));
            }
            out.heading(2, "Checklist answers");
            checklistPages(out, c);
        },
        site.checklist);
}

// What the follow-up between two grades asks for.
std::string followupRequest(const std::string& poorer) {
    // Shared by the grades block and the SFRG section, so that both ask for the follow-up in the
    // same words.
    return "The MAC and the SIC disagree: reassess the MAC and/or the SIC, or settle the "
           "follow-up as irreconcilable, which assigns the more conservative grade, " +
           poorer + ".";
}

ReportGrades gradesBlock(const SiteAssessment& site) {
    ReportGrades block;
    std::string sfrg = site.sfrgGradeText.empty() ? "not calculated yet" : site.sfrgGradeText;
    // The grade value is read only when its text is filled, as an empty text means that nothing
    // has been calculated yet.
    if (!site.sfrgGradeText.empty() && isFollowup(site.sfrgGrade)) {
        const auto grade = static_cast<int>(site.sfrgGrade);
        const std::string poorer = describeSfrgGrade(oneStepPoorer(site.sfrgGrade));
        // Relies on the order of SfrgGrade: the value just before a follow-up is the better of its
        // two grades. A follow-up of value 4 would name value 3 as the better one, so reordering
        // the enum changes what is printed here and in sfrgSection.
        sfrg +=
            ", between " + describeSfrgGrade(static_cast<SfrgGrade>(grade - 1)) + " and " + poorer;
        block.notes.push_back(followupRequest(poorer));
    } else if (site.sfrgGradeText.empty()) {
        block.notes.emplace_back("Press \"Calculate SFRG\" in the SFRG dialog to grade the site.");
    }
    const MacAssessment& mac = site.mac;
    std::string macGrade = gradeText(mac.grade);
    if (mac.dataSetKind != DataSetKind::NotAssessed) {
        // The bracket opened here is closed after the certainty, which is added only when there is
        // one.
        macGrade += " (Hazen 95th percentile " + formatGeneral(mac.hazenPercentile);
        if (mac.certainty) {
            macGrade += "; " + certaintyWords(*mac.certainty);
        }
        macGrade += ")";
    }
    block.grades = {{"SFRG", std::move(sfrg)},
                    {"MAC", std::move(macGrade)},
                    {"SIC", site.primaryImpactRow().categoryText}};
    return block;
}

void sfrgSection(Blocks& out, const SiteAssessment& site) {
    out.heading(1, "Suitability for Recreation Grade (SFRG)");
    out.field("From", "SIC " + site.primaryImpactRow().categoryText + " with MAC grade " +
                          gradeText(site.mac.grade));
    if (site.sfrgGradeText.empty()) {
        out.field("SFRG grade", "not calculated yet");
        out.paragraph("Press \"Calculate SFRG\" in the SFRG dialog to grade the site.");
        // Returns before sfrgGrade is looked at, since it means nothing while its text is empty.
        return;
    }
    out.field("SFRG grade", site.sfrgGradeText);
    if (isFollowup(site.sfrgGrade)) {
        const auto grade = static_cast<int>(site.sfrgGrade);
        const std::string better = describeSfrgGrade(static_cast<SfrgGrade>(grade - 1));
        const std::string poorer = describeSfrgGrade(oneStepPoorer(site.sfrgGrade));
        out.field("Follow-up between", better + " and " + poorer);
        out.paragraph(followupRequest(poorer));
    }
}

}  // namespace

AssessmentReport assessmentReport(const SiteAssessment& site, const ReportContext& context) {
    const bool freshwater = site.environment() == Environment::Freshwater;
    Blocks out;
    out.blocks.emplace_back(gradesBlock(site));
    out.heading(1, "Assessment");
    out.field("Site", site.resolvedSiteName());
    out.field("Environment", freshwater ? "Freshwater" : "Marine");
    out.field("Date of the report", context.date);
    out.field("Program", "Kelpwise " + context.version);
    out.field("Source data file", context.sourceFile.empty() ? "none" : context.sourceFile);
    macSection(out, site.mac);
    sicSection(out, site);
    sfrgSection(out, site);
    // The members are set from left to right, and the blocks are moved last, when nothing more is
    // to be added to `out`.
    return {std::string{freshwater ? "Freshwater" : "Marine"} +
                " assessment report: " + site.resolvedSiteName(),
            std::move(out.blocks)};
}

// A MAC data file's name wins over the combined file's. The latter counts only when MAC data is
// loaded, so an import that brought none is not named as the source; the empty result is what
// assessmentReport prints as "none" when it is passed on as the context's source file.
std::string reportSourceFileName(const SiteAssessment& site) {
    if (!site.mac.dataFileName.empty()) {
        return site.mac.dataFileName;
    }
    if (site.mac.dataLoaded) {
        return site.importFileName;
    }
    return {};
}

std::string reportFileName(const SiteAssessment& site) {
    const std::string& saved = site.saveFileName;
    const auto dot = saved.rfind('.');
    const auto slash = saved.find_last_of("/\\");
    // A dot counts as the start of an extension only after the last slash of either kind.
    // "out/beach.sic" has its dot at 9 and slash at 3 and gives "out/beach.pdf"; "site.v1/beach"
    // has them at 4 and 7, so nothing is cut and it gives "site.v1/beach.pdf". An empty save name
    // gives ".pdf".
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? saved.substr(0, dot) : saved) + ".pdf";
}

}  // namespace kelpwise
