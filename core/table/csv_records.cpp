#include "table/csv_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "common/text_encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelpwise {

namespace {

constexpr char kQuote = '"';

const char* find(const char* from, const char* end, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

std::int64_t linesIn(const char* from, const char* end) {
    return std::count(from, end, '\n');
}

// The end of an unquoted stretch that a line end closes: a CR before the LF is not part of it.
const char* withoutCarriageReturn(const char* begin, const char* end) {
    return end > begin && end[-1] == '\r' ? end - 1 : end;
}

}  // namespace

// Inlined: it is called for every field, with `wanted` known there.
[[gnu::always_inline]] inline const char* CsvRecords::nextOf(const char* from, Wanted wanted) {
    constexpr std::size_t kBlock = 64;
    for (;;) {
        const auto at = static_cast<std::size_t>(from - text_);
        if (!loaded_ || at < blockAt_ || at >= blockAt_ + kBlock) {
            if (at >= size_) {
                return text_ + size_;
            }
            load(at);
        }
        std::uint64_t bits = 0;
        switch (wanted) {
            case Wanted::SeparatorOrLineEnd:
                bits = separators_ | lineEnds_;
                break;
            case Wanted::QuoteOrLineEnd:
                bits = quotes_ | lineEnds_;
                break;
        }
        bits >>= at - blockAt_;
        if (bits != 0) {
            return from + std::countr_zero(bits);
        }
        if (blockAt_ + kBlock >= size_) {
            return text_ + size_;
        }
        from = text_ + blockAt_ + kBlock;
    }
}

void CsvRecords::load(std::size_t at) {
    constexpr std::size_t kBlock = 64;
    const std::size_t size = std::min(kBlock, size_ - at);
    // The last bytes of the text are copied out, so that no load reads past them.
    std::array<char, kBlock> copy;
    const char* bytes = text_ + at;
    if (size < kBlock) {
        copy.fill('\0');
        std::copy_n(bytes, size, copy.begin());
        bytes = copy.data();
    }
#if defined(__SSE2__)
    const __m128i separator = _mm_set1_epi8(separator_);
    const __m128i lineEnd = _mm_set1_epi8('\n');
    const __m128i quote = _mm_set1_epi8(kQuote);
    const auto bitsOf = [](__m128i found) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found)));
    };
    separators_ = lineEnds_ = quotes_ = 0;
    for (std::size_t i = 0; i < kBlock; i += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        separators_ |= bitsOf(_mm_cmpeq_epi8(sixteen, separator)) << i;
        lineEnds_ |= bitsOf(_mm_cmpeq_epi8(sixteen, lineEnd)) << i;
        quotes_ |= bitsOf(_mm_cmpeq_epi8(sixteen, quote)) << i;
    }
#else
    separators_ = lineEnds_ = quotes_ = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        separators_ |= std::uint64_t{bytes[i] == separator_} << i;
        lineEnds_ |= std::uint64_t{bytes[i] == '\n'} << i;
        quotes_ |= std::uint64_t{bytes[i] == kQuote} << i;
    }
#endif
    if (size < kBlock) {  // the bytes after the text are none of them
        const std::uint64_t inText = (std::uint64_t{1} << size) - 1;
        separators_ &= inText;
        lineEnds_ &= inText;
        quotes_ &= inText;
    }
    blockAt_ = at;
    loaded_ = true;
    ++blocksClassified_;
}

