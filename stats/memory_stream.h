// Byte streams over memory, for tests, the fuzzer and benchmarks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "stats/byte_stream.h"

namespace tallix {

class CMemorySource : public IByteSource {
 public:
  CMemorySource(const void* pBytes, size_t size) noexcept : m_pBytes(static_cast<const uint8_t*>(pBytes)), m_nSize(size) {}
  explicit CMemorySource(const std::vector<uint8_t>& bytes) noexcept : CMemorySource(bytes.data(), bytes.size()) {}

  bool Read(void* pBuffer, size_t size, size_t& nRead) override {
    nRead = std::min(size, m_nSize - m_nOffset);
    if (nRead > 0) std::memcpy(pBuffer, m_pBytes + m_nOffset, nRead);
    m_nOffset += nRead;
    return true;
  }
  uint64_t GetRemainingBound() const noexcept override { return m_nSize - m_nOffset; }

 private:
  const uint8_t* m_pBytes;
  size_t m_nSize;
  size_t m_nOffset = 0;
};

class CMemorySink : public IByteSink {
 public:
  bool Write(const void* pBytes, size_t size) override {
    const auto* p = static_cast<const uint8_t*>(pBytes);
    m_bytes.insert(m_bytes.end(), p, p + size);
    return true;
  }

  std::vector<uint8_t> m_bytes;
};

}  // namespace tallix
