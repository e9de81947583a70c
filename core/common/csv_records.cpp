/*
 * Splits separated text into records and fields, mostly without copying. next() handles a line
 * without quotes directly and hands any other to readQuotedRecord, which may run over several
 * lines. Both advance rest_ past the record and nextLine_ by the line feeds consumed, so the two
 * must move together. Fields are views into the source text or, when a quoted field had to be
 * joined, into unquoted_, which the next quoted record overwrites. separatorCandidates ranks the
 * possible separators from the first record.
 */
#include "common/csv_records.h"

#include <algorithm>
#include <cstring>

namespace kelpwise {

namespace {

constexpr char kQuote = '"';

// Gives `end` when `c` is absent, so the result can always serve as the end of a stretch.
const char* find(const char* from, const char* end, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

int linesIn(const char* from, const char* end) {
    return static_cast<int>(std::count(from, end, '\n'));
}

// The end of an unquoted stretch that a line end closes: a CR before the LF is not part of it.
const char* withoutCarriageReturn(const char* begin, const char* end) {
    return end > begin && end[-1] == '\r' ? end - 1 : end;
}

}  // namespace

// Returns false only at the end of the text; a blank line is a record with one empty field.
bool CsvRecords::next(std::vector<std::string_view>& fields) {
    fields.clear();
    unterminatedQuote_ = false;
    if (rest_.empty()) {
        return false;
    }
    recordLine_ = nextLine_;
    recordStart_ = rest_.data();
    const char* const begin = rest_.data();
    const char* const end = begin + rest_.size();
    const char* const lineEnd = find(begin, end, '\n');
    // A quote anywhere in the line takes the slow path, which gets all the remaining text because
    // a quoted field may hold line ends.
    if (find(begin, lineEnd, kQuote) != lineEnd) {
        readQuotedRecord(rest_, fields);
        return true;
    }

    // The usual record: one line without a quote, split where the separators are.
    rest_.remove_prefix(static_cast<std::size_t>(lineEnd - begin) + (lineEnd < end ? 1 : 0));
    nextLine_ += lineEnd < end ? 1 : 0;
    const char* const last = withoutCarriageReturn(begin, lineEnd);
    for (const char* field = begin;;) {
        const char* const fieldEnd = find(field, last, separator_);
        fields.emplace_back(field, static_cast<std::size_t>(fieldEnd - field));
        // Tested after the field is added, so a trailing separator yields a last empty field: "a,"
        // gives "a" and "".
        if (fieldEnd == last) {
            return true;
        }
        field = fieldEnd + 1;
    }
}

void CsvRecords::readQuotedRecord(std::string_view text, std::vector<std::string_view>& fields) {
    pieces_.clear();
    unquoted_.clear();
    const char* p = text.data();
    const char* const end = p + text.size();

    // A field is built from one stretch of the text or, when it has more (a doubled quote,
    // text after the closing quote), from copies of them all.
    Piece piece{};
    bool started = false;
    const auto add = [&](const char* from, const char* to) {
        const auto size = static_cast<std::size_t>(to - from);
        if (!started) {
            piece = {from, 0, size};
            started = true;
            return;
        }
        // A second stretch has arrived, so the first is copied too. The piece keeps an offset, not
        // a pointer, because unquoted_ may reallocate as it grows.
        if (piece.data != nullptr) {
            piece.offset = unquoted_.size();
            unquoted_.append(piece.data, piece.size);
            piece.data = nullptr;
        }
        unquoted_.append(from, size);
        piece.size += size;
    };

    for (;;) {
        started = false;
        piece = {p, 0, 0};
        if (p < end && *p == kQuote) {
            const char* from = p + 1;
            for (;;) {
                const char* const quote = find(from, end, kQuote);
                // Line feeds inside quotes belong to the field but still count towards the line
                // number.
                nextLine_ += linesIn(from, quote);
                if (quote == end) {
                    add(from, end);
                    unterminatedQuote_ = true;
                    p = end;
                    break;
                }
                if (quote + 1 < end && quote[1] == kQuote) {
                    // For "a""b" the stretches are a" and b, joined in unquoted_ as the three
                    // characters a"b.
                    add(from, quote + 1);  // the pair stands for one quote
                    from = quote + 2;
                    continue;
                }
                add(from, quote);
                p = quote + 1;
                break;
            }
        }
        // An unquoted field, or what follows a closing quote: up to a separator or line end.
        const char* stop = p;
        while (stop < end && *stop != separator_ && *stop != '\n') {
            ++stop;
        }
        const char* const kept =
            stop == end || *stop == '\n' ? withoutCarriageReturn(p, stop) : stop;
        // An empty unquoted field is still added, but nothing is added after a closing quote with
        // no text behind it, which keeps that field a single uncopied stretch.
        if (kept > p || !started) {
            add(p, kept);
        }
        pieces_.push_back(piece);
        if (stop < end && *stop == separator_) {
            p = stop + 1;
            continue;
        }
        p = stop < end ? stop + 1 : end;  // past the line end
        if (stop < end) {
            ++nextLine_;
        }
        break;
    }
    rest_.remove_prefix(static_cast<std::size_t>(p - text.data()));
    // The views are made only now, when unquoted_ has stopped growing.
    for (const Piece& each : pieces_) {
        fields.emplace_back(each.data != nullptr ? each.data : unquoted_.data() + each.offset,
                            each.size);
    }
}

std::array<char, 3> separatorCandidates(std::string_view text) {
    std::array<char, 3> candidates{',', ';', '\t'};
    std::array<int, 3> counts{};
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote flips this twice, so separators and line ends inside a quoted field stay
        // uncounted.
        if (c == kQuote) {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '\n') {
                break;
            }
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                counts[i] += c == candidates[i] ? 1 : 0;
            }
        }
    }
    std::array<std::size_t, 3> order{0, 1, 2};
    // Stable, so ties keep the order comma, semicolon, tab. For "a;b;c,d" the counts are 1, 2, 0
    // and the semicolon comes first.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
    return {candidates[order[0]], candidates[order[1]], candidates[order[2]]};
}

}  // namespace kelpwise
