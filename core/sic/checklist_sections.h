#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <variant>

#include "common/answers.h"
#include "sic/checklist_fields.h"
#include "sic/impact_state.h"
#include "sic/shared_checklist.h"

namespace kelpwise {

// The sections of a checklist: which rows go together, under which heading, in which order.
// The SIC report writer and reader, the sheet's pages and the assessment report's summary all
// walk these, so a box added to a group's rows is written, read, shown and summed up with no
// other edit, and every count a reader uses comes from the rows.

// A group of check boxes: one report line of words, one frame on the sheet, one summary entry.
template <typename Record>
struct FlagGroup {
    std::string_view written;  // the report text before the words, line ends included
    std::string_view heading;  // the words that name the line for a reader
    std::size_t compared;      // how many characters of `heading` a reader compares
    // The words are on the line after the heading's own line (the rural and the water uses).
    bool wordsOnNextLine;
    std::size_t firstWord;  // the field (1-based) that holds the first word
    // A line that has always been read further than the group has boxes keeps that reach (the
    // freshwater groups are read as far as the marine ones), so that a word of no box before a
    // known one does not hide it; 0 where the rows alone set the reach.
    std::size_t widerLine;
    std::string_view title;    // the frame's title on the sheet
    std::string_view summary;  // the entry's key in the assessment report's summary
    std::span<const FlagField<Record>> rows;

    // How many fields of the line a reader looks at: never fewer than there are boxes.
    [[nodiscard]] constexpr std::size_t wordsRead() const {
        return std::max(rows.size(), widerLine);
    }
    [[nodiscard]] constexpr std::size_t lastWord() const { return firstWord + wordsRead() - 1; }
};

// A number on a line of its own, with the text that follows it.
template <typename Record, typename Number>
struct NumberLine {
    NumberField<Record, Number> row;
    std::string_view after;
};

// (word, number) pairs on one line after a heading, written only when a number is above 0.
template <typename Record>
struct NumberPairs {
    std::string_view written;
    std::string_view heading;
    std::size_t compared;
    std::span<const NumberField<Record, int>> rows;
};

// Measurements asked only when a Yes/No question is answered Yes (is there a beach?): their
// line is written then, even with no number above 0, and reading it answers Yes. A first
// fractional number, then whole ones.
template <typename Record>
struct AnsweredPairs {
    std::string_view written;
    std::string_view heading;
    std::size_t compared;
    YesNoAnswer Record::*answer;
    NumberField<Record, float> first;
    std::span<const NumberField<Record, int>> rows;