bool CsvRecords::next(std::vector<std::string_view>& fields, std::size_t limit) {
    fields.clear();
    unterminatedQuote_ = false;
    fieldsLeftOut_ = false;
    if (rest_.empty()) {
        return false;
    }
    if (dropMarks_ && rest_.starts_with(kUtf8ByteOrderMark)) {
        rest_.remove_prefix(kUtf8ByteOrderMark.size());
    }
    recordLine_ = nextLine_;
    recordStart_ = rest_.data();
    const char* const end = rest_.data() + rest_.size();

    // The usual record, in one pass: fields unquoted, or quoted with neither a doubled quote
    // nor a line end inside nor text after the closing quote, each a view into the text. Any
    // other record is read again from its start, field by field.
    for (const char* field = rest_.data();;) {
        if (fields.size() == limit) {
            // What is left is passed over, unless a quote in it may open a field that holds a
            // line end. The search for a quote stops at the line end: looking on to the next
            // quote, in a text with none, went to the end of the text for every record.
            const char* const quoteOrLineEnd = nextOf(field, Wanted::QuoteOrLineEnd);
            if (quoteOrLineEnd < end && *quoteOrLineEnd == kQuote) {
                readQuotedRecord(fields, limit);
                return true;
            }
            fieldsLeftOut_ = true;
            endRecord(quoteOrLineEnd);
            return true;
        }
        const char* from = field;
        const char* to = nullptr;
        const char* stop = nullptr;  // the separator or line end after the field, or `end`
        if (field < end && *field == kQuote) {
            const char* const quote = nextOf(field + 1, Wanted::QuoteOrLineEnd);
            if (quote == end || *quote == '\n') {
                readQuotedRecord(fields, limit);
                return true;
            }
            stop = quote + 1;
            if (stop < end && *stop == '\r' && (stop + 1 == end || stop[1] == '\n')) {
                ++stop;  // the CR of a CR LF, dropped
            }
            if (stop < end && *stop != separator_ && *stop != '\n') {
                readQuotedRecord(fields, limit);
                return true;
            }
            from = field + 1;
            to = quote;
        } else {
            stop = nextOf(field, Wanted::SeparatorOrLineEnd);
            if (stop < end && *stop == separator_) {
                fields.emplace_back(field, static_cast<std::size_t>(stop - field));
                field = stop + 1;
                continue;
            }
            to = withoutCarriageReturn(field, stop);
        }
        fields.emplace_back(from, static_cast<std::size_t>(to - from));
        if (stop == end || *stop == '\n') {
            endRecord(stop);
            return true;
        }
        field = stop + 1;
    }
}

void CsvRecords::endRecord(const char* lineEnd) {
    const bool lineEnds = lineEnd < rest_.data() + rest_.size();
    rest_.remove_prefix(static_cast<std::size_t>(lineEnd - rest_.data()) + (lineEnds ? 1 : 0));
    nextLine_ += lineEnds ? 1 : 0;
}

void CsvRecords::readQuotedRecord(std::vector<std::string_view>& fields, std::size_t limit) {
    fields.clear();
    pieces_.clear();
    const std::string_view text = rest_;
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
                nextLine_ += linesIn(from, quote);
                if (quote == end) {
                    add(from, end);
                    unterminatedQuote_ = true;
                    p = end;
                    break;
                }
                if (quote + 1 < end && quote[1] == kQuote) {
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
    fieldsLeftOut_ = pieces_.size() > limit;
    for (const Piece& each : std::span{pieces_}.first(std::min(pieces_.size(), limit))) {
        fields.emplace_back(each.data != nullptr ? each.data : unquoted_.data() + each.offset,
                            each.size);
    }
}

std::array<char, 3> separatorCandidates(std::string_view text) {
    std::array<char, 3> candidates{',', ';', '\t'};
    std::array<int, 3> counts{};
    // Only the first line is counted, a quoted line end too: how far an open quote runs
    // depends on how much of the file is read, and the order must not.
    bool quoted = false;
    for (const char c : text) {
        if (c == '\n') {
            break;
        }
        if (c == kQuote) {
            quoted = !quoted;
        } else if (!quoted) {
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                counts[i] += c == candidates[i] ? 1 : 0;
            }
        }
    }
    std::array<std::size_t, 3> order{0, 1, 2};
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
    return {candidates[order[0]], candidates[order[1]], candidates[order[2]]};
}

}  // namespace kelpwise
