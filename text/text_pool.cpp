#include "text/text_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLIX_TEXT_POOL_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define TALLIX_TEXT_POOL_ASAN 1
#endif
#ifdef TALLIX_TEXT_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace tallix {

namespace {

constexpr size_t kGranule = 8;
// A text of 256 units with its header and NUL: the longest a store keeps.
constexpr size_t kLargestPooled = 528;
constexpr size_t kClassCount = kLargestPooled / kGranule + 1;
constexpr size_t kChunkSize = 16 * 1024;
// An arena's chunks grow from the first size to the last, so that a small
// store does not hold a large chunk it barely uses.
constexpr size_t kFirstArenaChunkSize = 16 * 1024;
constexpr size_t kLastArenaChunkSize = 256 * 1024;
// Arena blocks follow one another at the alignment of a text's header; with
// AddressSanitizer at its granule, so that a freed block is poisoned whole.
#ifdef TALLIX_TEXT_POOL_ASAN
constexpr size_t kArenaGranule = 8;
#else
constexpr size_t kArenaGranule = alignof(uint32_t);
#endif

// The head of every chunk. A pool chunk serves blocks of one size; freed
// blocks form a list through their first bytes. An arena chunk (block size 0)
// hands out blocks of any size one after another and never reuses them: it
// counts its live blocks and goes back once its arena has closed it and the
// last of them is freed.
struct Chunk {
  Chunk* pNext;  // in its class's list of chunks with room
  Chunk* pPrev;
  void* pFreed;
  int32_t nLive;
  uint32_t nUnused;  // offset of the room never handed out
  uint32_t nBlockSize;
  uint32_t nChunkSize;
  bool bListed;
  bool bOpen;  // an arena still cuts blocks from it
};
constexpr size_t kHeaderSize = (sizeof(Chunk) + 15) / 16 * 16;

class CSpinGuard {
 public:
  explicit CSpinGuard(std::atomic_flag& flag) noexcept : m_flag(flag) {
    while (m_flag.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~CSpinGuard() { m_flag.clear(std::memory_order_release); }
  CSpinGuard(const CSpinGuard&) = delete;
  CSpinGuard& operator=(const CSpinGuard&) = delete;

 private:
  std::atomic_flag& m_flag;
};

// Plain members only: the pool is constant-initialised and never destroyed,
// so texts that outlive every other static can still give their blocks back.
// An empty chunk goes back to the heap at once, so nothing is left when the
// last text goes.
class CTextPool {
 public:
  void* Allocate(size_t size) {
    const size_t index = (size + kGranule - 1) / kGranule;
    CSpinGuard guard(m_lock);
    Chunk* pChunk = m_available[index];
    if (!pChunk) pChunk = NewChunk(kChunkSize, static_cast<uint32_t>(index * kGranule));
    void* pBlock;
    if (pChunk->pFreed) {
      pBlock = pChunk->pFreed;
      UNPOISON(pBlock, pChunk->nBlockSize);
      std::memcpy(&pChunk->pFreed, pBlock, sizeof(void*));
    } else {
      pBlock = reinterpret_cast<char*>(pChunk) + pChunk->nUnused;
      UNPOISON(pBlock, pChunk->nBlockSize);
      pChunk->nUnused += pChunk->nBlockSize;
    }
    ++pChunk->nLive;
    if (!pChunk->pFreed && pChunk->nUnused + pChunk->nBlockSize > kChunkSize) Unlink(pChunk, index);
    return pBlock;
  }

  void Free(void* pBlock, size_t size) noexcept {
    CSpinGuard guard(m_lock);
    FreeLocked(pBlock, size);
  }

  // Blocks of any size, the pool's under one hold of the lock. The blocks of
  // a store that goes come in runs from one arena chunk, which is counted
  // down once per run.
  template <typename Block>
  void FreeAll(const Block* pBlocks, size_t count) noexcept {
    CSpinGuard guard(m_lock);
    for (size_t i = 0; i < count;) {
      if (pBlocks[i].nSize > kLargestPooled) {
        ::operator delete(pBlocks[i].pBlock);
        ++i;
        continue;
      }
      Chunk* pChunk = Find(pBlocks[i].pBlock);
      if (pChunk->nBlockSize != 0) {
        FreeLocked(pBlocks[i].pBlock, pBlocks[i].nSize);
        ++i;
        continue;
      }
      int32_t run = 0;
      for (; i < count && pBlocks[i].nSize <= kLargestPooled &&
             Address(pBlocks[i].pBlock) - Address(pChunk) < pChunk->nChunkSize;
           ++i, ++run) {
        POISON(pBlocks[i].pBlock, (pBlocks[i].nSize + kArenaGranule - 1) / kArenaGranule * kArenaGranule);
      }
      pChunk->nLive -= run;
      if (pChunk->nLive == 0 && !pChunk->bOpen) Delete(pChunk);
    }
  }

  size_t GetChunkCount() noexcept {
    CSpinGuard guard(m_lock);
    return m_nChunks;
  }

  // A chunk for an arena, open until CloseArenaChunk.
  Chunk* NewArenaChunk(size_t chunkSize) {
    CSpinGuard guard(m_lock);
    return NewChunk(chunkSize, 0);
  }

  // The arena cut `allocated` blocks from the chunk and cuts no more.
  void CloseArenaChunk(Chunk* pChunk, int32_t allocated) noexcept {
    CSpinGuard guard(m_lock);
    pChunk->nLive += allocated;
    pChunk->bOpen = false;
    if (pChunk->nLive == 0) Delete(pChunk);
  }

 private:
  void FreeLocked(void* pBlock, size_t size) noexcept {
    Chunk* pChunk = Find(pBlock);
    if (pChunk->nBlockSize == 0) {
      POISON(pBlock, (size + kArenaGranule - 1) / kArenaGranule * kArenaGranule);
      if (--pChunk->nLive == 0 && !pChunk->bOpen) Delete(pChunk);
      return;
    }
    const size_t index = pChunk->nBlockSize / kGranule;
    if (--pChunk->nLive == 0) {
      if (pChunk->bListed) Unlink(pChunk, index);
      Delete(pChunk);
      return;
    }
    std::memcpy(pBlock, &pChunk->pFreed, sizeof(void*));
    POISON(pBlock, pChunk->nBlockSize);
    pChunk->pFreed = pBlock;
    if (!pChunk->bListed) Link(pChunk, index);
  }

  static uintptr_t Address(const void* p) noexcept { return reinterpret_cast<uintptr_t>(p); }

  // The directory is sorted by address, so that a block finds its chunk.
  Chunk* NewChunk(size_t chunkSize, uint32_t blockSize) {
    if (m_nChunks == m_nDirectorySize) {
      const size_t newSize = m_nDirectorySize ? 2 * m_nDirectorySize : 64;
      Chunk** ppDirectory = new Chunk*[newSize];
      if (m_nChunks) std::memcpy(ppDirectory, m_ppDirectory, m_nChunks * sizeof(Chunk*));
      delete[] m_ppDirectory;
      m_ppDirectory = ppDirectory;
      m_nDirectorySize = newSize;
    }
    auto* pChunk = static_cast<Chunk*>(::operator new(chunkSize));
    pChunk->pNext = pChunk->pPrev = nullptr;
    pChunk->pFreed = nullptr;
    pChunk->nLive = 0;
    pChunk->nUnused = static_cast<uint32_t>(kHeaderSize);
    pChunk->nBlockSize = blockSize;
    pChunk->nChunkSize = static_cast<uint32_t>(chunkSize);
    pChunk->bListed = false;
    pChunk->bOpen = blockSize == 0;
    POISON(reinterpret_cast<char*>(pChunk) + kHeaderSize, chunkSize - kHeaderSize);
    size_t at = m_nChunks;
    while (at > 0 && Address(m_ppDirectory[at - 1]) > Address(pChunk)) {
      m_ppDirectory[at] = m_ppDirectory[at - 1];
      --at;
    }
    m_ppDirectory[at] = pChunk;
    ++m_nChunks;
    if (blockSize != 0) Link(pChunk, blockSize / kGranule);
    return pChunk;
  }

  void Delete(Chunk* pChunk) noexcept {
    Forget(pChunk);
    if (m_pLastFound == pChunk) m_pLastFound = nullptr;
    UNPOISON(pChunk, pChunk->nChunkSize);
    ::operator delete(pChunk);
  }

  // The position of the last chunk that starts at or before `p`.
  size_t FindIndex(const void* p) const noexcept {
    size_t low = 0, high = m_nChunks;
    while (high - low > 1) {
      const size_t middle = (low + high) / 2;
      if (Address(m_ppDirectory[middle]) <= Address(p)) {
        low = middle;
      } else {
        high = middle;
      }
    }
    return low;
  }

  // Texts are mostly freed in the order they were made (a store walks its
  // entries), so the chunk of the last block found is tried first.
  Chunk* Find(const void* pBlock) noexcept {
    Chunk* pLast = m_pLastFound;
    if (pLast && Address(pBlock) - Address(pLast) < pLast->nChunkSize) return pLast;
    m_pLastFound = m_ppDirectory[FindIndex(pBlock)];
    return m_pLastFound;
  }

  void Forget(Chunk* pChunk) noexcept {
    const size_t at = FindIndex(pChunk);
    std::memmove(m_ppDirectory + at, m_ppDirectory + at + 1, (m_nChunks - at - 1) * sizeof(Chunk*));
    if (--m_nChunks == 0) {
      delete[] m_ppDirectory;
      m_ppDirectory = nullptr;
      m_nDirectorySize = 0;
    }
  }

  void Link(Chunk* pChunk, size_t index) noexcept {
    pChunk->pPrev = nullptr;
    pChunk->pNext = m_available[index];
    if (pChunk->pNext) pChunk->pNext->pPrev = pChunk;
    m_available[index] = pChunk;
    pChunk->bListed = true;
  }

  void Unlink(Chunk* pChunk, size_t index) noexcept {
    if (pChunk->pPrev) {
      pChunk->pPrev->pNext = pChunk->pNext;
    } else {
      m_available[index] = pChunk->pNext;
    }
    if (pChunk->pNext) pChunk->pNext->pPrev = pChunk->pPrev;
    pChunk->pNext = pChunk->pPrev = nullptr;
    pChunk->bListed = false;
  }

  Chunk* m_available[kClassCount] = {};
  Chunk** m_ppDirectory = nullptr;
  size_t m_nChunks = 0;
  size_t m_nDirectorySize = 0;
  Chunk* m_pLastFound = nullptr;
  std::atomic_flag m_lock;
};

constinit CTextPool g_pool;

}  // namespace

void* AllocateTextBlock(size_t size) {
  return size <= kLargestPooled ? g_pool.Allocate(size) : ::operator new(size);
}

void FreeTextBlock(void* pBlock, size_t size) noexcept {
  if (size <= kLargestPooled) {
    g_pool.Free(pBlock, size);
  } else {
    ::operator delete(pBlock);
  }
}

size_t GetTextPoolChunkCount() noexcept { return g_pool.GetChunkCount(); }

void CTextBlockBatch::Flush() noexcept {
  if (m_nCount != 0) g_pool.FreeAll(m_blocks, m_nCount);
  m_nCount = 0;
}

CTextArena::~CTextArena() { Close(); }

void CTextArena::Close() noexcept {
  if (m_pChunk) g_pool.CloseArenaChunk(static_cast<Chunk*>(m_pChunk), m_nAllocated);
  m_pChunk = nullptr;
  m_nAllocated = 0;
}

void* CTextArena::Allocate(size_t size) {
  if (size > kLargestPooled) return AllocateTextBlock(size);
  const size_t rounded = (size + kArenaGranule - 1) / kArenaGranule * kArenaGranule;
  if (!m_pChunk || m_nEnd - m_nUsed < rounded) {
    const size_t chunkSize = m_nNextChunkSize != 0 ? m_nNextChunkSize : kFirstArenaChunkSize;
    Chunk* pChunk = g_pool.NewArenaChunk(chunkSize);
    Close();
    m_pChunk = pChunk;
    m_nUsed = kHeaderSize;
    m_nEnd = chunkSize;
    m_nNextChunkSize = std::min(2 * chunkSize, kLastArenaChunkSize);
  }
  char* pBlock = static_cast<char*>(m_pChunk) + m_nUsed;
  UNPOISON(pBlock, rounded);
  m_nUsed += rounded;
  ++m_nAllocated;
  return pBlock;
}

}  // namespace tallix
