#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/answers.h"
#include "common/line_writer.h"
#include "common/text_file.h"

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

struct FlagItem {
    std::string_view name;
    std::size_t n;  // characters compared
    bool& flag;
};

// Sets the flag of every item that one of fields first..last names.
void readFlagItems(const std::vector<std::string_view>& fields, std::size_t first, std::size_t last,
                   std::initializer_list<FlagItem> items);

struct IntegerItem {
    std::string_view name;
    std::size_t n;
    int& value;
};

// (name, integer) pairs after field 1, up to `maxPairs`: each complete pair whose name agrees
// with an item sets that item's value.
void readIntegerPairs(const std::vector<std::string_view>& fields, std::size_t maxPairs,
                      std::initializer_list<IntegerItem> items);

struct WrittenFlag {
    bool flag;
    std::string_view word;  // written with a comma after it
};
void writeFlagItems(LineWriter& out, std::initializer_list<WrittenFlag> items);

struct WrittenNumber {
    std::string_view label;  // written between commas: ",label,value"
    int value;
};
// `heading` and every pair whose value is above 0, when any is; nothing otherwise.
void writePositivePairs(LineWriter& out, std::string_view heading,
                        std::initializer_list<WrittenNumber> items);

// A labelled value line: label text then the value, only when the value is not empty.
void writeTextLine(LineWriter& out, std::string_view label, const std::string& value);
// On a line of its own, one of two sentences by a Yes/No answer; nothing when unanswered.
void writeAnswerSentence(LineWriter& out, YesNoAnswer answer, std::string_view yes,
                         std::string_view no);

}  // namespace kelpwise
