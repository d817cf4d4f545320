// Memory for the buffers of texts. A heavy user's store holds some hundred
// thousand short texts that are made in one go while the database loads; the
// general heap spends more time and a header per block on them than the
// texts' own size warrants. Blocks up to the size of the longest stored text
// come from chunks of one block size each; longer ones from the heap.
#pragma once

#include <cstddef>

namespace tallix {

// `size` must be passed again, unchanged, to FreeTextBlock. Throws
// std::bad_alloc when memory runs out. Safe from any thread.
void* AllocateTextBlock(size_t size);
void FreeTextBlock(void* pBlock, size_t size) noexcept;

// Chunks held at the moment, for tests of their release.
size_t GetTextPoolChunkCount() noexcept;

}  // namespace tallix
