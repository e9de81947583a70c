/*
 * Trims a memory block inward to whole 4096-byte pages and gives the kernel huge-page advice on
 * those alone.
 */
#include "common/huge_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kelpwise {

void adviseHugePages([[maybe_unused]] const void* block,
                     [[maybe_unused]] std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kPage = 4096;
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    // madvise needs a page-aligned start: 10000 bytes at address 4100 give begin 8192 and end
    // 12288, one page.
    const std::uintptr_t begin = (first + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (first + bytes) & ~(kPage - 1);
    // With no whole page inside, end - begin could wrap to a huge length.
    if (end > begin) {
        // A refusal (an old kernel, huge pages switched off) leaves ordinary pages.
        void* const start = const_cast<char*>(static_cast<const char*>(block)) + (begin - first);
        static_cast<void>(madvise(start, end - begin, MADV_HUGEPAGE));
    }
#endif
}

}  // namespace kelpwise
