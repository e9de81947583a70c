#pragma once

#include <cstddef>

namespace kelpwise {

// Asks the kernel to back the whole pages of a large block with huge pages where it hands
// them out only on request (transparent huge pages in "madvise" mode): filling a data set of
// millions of samples 4 KiB at a time spends a third of an import in page faults. Advice
// only: it changes no content, and does nothing where the system has no such thing.
void adviseHugePages(const void* block, std::size_t bytes) noexcept;

}  // namespace kelpwise
