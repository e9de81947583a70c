#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kelpwise {

// Splits comma-separated text into records and fields as RFC 4180 has them: a field that
// begins with a double quote runs to the closing quote, holds separators and line ends as
// they are, and a doubled quote inside it stands for one. A record ends at LF; a CR before
// it is dropped. A quote inside an unquoted field is an ordinary character, and text after a
// closing quote is added to the field, as spreadsheet programs read it.
//
// Fields are views into the text wherever they can be (every unquoted field, and a quoted
// one without a doubled quote); the few others are copied into storage the reader keeps, so
// reading a record allocates nothing once the reader has seen a record as large.
class CsvRecords {
public:
    CsvRecords(std::string_view text, char separator)
        : rest_(text), separator_(separator), text_(text.data()), size_(text.size()) {}

    // The next record's fields, or false when the text is used up. An empty line is a record
    // of one empty field. The views stay valid until the next call. With a `limit`, only the
    // record's first `limit` fields are split out: the rest of it is passed over, and
    // fieldsLeftOut() tells whether there was any.
    bool next(std::vector<std::string_view>& fields, std::size_t limit = SIZE_MAX);
    // A UTF-8 byte-order mark that begins a record is dropped (two exports pasted together
    // bring one in on the first line of the second).
    void dropByteOrderMarks() { dropMarks_ = true; }

    // The line, counted from 1 at the start of the text, on which the last record began.
    [[nodiscard]] std::int64_t recordLine() const { return recordLine_; }
    // Where in the text the last record began.
    [[nodiscard]] const char* recordStart() const { return recordStart_; }
    // The line on which the next record begins; one more than the line ends passed so far.
    [[nodiscard]] std::int64_t nextLine() const { return nextLine_; }
    // The text after the last record.
    [[nodiscard]] std::string_view rest() const { return rest_; }
    // Whether the last record ended inside a quoted field that was never closed: the field
    // then holds everything up to the end of the text.
    [[nodiscard]] bool unterminatedQuote() const { return unterminatedQuote_; }
    // Whether the last record had more fields than the limit it was read with.
    [[nodiscard]] bool fieldsLeftOut() const { return fieldsLeftOut_; }
    // How many times 64 bytes of the text have been classified: about one for every 64 bytes
    // read, however the records are split (a test holds the splitter to that).
    [[nodiscard]] std::size_t blocksClassified() const { return blocksClassified_; }
    // The text of the last record, its line end included.
    [[nodiscard]] std::string_view record() const {
        return {recordStart_, static_cast<std::size_t>(rest_.data() - recordStart_)};
    }

private:
    static constexpr std::size_t kBlock = 64;
    // The first separator (with `quotes`, quote) or line end at or after `from`, or the end of
    // the text.
    const char* nextOf(const char* from, bool quotes);
    void load(std::size_t at);

    std::string_view rest_;
    char separator_;
    std::int64_t nextLine_ = 1;
    std::int64_t recordLine_ = 0;
    const char* recordStart_ = nullptr;
    bool unterminatedQuote_ = false;
    bool fieldsLeftOut_ = false;
    bool dropMarks_ = false;
    // Where the separators, quotes and line ends lie in the 64 bytes of the text from
    // blockAt_, a bit a byte: found once for all the fields that pass through them.
    const char* text_;
    std::size_t size_;
    // Before the first block, 64 bytes before the text: no position is in it.
    std::size_t blockAt_ = 0 - kBlock;
    std::size_t blocksClassified_ = 0;
    std::uint64_t separatorsOrLineEnds_ = 0;
    std::uint64_t quotesOrLineEnds_ = 0;
    // The fields that are not one stretch of the text (a doubled quote, text after the
    // closing quote), copied; kept from record to record, each where the views of it find it.
    std::deque<std::string> copies_;
    std::size_t copiesUsed_ = 0;
};

// The separators a table may use, comma, semicolon and tab, ordered by how often each occurs
// outside quotes on its first line (the header), most often first, ties in that order. The
// caller takes the first under which the header makes sense.
[[nodiscard]] std::array<char, 3> separatorCandidates(std::string_view text);

}  // namespace kelpwise
