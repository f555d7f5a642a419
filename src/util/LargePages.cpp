#include "LargePages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace ombrel::util {

void preferLargePages(const void *begin, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
    if (bytes < 2 * large)
        return;
    const std::uintptr_t from = (std::uintptr_t(begin) + large - 1) & ~(large - 1);
    const std::uintptr_t to = (std::uintptr_t(begin) + bytes) & ~(large - 1);
    // Advice only: a system without large pages refuses it, and the block works as before.
    if (to > from)
        (void)madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

} // namespace ombrel::util
