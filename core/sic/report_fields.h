#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/answers.h"
#include "common/line_writer.h"
#include "common/text_fields.h"
#include "common/text_file.h"
#include "sic/checklist_fields.h"

namespace kelpwise {

// Pieces of the SIC report format that both environments' readers and writers use.

// " North ", " North East", ... by CompassDirection; "No direction selected" otherwise.
[[nodiscard]] std::string directionText(CompassDirection direction);
// The direction a report field names, or `current` when it names none.
[[nodiscard]] CompassDirection directionOf(std::string_view field, CompassDirection current);

// "Open Coastal Beach", "Estuarine", "Enclosed Bay", else "Other": the site-type words.
[[nodiscard]] std::string_view siteTypeWord(int siteType);
// The site type a report field names, or `current` when it names none.
[[nodiscard]] int siteTypeOf(std::string_view field, int current);

// The line being read and a way on to the next: rules that read further lines move it.
class ReportCursor {
public:
    explicit ReportCursor(LineReader& reader) : reader_(reader) {}
    bool next();
    [[nodiscard]] std::string_view line() const { return line_; }
    [[nodiscard]] bool beginsWith(std::string_view text, std::size_t n) const;
    [[nodiscard]] std::vector<std::string_view> fields() const;

private:
    LineReader& reader_;
    std::string_view line_;
};

// Field k (1-based) of a split line, or empty text when the line has fewer.
[[nodiscard]] std::string_view fieldOr(const std::vector<std::string_view>& fields, std::size_t k);

// Measurements are whole metres; a number past int range stops at its bound.
[[nodiscard]] int wholeMetres(double value);

// Writing and reading the checklist fields by their table rows.

// The word of every ticked box, each with a comma after it.
template <typename Record>
void writeFlags(LineWriter& out, const Record& record,
                std::span<const FlagField<std::type_identity_t<Record>>> rows) {
    for (const FlagField<Record>& row : rows) {
        if (record.*row.member) {
            out.text(row.word).text(",");
        }
    }
}

// Ticks every box whose word one of fields first..last (1-based) names.
template <typename Record>
void readFlags(const std::vector<std::string_view>& fields, std::size_t first, std::size_t last,
               Record& record, std::span<const FlagField<std::type_identity_t<Record>>> rows) {
    for (std::size_t k = first; k <= last && k <= fields.size(); ++k) {
        for (const FlagField<Record>& row : rows) {
            if (agreesOver(fields[k - 1], row.word, row.compared)) {
                record.*row.member = true;
            }
        }
    }
}

// A text on a line of its own, only when it is not empty.
template <typename Record>
void writeText(LineWriter& out, const Record& record, const TextField<Record>& row) {
    const std::string& value = record.*row.member;
    if (!value.empty()) {
        out.text("\n").text(row.word).value(value);
    }
}

// A row without a report word (the location, which is the first line) is never read here.
template <typename Record>
void readText(const ReportCursor& cursor, Record& record, const TextField<Record>& row) {
    if (row.compared > 0 && cursor.beginsWith(row.word, row.compared)) {
        record.*row.member = fieldOr(cursor.fields(), 2);
    }
}

// `heading` and a (word, value) pair for every value above 0, when any is; nothing otherwise.
template <typename Record>
void writePositivePairs(LineWriter& out, std::string_view heading, const Record& record,
                        std::span<const NumberField<std::type_identity_t<Record>, int>> rows) {
    bool any = false;
    for (const NumberField<Record, int>& row : rows) {
        any = any || record.*row.member > 0;
    }
    if (!any) {
        return;
    }
    out.text(heading);
    for (const NumberField<Record, int>& row : rows) {
        if (record.*row.member > 0) {
            out.text(",").text(row.word).text(",").value(record.*row.member);
        }
    }
}

// (word, integer) pairs after field 1, up to `maxPairs`: each complete pair whose word agrees
// with a row sets that row's member.
template <typename Record>
void readIntegerPairs(const std::vector<std::string_view>& fields, std::size_t maxPairs,
                      Record& record,
                      std::span<const NumberField<std::type_identity_t<Record>, int>> rows) {
    // fields[v] is the number of a pair, fields[v - 1] its word.
    for (std::size_t v = 2; v < fields.size() && v <= 2 * maxPairs; v += 2) {
        for (const NumberField<Record, int>& row : rows) {
            if (agreesOver(fields[v - 1], row.word, row.compared)) {
                record.*row.member = leadingIntegerOrZero(fields[v]);
                break;
            }
        }
    }
}

// A number above 0 on a line of its own: the word, the number, then `after`.
template <typename Record, typename Number>
void writeNumberLine(LineWriter& out, const Record& record, const NumberField<Record, Number>& row,
                     std::string_view after = {}) {
    if (record.*row.member > 0) {
        out.text("\n").text(row.word).value(record.*row.member).text(after);
    }
}

// A whole number on its word's line; a line without one keeps the value.
template <typename Record>
void readIntegerLine(const ReportCursor& cursor, Record& record,
                     const NumberField<Record, int>& row) {
    if (cursor.beginsWith(row.word, row.compared)) {
        record.*row.member =
            leadingInteger(fieldOr(cursor.fields(), 2)).value_or(record.*row.member);
    }
}

// On a line of its own, one of two sentences by a Yes/No answer; nothing when unanswered.
void writeAnswerSentence(LineWriter& out, YesNoAnswer answer, const AnswerSentences& sentences);
void readAnswerSentence(const ReportCursor& cursor, YesNoAnswer& answer,
                        const AnswerSentences& sentences);

template <typename Record>
void writeAnswer(LineWriter& out, const Record& record, const AnswerField<Record>& row) {
    writeAnswerSentence(out, record.*row.member, row.sentences);
}

template <typename Record>
void readAnswer(const ReportCursor& cursor, Record& record, const AnswerField<Record>& row) {
    readAnswerSentence(cursor, record.*row.member, row.sentences);
}

// A direction on a line of its own, only when one is chosen.
template <typename Record>
void writeDirection(LineWriter& out, const Record& record, const DirectionField<Record>& row) {
    if (record.*row.member > 0) {
        out.text("\n").text(row.word).text(directionText(record.*row.member));
    }
}

template <typename Record>
void readDirection(const ReportCursor& cursor, Record& record, const DirectionField<Record>& row) {
    if (cursor.beginsWith(row.word, row.compared)) {
        record.*row.member = directionOf(fieldOr(cursor.fields(), 2), record.*row.member);
    }
}

}  // namespace kelpwise
