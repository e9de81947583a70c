#include "report/assessment_report.h"

#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "assessment/site_assessment.h"
#include "common/environment_table.h"
#include "common/line_writer.h"
#include "mac/mac_certainty.h"
#include "mac/mac_grade.h"
#include "mac/mac_history.h"
#include "sic/freshwater/freshwater_fields.h"
#include "sic/marine/marine_fields.h"
#include "sic/report_fields.h"

namespace kelpwise {

namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string{text.substr(first, text.find_last_not_of(' ') - first + 1)};
}

// The group's ticked boxes as the sheet labels them ("Boat ramp", not the SIC report's "Boat
// Ramp"), "none" when no box is ticked.
template <typename Record>
std::string flagList(const Record& record,
                     std::span<const FlagField<std::type_identity_t<Record>>> rows) {
    std::string list;
    for (const FlagField<Record>& row : rows) {
        if (record.*row.member) {
            list += list.empty() ? "" : ", ";
            list += trimmed(row.label);
        }
    }
    return list.empty() ? std::string{"none"} : list;
}

class Blocks {
public:
    void heading(int level, std::string text) {
        blocks.emplace_back(ReportHeading{level, std::move(text)});
    }
    void field(std::string key, std::string value) {
        blocks.emplace_back(ReportField{std::move(key), std::move(value)});
    }
    // Only a value that was entered.
    void textField(std::string key, const std::string& value) {
        if (!value.empty()) {
            field(std::move(key), value);
        }
    }
    void positiveField(std::string key, int value) {
        if (value > 0) {
            field(std::move(key), std::to_string(value));
        }
    }
    void positiveField(std::string key, double value) {
        if (value > 0.0) {
            field(std::move(key), formatGeneral(value));
        }
    }
    void direction(std::string key, CompassDirection value) {
        if (value > 0) {
            field(std::move(key), trimmed(directionText(value)));
        }
    }
    // The same, each under its row's summary key.
    template <typename Record>
    void text(const Record& record, const TextField<Record>& row) {
        textField(std::string{row.summary}, record.*row.member);
    }
    template <typename Record>
    void texts(const Record& record,
               std::span<const TextField<std::type_identity_t<Record>>> rows) {
        for (const TextField<Record>& row : rows) {
            text(record, row);
        }
    }
    template <typename Record, typename Number>
    void positive(const Record& record, const NumberField<Record, Number>& row) {
        if constexpr (std::is_integral_v<Number>) {
            positiveField(std::string{row.summary}, int{record.*row.member});
        } else {
            positiveField(std::string{row.summary}, static_cast<double>(record.*row.member));
        }
    }
    template <typename Record>
    void positives(const Record& record,
                   std::span<const NumberField<std::type_identity_t<Record>, int>> rows) {
        for (const NumberField<Record, int>& row : rows) {
            positive(record, row);
        }
    }
    template <typename Record>
    void direction(const Record& record, const DirectionField<Record>& row) {
        direction(std::string{row.summary}, record.*row.member);
    }
    template <typename Record>
    void answer(const Record& record, const AnswerField<Record>& row) {
        answer(record.*row.member, row.sentences);
    }
    void paragraph(std::string text) { blocks.emplace_back(ReportParagraph{std::move(text)}); }
    // One of two sentences by a Yes/No answer; nothing when it is not answered.
    void answer(YesNoAnswer value, const AnswerSentences& sentences) {
        if (value == YesNoAnswer::Yes) {
            paragraph(std::string{sentences.yes});
        } else if (value == YesNoAnswer::No) {
            paragraph(std::string{sentences.no});
        }
    }
    // Every hazard question of first..last that is marked present, with whether it has a
    // significant effect.
    void hazards(std::span<const ImpactEntry> impacts, int first, int last) {
        bool any = false;
        for (int row = first; row <= last; ++row) {
            const ImpactEntry& entry = impacts[static_cast<std::size_t>(row)];
            if (entry.present) {
                paragraph(entry.label + (entry.causesEffect
                                             ? " - present, with a significant impact"
                                             : " - present, without significant impact"));
                any = true;
            }
        }
        if (!any) {
            paragraph("No hazard of questions " + std::to_string(first) + " to " +
                      std::to_string(last) + " is marked present.");
        }
    }
    void considerations(const FurtherConsiderations& further, const ConsiderationFields& rows) {
        heading(3, "SIC Assessment: Further Considerations");
        if (further == FurtherConsiderations{}) {
            paragraph("No further consideration is answered.");
        }
        for (const AnswerField<FurtherConsiderations>& row : rows) {
            answer(further, row);  // the sentences of the SIC report
        }
    }

    std::vector<ReportBlock> blocks;
};

void siteIdPage(Blocks& out, const SiteId& site, std::string siteType) {
    out.heading(3, "Site ID");
    out.field(std::string{kSiteLocationField.summary}, site.*kSiteLocationField.member);
    out.field("Type of site", std::move(siteType));
    for (const NumberField<SiteId, int>* row : {&kEastingField, &kNorthingField}) {
        out.field(std::string{row->summary}, std::to_string(site.*row->member));
    }
    out.texts(site, kSiteIdTexts);
}

