#include "common/data_line_starts.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace kelpwise {

namespace {

// The window of bytes the search below looks at at once (the padding after a chunk's text
// can be read).
constexpr std::size_t kWindow = 32;

// The bits set in `bits`, in plain arithmetic: std::popcount is a call where the processor's
// own instruction is not sure to be there.
int bitsSet(std::uint32_t bits) {
    bits -= (bits >> 1U) & 0x55555555U;
    bits = (bits & 0x33333333U) + ((bits >> 2U) & 0x33333333U);
    bits = (bits + (bits >> 4U)) & 0x0F0F0F0FU;
    return static_cast<int>((bits * 0x01010101U) >> 24U);
}

}  // namespace

std::size_t nextPossibleDataLine(std::string_view text, std::size_t from, std::int64_t& lines) {
    const std::size_t size = text.size();
    std::uint32_t startsHere = 1;      // whether a line begins at the window's first byte
    std::array<char, kWindow> last{};  // the last window, where the text ends inside it
    for (std::size_t at = from; at < size; at += kWindow) {
        const char* window = text.data() + at;
        if (size - at < kWindow) {
            std::copy_n(window, size - at, last.data());
            window = last.data();
        }
#if defined(__SSE2__)
        const auto classify = [](const char* p) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i fromStar = _mm_sub_epi8(bytes, _mm_set1_epi8('*'));
            const __m128i possible = _mm_or_si128(
                _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(' ')), bytes),
                _mm_cmpeq_epi8(_mm_min_epu8(fromStar, _mm_set1_epi8('9' - '*')), fromStar));
            return std::pair{static_cast<std::uint32_t>(
                                 _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))),
                             static_cast<std::uint32_t>(_mm_movemask_epi8(possible))};
        };
        const auto [lowEnds, lowPossible] = classify(window);
        const auto [highEnds, highPossible] = classify(window + kWindow / 2);
        std::uint32_t ends = lowEnds | highEnds << 16U;
        const std::uint32_t possible = lowPossible | highPossible << 16U;
#else
        std::uint32_t ends = 0;
        std::uint32_t possible = 0;
        for (std::size_t i = 0; i < kWindow; ++i) {
            ends |= window[i] == '\n' ? std::uint32_t{1} << i : 0;
            possible |= mayBeginDataLine(window[i]) ? std::uint32_t{1} << i : 0;
        }
#endif
        // Nothing past the text counts.
        const std::uint32_t inText =
            size - at >= kWindow ? ~std::uint32_t{0} : (std::uint32_t{1} << (size - at)) - 1;
        ends &= inText;
        const std::uint32_t found = (ends << 1U | startsHere) & inText & possible;
        if (found != 0) {
            const auto first = static_cast<unsigned>(std::countr_zero(found));
            lines += bitsSet(ends & ((std::uint32_t{1} << first) - 1));
            return at + first;
        }
        lines += bitsSet(ends);
        startsHere = ends >> (kWindow - 1);
    }
    if (size > from && text.back() != '\n') {
        ++lines;  // the last line, without its line end
    }
    return size;
}

bool mayHoldDataLine(std::string_view text) {
    std::int64_t lines = 0;
    return nextPossibleDataLine(text, 0, lines) < text.size();
}

}  // namespace kelpwise
