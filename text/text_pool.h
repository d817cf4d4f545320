// Memory for the buffers of texts. A heavy user's store holds some hundred
// thousand short texts that are made in one go while the database loads; the
// general heap spends more time and a header per block on them than the
// texts' own size warrants. Blocks up to the size of the longest stored text
// come from chunks of one block size each; longer ones from the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tallix {

// `size` must be passed again, unchanged, to FreeTextBlock. Throws
// std::bad_alloc when memory runs out. Safe from any thread.
void* AllocateTextBlock(size_t size);
void FreeTextBlock(void* pBlock, size_t size) noexcept;

// Chunks held at the moment, for tests of their release.
size_t GetTextPoolChunkCount() noexcept;

// Frees blocks as FreeTextBlock does, a batch at a time under one hold of the
// pool's lock: a store that goes frees some hundred thousand texts at once.
class CTextBlockBatch {
 public:
  CTextBlockBatch() noexcept = default;
  CTextBlockBatch(const CTextBlockBatch&) = delete;
  CTextBlockBatch& operator=(const CTextBlockBatch&) = delete;
  ~CTextBlockBatch() { Flush(); }

  void Add(void* pBlock, size_t size) noexcept {
    if (m_nCount == kCapacity) Flush();
    m_blocks[m_nCount] = {pBlock, size};
    ++m_nCount;
  }
  void Flush() noexcept;

 private:
  static constexpr size_t kCapacity = 256;
  struct Block {
    void* pBlock;
    size_t nSize;
  };
  Block m_blocks[kCapacity];
  size_t m_nCount = 0;
};

// Blocks for many texts made in one go that live about as long as each other,
// as a load makes them: cut one after another from chunks of the pool, in the
// order asked for, with no room lost to size classes. A freed block is not
// reused; its chunk goes back once the arena has moved on and the chunk's
// last block is freed with FreeTextBlock. Blocks outlive the arena. One
// thread uses an arena; freeing its blocks is safe from any thread.
class CTextArena {
 public:
  CTextArena() noexcept = default;
  CTextArena(const CTextArena&) = delete;
  CTextArena& operator=(const CTextArena&) = delete;
  ~CTextArena();

  // Like AllocateTextBlock.
  void* Allocate(size_t size);

 private:
  // Leaves the current chunk to its blocks.
  void Close() noexcept;

  void* m_pChunk = nullptr;
  size_t m_nUsed = 0;
  size_t m_nEnd = 0;
  size_t m_nNextChunkSize = 0;
  int32_t m_nAllocated = 0;
};

}  // namespace tallix
