/*
 * Writes a checklist's answers as report blocks. The two overloads at the end pick the layout and
 * the word for the site type, and the template in the header walks that layout and calls the
 * SummaryBlocks methods, which append to one list. Some of these leave out what was not filled in,
 * while flags and hazards always write something, so that a group with nothing marked is still
 * seen to be so.
 */
#include "report/checklist_summary.h"

#include "common/line_writer.h"
#include "sic/freshwater/freshwater_fields.h"
#include "sic/marine/marine_fields.h"
#include "sic/report_fields.h"

namespace kelpwise {

namespace {

// Cuts spaces only, not tabs. "  NE " has its first letter at 2 and its last at 3, so 3 - 2 + 1 =
// 2 characters are kept; a text of spaces alone gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string{text.substr(first, text.find_last_not_of(' ') - first + 1)};
}

}  // namespace

void SummaryBlocks::heading(std::string text) {
    // Level 3, as the assessment report places these blocks under a level 2 heading of its own.
    blocks.emplace_back(ReportHeading{3, std::move(text)});
}

void SummaryBlocks::field(std::string_view key, std::string value) {
    blocks.emplace_back(ReportField{std::string{key}, std::move(value)});
}

void SummaryBlocks::paragraph(std::string text) {
    blocks.emplace_back(ReportParagraph{std::move(text)});
}

// Only an empty value is skipped; one made of spaces is still written.
void SummaryBlocks::text(std::string_view key, const std::string& value) {
    if (!value.empty()) {
        field(key, value);
    }
}

void SummaryBlocks::positive(std::string_view key, int value) {
    if (value > 0) {
        field(key, std::to_string(value));
    }
}

void SummaryBlocks::positive(std::string_view key, double value) {
    if (value > 0.0) {
        field(key, formatGeneral(value));
    }
}

// A value of 0 or below counts as not chosen.
void SummaryBlocks::direction(std::string_view key, CompassDirection value) {
    if (value > 0) {
        field(key, trimmed(directionText(value)));
    }
}

void SummaryBlocks::answer(YesNoAnswer value, const AnswerSentences& sentences) {
    if (value == YesNoAnswer::Yes) {
        paragraph(std::string{sentences.yes});
    } else if (value == YesNoAnswer::No) {
        paragraph(std::string{sentences.no});
    }
}

void SummaryBlocks::flags(std::string_view key, const std::vector<std::string_view>& ticked) {
    std::string list;
    // The separator goes before a label once the list holds text, so "Boat ramp" and "Jetty" give
    // "Boat ramp, Jetty" with no comma at either end.
    for (const std::string_view label : ticked) {
        list += list.empty() ? "" : ", ";
        list += trimmed(label);
    }
    field(key, list.empty() ? std::string{"none"} : list);
}

void SummaryBlocks::hazards(std::span<const ImpactEntry> impacts, QuestionRange range) {
    bool any = false;
    // Both ends of the range are included, and a question's number is its index in `impacts`. No
    // bound is checked, so range.last must be below the size of the span.
    for (int row = range.first; row <= range.last; ++row) {
        const ImpactEntry& entry = impacts[static_cast<std::size_t>(row)];
        if (entry.present) {
            paragraph(entry.label + (entry.causesEffect
                                         ? " - present, with a significant impact"
                                         : " - present, without significant impact"));
            any = true;
        }
    }
    // A range of 3 to 5 with nothing present gives "No hazard of questions 3 to 5 is marked
    // present."
    if (!any) {
        paragraph("No hazard of questions " + std::to_string(range.first) + " to " +
                  std::to_string(range.last) + " is marked present.");
    }
}

void SummaryBlocks::siteId(const SiteId& site, const std::string& siteType) {
    heading("Site ID");
    field(kSiteLocationField.summary, site.*kSiteLocationField.member);
    // The location, type and both coordinates are written even when empty or 0; only the texts of
    // the last loop are skipped when empty.
    field("Type of site", siteType);
    for (const NumberField<SiteId, int>* row : {&kEastingField, &kNorthingField}) {
        field(row->summary, std::to_string(site.*row->member));
    }
    for (const TextField<SiteId>& row : kSiteIdTexts) {
        text(row.summary, site.*row.member);
    }
}

void SummaryBlocks::considerations(const FurtherConsiderations& further,
                                   const ConsiderationFields& rows) {
    heading("SIC Assessment: Further Considerations");
    // True when no member differs from a newly made record. The loop still runs, but answer()
    // writes nothing for an unanswered row.
    if (further == FurtherConsiderations{}) {
        paragraph("No further consideration is answered.");
    }
    for (const AnswerField<FurtherConsiderations>& row : rows) {
        answer(further.*row.member, row.sentences);  // the sentences of the SIC report
    }
}

std::vector<ReportBlock> checklistSummary(const FreshwaterChecklist& c) {
    // The three arguments select the header's template, so this does not call itself. A type other
    // than lake is written as "River/Stream".
    return checklistSummary(c, freshwater::kLayout,
                            c.site.siteType == kFreshwaterSiteLake ? "Lake" : "River/Stream");
}

std::vector<ReportBlock> checklistSummary(const MarineChecklist& c) {
    return checklistSummary(c, marine::kLayout,
                            c.site.siteType == kMarineSiteNone
                                ? std::string{"not chosen"}
                                : std::string{siteTypeWord(c.site.siteType)});
}

}  // namespace kelpwise
