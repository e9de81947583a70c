#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "grade/grade_options.h"
#include "grade/grade_site.h"

namespace kelpwise {

// Output built in one block that grows by doubling, its bytes never cleared first: each piece
// is copied where it goes, numbers written there by std::to_chars.
class OutputText {
public:
    void operator+=(std::string_view piece) {
        if (!piece.empty()) {  // an empty view may have no bytes to copy from at all
            std::memcpy(room(piece.size()), piece.data(), piece.size());
            used_ += piece.size();
        }
    }
    void operator+=(char c) {
        *room(1) = c;
        ++used_;
    }
    void append(std::size_t count, char c) {
        if (count > 0) {
            std::memset(room(count), c, count);
            used_ += count;
        }
    }
    // Room for `size` bytes in all, the block's huge pages asked for.
    void reserve(std::size_t size);
    // Writes what std::to_chars writes of `format`.
    template <typename... Format>
    void number(Format... format) {
        constexpr std::size_t kLongest = 32;
        char* const at = room(kLongest);
        used_ = static_cast<std::size_t>(std::to_chars(at, at + kLongest, format...).ptr -
                                         block_.get());
    }
    void clear() { used_ = 0; }
    [[nodiscard]] std::size_t size() const { return used_; }
    [[nodiscard]] std::string_view view() const { return {block_.get(), used_}; }

private:
    // Where `count` more bytes go.
    char* room(std::size_t count) {
        if (capacity_ - used_ < count) {
            reserve(std::max(2 * capacity_, used_ + count + 4096));
        }
        return block_.get() + used_;
    }

    std::unique_ptr<char[]> block_;  // NOLINT(cppcoreguidelines-avoid-c-arrays)
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

// The rows of a run in the chosen format. Every text is UTF-8: the bytes of a file name, site
// name or message that are valid UTF-8 stay, every other byte is read as Windows-1252. The
// table is for people: its columns are counted in characters and control characters are
// shown as escapes. csv and json are for machines: their columns and keys stay as they are,
// and numbers are written in full (the percentile to the last digit it holds).
// With `history`, a row for each graded site's every season end (GradeResult::history). With
// `combined` the table also shows each saved assessment's SIC and SFRG; csv and json always
// carry them (sic, sfrg, followup), empty or null where a row has none.
void writeGradeRows(std::ostream& out, OutputFormat format, const std::vector<GradeResult>& rows,
                    bool history = false, bool combined = false);
// The same bytes, in one block, as the output is written at once.
[[nodiscard]] OutputText gradeRowsText(OutputFormat format, const std::vector<GradeResult>& rows,
                                       bool history = false, bool combined = false);
// The same for the rows of graded sites, taken where they are.
[[nodiscard]] OutputText gradeRowsText(OutputFormat format, const std::vector<GradedSite>& sites,
                                       bool history = false, bool combined = false);

// A message for standard error: "FILE: CAPTION: TEXT", control characters shown as escapes
// but for the message's own line breaks.
void writeGradeMessage(std::ostream& err, const std::string& file, const RecordedMessage& message);

// What a row's messages name: its file, and for a sample table's site "FILE [SITE]".
[[nodiscard]] std::string messageSource(const GradeResult& row);

// A file name as the terminal may show it.
[[nodiscard]] std::string terminalFileName(const std::string& file);

}  // namespace kelpwise
