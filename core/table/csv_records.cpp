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

// Inlined: it is called for every field, with `wanted` known there.
[[gnu::always_inline]] inline const char* CsvRecords::nextOf(const char* from, Wanted wanted) {
    constexpr std::size_t kBlock = 64;
    for (;;) {
        const auto at = static_cast<std::size_t>(from - text_);
        if (at - blockAt_ >= kBlock) {  // one test: before the block wraps round to past it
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
    ++blocksClassified_;
}

bool CsvRecords::next(std::vector<std::string_view>& fields, std::size_t limit) {
    fields.clear();
    if (!copies_.empty()) {  // every copied field has its entry
        copies_.clear();
        unquoted_.clear();
    }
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
    const auto endsRecord = [&](const char* stop) { return stop == end || *stop == '\n'; };
    for (const char* field = rest_.data();;) {
        if (fields.size() == limit && !fieldsLeftOut_) {
            // What is left is passed over. The search for a quote stops at the line end:
            // looking on to the next quote, in a text with none, went to the end of the text
            // for every record. A quote may open a field that holds a line end, so the fields
            // after one are read to find where the record ends, and dropped.
            fieldsLeftOut_ = true;
            const char* const quoteOrLineEnd = nextOf(field, Wanted::QuoteOrLineEnd);
            if (endsRecord(quoteOrLineEnd)) {
                endRecord(quoteOrLineEnd);
                break;
            }
        }
        if (field == end || *field != kQuote) {  // an unquoted field: a view into the text
            const char* const stop = nextOf(field, Wanted::SeparatorOrLineEnd);
            if (stop < end && *stop == separator_) {
                fields.emplace_back(field, static_cast<std::size_t>(stop - field));
                field = stop + 1;
                continue;
            }
            // The last field, without the CR of a CR LF.
            const char* const to = stop > field && stop[-1] == '\r' ? stop - 1 : stop;
            fields.emplace_back(field, static_cast<std::size_t>(to - field));
            endRecord(stop);
            break;
        }
        // A quoted field is a view into the text too when it is one stretch of it; a doubled
        // quote, or text after the closing quote, has it copied.
        const char* from = field + 1;
        const char* to = nullptr;
        std::size_t copiedFrom = std::string::npos;  // where in unquoted_ a copied field begins
        for (const char* at = from;;) {
            const char* const quote = nextOf(at, Wanted::QuoteOrLineEnd);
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
        const char* const stop = nextOf(field, Wanted::SeparatorOrLineEnd);
        // A CR before the line end is not part of the record.
        const char* const kept =
            endsRecord(stop) && stop > field && stop[-1] == '\r' ? stop - 1 : stop;
        if (kept > field || copiedFrom != std::string::npos) {
            copiedFrom = std::min(copiedFrom, unquoted_.size());
            unquoted_.append(from, to).append(field, kept);  // text after the closing quote
        }
        if (copiedFrom != std::string::npos) {
            copies_.push_back({fields.size(), copiedFrom, unquoted_.size() - copiedFrom});
        }
        fields.emplace_back(from, static_cast<std::size_t>(to - from));
        if (endsRecord(stop)) {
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
