#include "table/csv_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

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
    for (auto at = static_cast<std::size_t>(from - text_);; at = blockAt_ + kBlock) {
        if (at - blockAt_ >= kBlock) {  // one test: before the block wraps round to past it
            if (at >= size_) {
                return text_ + size_;
            }
            load(at);
        }
        const std::uint64_t bits =
            (quotes ? quotesOrLineEnds_ : separatorsOrLineEnds_) >> (at - blockAt_);
        if (bits != 0) {
            return text_ + at + std::countr_zero(bits);
        }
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
    copiesUsed_ = 0;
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
    const auto newCopy = [&]() -> std::string& {
        copies_.resize(std::max(copies_.size(), copiesUsed_ + 1));
        return copies_[copiesUsed_++].erase();
    };
    const char* lineEnd = nullptr;  // where the record ends, or the end of the text
    for (const char* field = rest_.data();;) {
        if (fields.size() == limit && !fieldsLeftOut_) {
            // What is left is passed over. The search for a quote stops at the line end:
            // looking on to the next quote, in a text with none, went to the end of the text
            // for every record. A quote may open a field that holds a line end, so the fields
            // after one are read to find where the record ends, and dropped.
            fieldsLeftOut_ = true;
            const char* const quoteOrLineEnd = nextOf(field, true);
            if (quoteOrLineEnd == end || *quoteOrLineEnd == '\n') {
                lineEnd = quoteOrLineEnd;
                break;
            }
        }
        // A field is the text in its quotes [from, to), if it has them, and the text after
        // them [field, kept) up to the separator or line end.
        const char* from = field;
        const char* to = field;
        std::string* copy = nullptr;  // the field, when it is not one stretch of the text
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
                    copy = copy != nullptr ? copy : &newCopy();
                    copy->append(from, quote + 1);  // the pair stands for one quote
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
        if (copy == nullptr && from == to) {
            fields.emplace_back(field, static_cast<std::size_t>(kept - field));
        } else if (copy == nullptr && kept == field) {
            fields.emplace_back(from, static_cast<std::size_t>(to - from));
        } else {
            copy = copy != nullptr ? copy : &newCopy();
            fields.emplace_back(copy->append(from, to).append(field, kept));
        }
        if (last) {
            lineEnd = stop;
            break;
        }
        field = stop + 1;
    }
    if (fieldsLeftOut_) {
        fields.resize(limit);  // the fields read past the limit go
    }
    const bool endsLine = lineEnd != end;
    rest_.remove_prefix(static_cast<std::size_t>(lineEnd - rest_.data()) + (endsLine ? 1 : 0));
    nextLine_ += endsLine ? 1 : 0;
    return true;
}

std::array<char, 3> separatorCandidates(std::string_view text) {
    std::array<std::pair<int, char>, 3> counted{{{0, ','}, {0, ';'}, {0, '\t'}}};
    // Only the first line is counted, a quoted line end too: how far an open quote runs
    // depends on how much of the file is read, and the order must not.
    bool quoted = false;
    for (const char c : text.substr(0, text.find('\n'))) {
        quoted = quoted != (c == kQuote);
        for (auto& [count, separator] : counted) {
            count += !quoted && c == separator ? 1 : 0;
        }
    }
    std::stable_sort(counted.begin(), counted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    return {counted[0].second, counted[1].second, counted[2].second};
}

}  // namespace kelpwise
