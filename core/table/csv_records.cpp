#include "table/csv_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "common/text_encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelpwise {

namespace {

constexpr char kQuote = '"';

}  // namespace

// Inlined: it is called for every field, with `quotes` known there.
[[gnu::always_inline]] inline const char* CsvRecords::nextOf(const char* from, bool quotes) {
    for (;;) {
        const auto at = static_cast<std::size_t>(from - text_);
        if (at - blockAt_ >= kBlock) {  // one test: before the block wraps round to past it
            if (at >= size_) {
                return text_ + size_;
            }
            load(at);
        }
        const std::uint64_t bits =
            (quotes ? quotesOrLineEnds_ : separatorsOrLineEnds_) >> (at - blockAt_);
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
    const std::size_t size = std::min(kBlock, size_ - at);
    const char* const bytes = text_ + at;
    std::uint64_t stops = 0;
    std::uint64_t quoteStops = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time in a whole block; the last bytes of the text one at a time below,
    // so that nothing is read past them.
    const __m128i separator = _mm_set1_epi8(separator_);
    const __m128i lineEnd = _mm_set1_epi8('\n');
    const __m128i quote = _mm_set1_epi8(kQuote);
    for (; size == kBlock && i < kBlock; i += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i lineEnds = _mm_cmpeq_epi8(sixteen, lineEnd);
        const auto bitsOf = [&](__m128i wanted) {
            const int found =
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(sixteen, wanted), lineEnds));
            return std::uint64_t{static_cast<unsigned>(found)} << i;
        };
        stops |= bitsOf(separator);
        quoteStops |= bitsOf(quote);
    }
#endif
    for (; i < size; ++i) {
        const bool endsLine = bytes[i] == '\n';
        stops |= std::uint64_t{endsLine || bytes[i] == separator_} << i;
        quoteStops |= std::uint64_t{endsLine || bytes[i] == kQuote} << i;
    }
    separatorsOrLineEnds_ = stops;
    quotesOrLineEnds_ = quoteStops;
    blockAt_ = at;
    ++blocksClassified_;
}

bool CsvRecords::next(std::vector<std::string_view>& fields, std::size_t limit) {
    fields.clear();
    copies_.clear();
    unquoted_.clear();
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
    for (const char* field = rest_.data();;) {
        if (fields.size() == limit && !fieldsLeftOut_) {
            // What is left is passed over. The search for a quote stops at the line end:
            // looking on to the next quote, in a text with none, went to the end of the text
            // for every record. A quote may open a field that holds a line end, so the fields
            // after one are read to find where the record ends, and dropped.
            fieldsLeftOut_ = true;
            const char* const quoteOrLineEnd = nextOf(field, true);
            if (quoteOrLineEnd == end || *quoteOrLineEnd == '\n') {
                endRecord(quoteOrLineEnd);
                break;
            }
        }
        // A field is the text in its quotes [from, to), if it has them, and the text after
        // them [field, kept) up to the separator or line end.
        const char* from = field;
        const char* to = field;
        std::size_t copiedFrom = std::string::npos;  // where in unquoted_ a copied field begins
        if (field < end && *field == kQuote) {
            from = field + 1;
            for (const char* at = from;;) {
                const char* const quote = nextOf(at, true);
                if (quote == end) {
                    unterminatedQuote_ = true;  // the field holds the rest of the text
                    to = field = end;
                    break;
                }
                if (*quote == '\n') {
                    ++nextLine_;
                    at = quote + 1;
                } else if (quote + 1 < end && quote[1] == kQuote) {
                    copiedFrom = std::min(copiedFrom, unquoted_.size());
                    unquoted_.append(from, quote + 1);  // the pair stands for one quote
                    at = from = quote + 2;
                } else {
                    to = quote;
                    field = quote + 1;
                    break;
                }
            }
        }
        const char* const stop = nextOf(field, false);
        const bool last = stop == end || *stop == '\n';
        // A CR before the line end is not part of the record.
        const char* const kept = last && stop > field && stop[-1] == '\r' ? stop - 1 : stop;
        // A view into the text where the field is one stretch of it; a doubled quote, or text
        // both in and after the quotes, has it copied.
        if (copiedFrom == std::string::npos && kept == field) {
            fields.emplace_back(from, static_cast<std::size_t>(to - from));
        } else if (copiedFrom == std::string::npos && from == to) {
            fields.emplace_back(field, static_cast<std::size_t>(kept - field));
        } else {
            copiedFrom = std::min(copiedFrom, unquoted_.size());
            unquoted_.append(from, to).append(field, kept);
            copies_.push_back({fields.size(), copiedFrom, unquoted_.size() - copiedFrom});
            fields.emplace_back();
        }
        if (last) {
            endRecord(stop);
            break;
        }
        field = stop + 1;
    }
    if (fieldsLeftOut_) {
        fields.resize(limit);  // the fields read past the limit go
    }
    // The copies are found by offset only now: unquoted_ may have moved while it grew.
    for (const Copy& copy : copies_) {
        if (copy.field < fields.size()) {
            fields[copy.field] = {unquoted_.data() + copy.offset, copy.size};
        }
    }
    return true;
}

void CsvRecords::endRecord(const char* lineEnd) {
    const bool lineEnds = lineEnd < rest_.data() + rest_.size();
    rest_.remove_prefix(static_cast<std::size_t>(lineEnd - rest_.data()) + (lineEnds ? 1 : 0));
    nextLine_ += lineEnds ? 1 : 0;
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
