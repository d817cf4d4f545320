// A 64-bit FNV-1a hash of a file's bytes: what a writer remembers of the file
// it wrote, so that a later step (an undo) can tell whether the file still
// holds exactly those bytes without keeping them. Platform-neutral.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tallix {

class CContentHash {
 public:
  void Add(const void* pBytes, size_t size) noexcept {
    const auto* p = static_cast<const unsigned char*>(pBytes);
    for (size_t i = 0; i < size; ++i) m_nHash = (m_nHash ^ p[i]) * 0x100000001b3ull;
    m_nSize += size;
  }
  uint64_t Value() const noexcept { return m_nHash; }
  uint64_t Size() const noexcept { return m_nSize; }

 private:
  uint64_t m_nHash = 0xcbf29ce484222325ull;
  uint64_t m_nSize = 0;
};

// The hash and size of `bytes` as one value pair.
struct ContentStamp {
  uint64_t nSize = 0;
  uint64_t nHash = 0;
  friend bool operator==(const ContentStamp&, const ContentStamp&) = default;
};

inline ContentStamp StampOfBytes(std::string_view bytes) noexcept {
  CContentHash hash;
  hash.Add(bytes.data(), bytes.size());
  return {hash.Size(), hash.Value()};
}

}  // namespace tallix
