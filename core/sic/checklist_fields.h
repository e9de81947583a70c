#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/answers.h"

namespace kelpwise {

// The rows of the checklist tables. One row is one field: the number and label of its control
// on the sheet, the word that stands for it in a SIC report, how many characters of that word
// a reader compares, and the record's member that holds it; a text, number or direction also
// has the key that names it in the assessment report's summary. The sheet, the report writer,
// the report reader and the summary all work from these rows, so a field is spelled once.

// A check box and its word in a list of words on a report line.
template <typename Record>
struct FlagField {
    int control;
    std::string_view label;  // the box's text
    std::string_view word;
    std::size_t compared;
    bool Record::*member;
    int cell;  // the box's place in its frame, row by row
};

// A text on a line of its own: the word, then the text.
template <typename Record>
struct TextField {
    int control;
    std::string_view label;  // the field's caption
    std::string_view word;
    std::size_t compared;
    std::string Record::*member;
    std::string_view summary;
};

// A number typed in a range: a (word, value) pair on a report line.
template <typename Record, typename Number>
struct NumberField {
    int control;
    std::string_view label;
    std::string_view word;
    std::size_t compared;
    Number Record::*member;
    Number minimum;
    Number maximum;
    std::string_view summary;
};

// The two sentences that give a Yes/No answer in a report; a reader compares as many
// characters of either.
struct AnswerSentences {
    std::string_view yes;
    std::string_view no;
    std::size_t compared;
};

// A Yes/No question answered by a pair of radio buttons.
template <typename Record>
struct AnswerField {
    int yesControl;
    int noControl;
    std::string_view label;  // the question
    AnswerSentences sentences;
    YesNoAnswer Record::*member;
};

// A compass direction chosen from a list.
template <typename Record>
struct DirectionField {
    int control;
    std::string_view label;
    std::string_view word;
    std::size_t compared;
    CompassDirection Record::*member;
    std::string_view summary;
};

// One choice of a choice among several: its radio button.
struct ChoiceButton {
    int control;
    std::string_view label;
};

// The row of `rows` that holds `member`, for a page that takes its fields in an order of its own.
// Found while compiling: a member its table does not hold stops the build.
template <typename Row, std::size_t N, typename Member>
consteval const Row& rowOf(const std::array<Row, N>& rows, Member member) {
    for (const Row& row : rows) {
        if (row.member == member) {
            return row;
        }
    }
    throw "rowOf: the table holds no row for this member";
}

}  // namespace kelpwise
