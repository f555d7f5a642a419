#pragma once

#include <cstddef>

namespace ombrel::util {

// Asks the system to back a large block that is about to be filled (the values of a
// 50,000-member group, the rows made from them) with large pages: touching fresh memory costs
// one page fault per 4 KB, which for a block of several megabytes took longer than filling it.
// Only the part of the block that whole 2 MB pages cover is advised, so no page holds memory
// beyond the block; blocks under 4 MB are left alone. Without such pages (or off Linux) it
// does nothing. Call it before the block is written.
void preferLargePages(const void *begin, std::size_t bytes);

} // namespace ombrel::util
