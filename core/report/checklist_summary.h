#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "common/answers.h"
#include "report/assessment_report.h"
#include "sic/checklist_sections.h"
#include "sic/impact_entry.h"
#include "sic/shared_checklist.h"

namespace kelpwise {

class FreshwaterChecklist;
class MarineChecklist;

// The checklist's answers in the assessment report, page by page, from the checklist's
// layout: a box added to a group's rows is listed with no other edit.

// The blocks of the summary as they are added.
class SummaryBlocks {
public:
    void heading(std::string text);
    void field(std::string_view key, std::string value);
    void paragraph(std::string text);
    // Only a value that was entered.
    void text(std::string_view key, const std::string& value);
    // Only a value above 0.
    void positive(std::string_view key, int value);
    void positive(std::string_view key, double value);
    // Only a direction that was chosen.
    void direction(std::string_view key, CompassDirection value);
    // One of two sentences by a Yes/No answer; nothing when it is not answered.
    void answer(YesNoAnswer value, const AnswerSentences& sentences);
    // A group's ticked boxes by their labels on the sheet ("Boat ramp", not the SIC report's
    // "Boat Ramp"), "none" when no box is ticked.
    void flags(std::string_view key, const std::vector<std::string_view>& ticked);
    // Every hazard question of `range` that is marked present, with whether it has a
    // significant effect.
    void hazards(std::span<const ImpactEntry> impacts, QuestionRange range);
    void siteId(const SiteId& site, const std::string& siteType);
    void considerations(const FurtherConsiderations& further, const ConsiderationFields& rows);

    std::vector<ReportBlock> blocks;
};

namespace summary_detail {

template <typename Record, typename Number>
void positive(SummaryBlocks& out, const Record& c, const NumberField<Record, Number>& row) {
    if constexpr (std::is_integral_v<Number>) {
        out.positive(row.summary, int{c.*row.member});
    } else {
        out.positive(row.summary, static_cast<double>(c.*row.member));
    }
}

template <typename Record>
void item(SummaryBlocks& out, const Record& c, const SectionItem<Record>& entry) {
    std::visit(EntryVisitor{
                   [&](const FlagGroup<Record>& group) {
                       std::vector<std::string_view> ticked;
                       for (const FlagField<Record>& row : group.rows) {
                           if (c.*row.member) {
                               ticked.push_back(row.label);
                           }
                       }
                       out.flags(group.summary, ticked);
                   },
                   [&](std::span<const TextField<Record>> rows) {
                       for (const TextField<Record>& row : rows) {
                           out.text(row.summary, c.*row.member);
                       }
                   },
                   [&](const NumberLine<Record, int>& line) { positive(out, c, line.row); },
                   [&](const NumberLine<Record, double>& line) { positive(out, c, line.row); },
                   [&](const NumberPairs<Record>& pairs) {
                       for (const NumberField<Record, int>& row : pairs.rows) {
                           positive(out, c, row);
                       }
                   },
                   [&](const AnsweredPairs<Record>& pairs) {
                       if (c.*pairs.answer == YesNoAnswer::Yes) {
                           positive(out, c, pairs.first);
                           for (const NumberField<Record, int>& row : pairs.rows) {
                               positive(out, c, row);
                           }
                       }
                   },
                   [&](std::span<const AnswerField<Record>> rows) {
                       for (const AnswerField<Record>& row : rows) {
                           out.answer(c.*row.member,
                                      row.sentences);  // the sentences of the SIC report
                       }
                   },
                   [&](std::span<const DirectionField<Record>> rows) {
                       for (const DirectionField<Record>& row : rows) {
                           out.direction(row.summary, c.*row.member);
                       }
                   },
                   [](const ReportWords&) {},  // the summary has headings of its own
               },
               entry);
}

}  // namespace summary_detail

// Site ID, each section, each hazard page, then the further considerations.
template <typename Record>
std::vector<ReportBlock> checklistSummary(const Record& c, const ChecklistLayout<Record>& layout,
                                          const std::string& siteType) {
    SummaryBlocks out;
    out.siteId(c.site, siteType);
    for (const ChecklistSection<Record>& section : layout.sections) {
        out.heading(std::string{section.heading});
        for (const SectionItem<Record>& entry : section.items) {
            summary_detail::item(out, c, entry);
        }
    }
    for (const HazardSection& page : layout.hazards) {
        out.heading(std::string{page.heading});
        for (std::size_t k = 0; k <= page.rangeCount; ++k) {
            if (k == page.dischargeAt) {
                out.answer(c.*layout.discharge.member, layout.discharge.sentences);
            }
            if (k < page.rangeCount) {
                out.hazards(c.impacts.rows, page.ranges[k]);
            }
        }
    }
    out.considerations(c.further, layout.considerations);
    return std::move(out.blocks);
}

// Each checklist's summary from its own layout.
[[nodiscard]] std::vector<ReportBlock> checklistSummary(const FreshwaterChecklist& c);
[[nodiscard]] std::vector<ReportBlock> checklistSummary(const MarineChecklist& c);

}  // namespace kelpwise