void checklistPages(Blocks& out, const FreshwaterChecklist& c) {
    using namespace freshwater;
    siteIdPage(out, c.site, c.site.siteType == kFreshwaterSiteLake ? "Lake" : "River/Stream");

    out.heading(3, "Land Use");
    out.field("Land cover and geography", flagList(c, kLandCover));
    out.field("Urban land uses", flagList(c, kUrbanUses));
    out.texts(c, kUrbanTexts);
    out.field("Rural land use", flagList(c, kRuralUses));
    out.text(c, kAnimalWastes);

    out.heading(3, "Water Uses");
    out.field("Fresh area", flagList(c, kBoating));
    out.positives(c, kBathingArea);
    out.answer(c, kSeasonalLoading);
    out.direction(c, kWindDirection);
    out.text(c, kShoreline);
    out.positive(c, kAnnualRainfall);
    out.texts(c, kRainfallTexts);

    out.heading(3, "Microbiological Hazards 1");
    out.hazards(c.impacts.rows, 1, 10);
    out.heading(3, "Microbiological Hazards 2");
    out.hazards(c.impacts.rows, 11, 12);
    out.answer(c, kUpstreamDischarge);
    out.hazards(c.impacts.rows, Checklist::kUpstreamQuestions.first,
                Checklist::kUpstreamQuestions.last);
    out.considerations(c.further, kConsiderations);
}

std::string marineSiteType(MarineSiteType type) {
    return type == kMarineSiteNone ? std::string{"not chosen"} : std::string{siteTypeWord(type)};
}

void checklistPages(Blocks& out, const MarineChecklist& c) {
    using namespace marine;
    siteIdPage(out, c.site, marineSiteType(c.site.siteType));

    out.heading(3, "Land Use");
    out.field("Land cover and geography", flagList(c, kLandCover));
    out.field("Urban land uses", flagList(c, kUrbanUses));
    out.texts(c, kUrbanTexts);
    out.field("Rural land use", flagList(c, kRuralUses));
    out.text(c, kAnimalWastes);

    out.heading(3, "Water Uses");
    out.field("Marine area", flagList(c, kMarineArea));
    out.positives(c, kBathingArea);
    if (c.hasBeach == YesNoAnswer::Yes) {
        out.positive(c, kBeachAverageArea);
        out.positives(c, kBeachSizes);
    }
    for (const AnswerField<Checklist>& row : kInfluencingAnswers) {
        out.answer(c, row);
    }
    out.positive(c, kSurfWaveHeight);
    out.positive(c, kAnnualRainfall);
    out.texts(c, kWaterTexts);
    for (const DirectionField<Checklist>& row : kDirections) {
        out.direction(c, row);
    }

    out.heading(3, "Microbiological Hazards 1");
    out.hazards(c.impacts.rows, 1, 9);
    out.heading(3, "Microbiological Hazards 2");
    out.answer(c, kRiverDischarge);
    out.hazards(c.impacts.rows, Checklist::kRiverQuestions.first, Checklist::kRiverQuestions.last);
    out.hazards(c.impacts.rows, Checklist::kRiverQuestions.last + 1, Checklist::noGradeIndex - 1);
    out.considerations(c.further, kConsiderations);
}

// The MAC at every season's end: a small table, and the history in plain words.
void historySection(Blocks& out, const std::vector<SeasonGrade>& history) {
    out.heading(2, "Grade by season");
    ReportTable table{{"Season", "Samples", "Hazen 95th", "Grade", "90 % range"},
                      {},
                      {false, true, true, false, false}};
    for (const SeasonGrade& row : history) {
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
    const std::string lower = thresholdText(table.lowerThreshold);
    const std::string upper = thresholdText(table.upperThreshold);
    ReportTable exceedances{{"Season", "Sample size", "Exceed " + lower + " to " + upper,
                             "Exceed >" + upper, "% days <" + upper},
                            {},
                            {false, true, true, true, true}};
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
    std::visit(
        [&out](const auto& c) {
            const ImpactState& impacts = c.impacts;
            std::vector<std::string> others;
            std::vector<std::string> factors;
            for (int row = 1; row < impacts.noGradeIndex(); ++row) {
                const ImpactEntry& entry = impacts.rows[static_cast<std::size_t>(row)];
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
    return "The MAC and the SIC disagree: reassess the MAC and/or the SIC, or settle the "
           "follow-up as irreconcilable, which assigns the more conservative grade, " +
           poorer + ".";
}

ReportGrades gradesBlock(const SiteAssessment& site) {
    ReportGrades block;
    std::string sfrg = site.sfrgGradeText.empty() ? "not calculated yet" : site.sfrgGradeText;
    if (!site.sfrgGradeText.empty() && isFollowup(site.sfrgGrade)) {
        const auto grade = static_cast<int>(site.sfrgGrade);
        const std::string poorer = describeSfrgGrade(oneStepPoorer(site.sfrgGrade));
        sfrg +=
            ", between " + describeSfrgGrade(static_cast<SfrgGrade>(grade - 1)) + " and " + poorer;
        block.notes.push_back(followupRequest(poorer));
    } else if (site.sfrgGradeText.empty()) {
        block.notes.emplace_back("Press \"Calculate SFRG\" in the SFRG dialog to grade the site.");
    }
    const MacAssessment& mac = site.mac;
    std::string macGrade = gradeText(mac.grade);
    if (mac.dataSetKind != DataSetKind::NotAssessed) {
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
    return {std::string{freshwater ? "Freshwater" : "Marine"} +
                " assessment report: " + site.resolvedSiteName(),
            std::move(out.blocks)};
}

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
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? saved.substr(0, dot) : saved) + ".pdf";
}

}  // namespace kelpwise