    [[nodiscard]] constexpr std::size_t pairsRead() const { return 1 + rows.size(); }
};

// Report text that only frames what follows ("Additional Influencing Factors: ").
struct ReportWords {
    std::string_view written;
};

// One entry of a section, in the order of the SIC report.
template <typename Record>
using SectionItem =
    std::variant<FlagGroup<Record>, std::span<const TextField<Record>>, NumberLine<Record, int>,
                 NumberLine<Record, double>, NumberPairs<Record>, AnsweredPairs<Record>,
                 std::span<const AnswerField<Record>>, std::span<const DirectionField<Record>>,
                 ReportWords>;

// A page of plain answers (Land Use, Water Uses): its heading in the summary and its entries.
template <typename Record>
struct ChecklistSection {
    std::string_view heading;
    std::span<const SectionItem<Record>> items;
};

// A page of hazard questions: its heading, its ranges of questions, and where the discharge
// question stands among them (`dischargeAt` ranges come before it; past the end: not here).
struct HazardSection {
    std::string_view heading;
    std::array<QuestionRange, 2> ranges;
    std::size_t rangeCount;
    std::size_t dischargeAt;
};

inline constexpr std::size_t kNoDischarge = 3;

// A whole checklist: the sections of the pages, the hazard pages, the discharge question that
// opens or closes a range of hazards, and the further considerations.
template <typename Record>
struct ChecklistLayout {
    std::span<const ChecklistSection<Record>> sections;
    std::span<const HazardSection> hazards;
    AnswerField<Record> discharge;
    ConsiderationFields considerations;
};

// One function per kind of entry, for std::visit: an entry of a kind that a walker of the
// sections does not handle stops the build.
template <class... Handlers>
struct EntryVisitor : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
EntryVisitor(Handlers...) -> EntryVisitor<Handlers...>;

// A single row as a section entry of one row.
template <typename Row>
constexpr std::span<const Row> oneRow(const Row& row) {
    return std::span<const Row>{&row, 1};
}

// Whether the hazard pages ask every question 1 to `lastQuestion` exactly once, in order.
consteval bool asksEveryQuestion(std::span<const HazardSection> hazards, int lastQuestion) {
    int next = 1;
    for (const HazardSection& page : hazards) {
        for (std::size_t k = 0; k < page.rangeCount; ++k) {
            if (page.ranges[k].first != next || page.ranges[k].last < page.ranges[k].first) {
                return false;
            }
            next = page.ranges[k].last + 1;
        }
    }
    return next == lastQuestion + 1;
}

// The control numbers of a table's rows, for a page's list of what it places.
template <typename Row, std::size_t N>
consteval std::array<int, N> controlsOf(const std::array<Row, N>& rows) {
    std::array<int, N> controls{};
    for (std::size_t k = 0; k < N; ++k) {
        if constexpr (requires { rows[k].yesControl; }) {
            controls[k] = rows[k].yesControl;
        } else {
            controls[k] = rows[k].control;
        }
    }
    return controls;
}

template <std::size_t... N>
consteval std::array<int, (N + ...)> joined(const std::array<int, N>&... parts) {
    std::array<int, (N + ...)> all{};
    std::size_t at = 0;
    for (const auto& part : {std::span<const int>{parts}...}) {
        for (const int control : part) {
            all[at++] = control;
        }
    }
    return all;
}

namespace section_detail {

template <typename Row>
constexpr bool allPlaced(std::span<const Row> rows, std::span<const int> placed) {
    for (const Row& row : rows) {
        int control = 0;
        if constexpr (requires { row.yesControl; }) {
            control = row.yesControl;
        } else {
            control = row.control;
        }
        if (std::find(placed.begin(), placed.end(), control) == placed.end()) {
            return false;
        }
    }
    return true;
}

}  // namespace section_detail

// Whether a page that builds its controls in an order of its own places every row of
// `section`: checked while compiling, so a row added to a section stops the build until its
// page names where it goes.
template <typename Record>
consteval bool placesEvery(const ChecklistSection<Record>& section, std::span<const int> placed) {
    using section_detail::allPlaced;
    for (const SectionItem<Record>& item : section.items) {
        const bool placedAll = std::visit(
            EntryVisitor{
                [&](const FlagGroup<Record>& group) { return allPlaced(group.rows, placed); },
                [&](std::span<const TextField<Record>> rows) { return allPlaced(rows, placed); },
                [&](const NumberLine<Record, int>& line) {
                    return allPlaced(oneRow(line.row), placed);
                },
                [&](const NumberLine<Record, double>& line) {
                    return allPlaced(oneRow(line.row), placed);
                },
                [&](const NumberPairs<Record>& pairs) { return allPlaced(pairs.rows, placed); },
                [&](const AnsweredPairs<Record>& pairs) {
                    return allPlaced(oneRow(pairs.first), placed) && allPlaced(pairs.rows, placed);
                },
                [&](std::span<const AnswerField<Record>> rows) { return allPlaced(rows, placed); },
                [&](std::span<const DirectionField<Record>> rows) {
                    return allPlaced(rows, placed);
                },
                [](const ReportWords&) { return true; },
            },
            item);
        if (!placedAll) {
            return false;
        }
    }
    return true;
}

// The Land Use groups both checklists hold, in the same words in both reports and on both
// sheets; `widerLine` as for FlagGroup (the freshwater lines are read as far as the marine).
template <typename Record>
constexpr FlagGroup<Record> landCoverGroup(std::span<const FlagField<Record>> rows,
                                           std::size_t widerLine) {
    return {.written = "\nPart A: Land Use\nLand Cover and Geography: ,",
            .heading = "Land Cover and Geography:",
            .compared = 12,
            .wordsOnNextLine = false,
            .firstWord = 2,
            .widerLine = widerLine,
            .title = "Land Cover and Geography",
            .summary = "Land cover and geography",
            .rows = rows};
}
template <typename Record>
constexpr FlagGroup<Record> urbanGroup(std::span<const FlagField<Record>> rows,
                                       std::size_t widerLine) {
    return {.written = "\nUrban Land Uses: ,",
            .heading = "Urban Land Uses:",
            .compared = 6,
            .wordsOnNextLine = false,
            .firstWord = 2,
            .widerLine = widerLine,
            .title = "Urban",
            .summary = "Urban land uses",
            .rows = rows};
}
template <typename Record>
constexpr FlagGroup<Record> ruralGroup(std::span<const FlagField<Record>> rows) {
    return {.written = "\nPart B: Rural Land Use: \n",
            .heading = "Part B: Rural Land Use:",
            .compared = 6,
            .wordsOnNextLine = true,
            .firstWord = 1,
            .widerLine = 0,
            .title = "Part B: Rural Land Use",
            .summary = "Rural land use",
            .rows = rows};
}

}  // namespace kelpwise
