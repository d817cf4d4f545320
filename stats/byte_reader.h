// Reads a byte source through a buffer of fixed size, so that loading makes a
// few large reads however small its records, and never holds more than the
// buffer of a file that may be of any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "stats/byte_stream.h"

namespace tallix {

class CByteReader {
 public:
  static constexpr size_t kDefaultBufferSize = 64 * 1024;

  // `bufferSize` must hold the largest piece asked of Take.
  explicit CByteReader(IByteSource& source, size_t bufferSize = kDefaultBufferSize);

  // The next `size` bytes, contiguous and valid until the next call, or null
  // when the source fails or ends before them. After a null every call fails.
  // Inline, because loading takes two pieces per record and nearly all of them
  // are already buffered.
  const uint8_t* Take(size_t size) {
    if (m_bFailed || m_nEnd - m_nStart < size) return Refill(size);
    const uint8_t* pPiece = m_pBuffer.get() + m_nStart;
    m_nStart += size;
    return pPiece;
  }

  // Where the next Take starts, counted from the source's first byte.
  uint64_t GetPosition() const noexcept { return m_nBufferOffset + m_nStart; }
  // Notes where the element about to be read starts, so that a reader of a
  // damaged file can tell where the first element it could not use begins.
  void MarkElementStart() noexcept { m_nElementStart = GetPosition(); }
  uint64_t GetElementStart() const noexcept { return m_nElementStart; }

  // At most how many bytes Take can still deliver: the buffered ones and
  // what the source says is left.
  uint64_t GetRemainingBound() const noexcept {
    const uint64_t buffered = m_nEnd - m_nStart;
    const uint64_t rest = m_bFailed ? 0 : m_source.GetRemainingBound();
    return rest > UINT64_MAX - buffered ? UINT64_MAX : buffered + rest;
  }

 private:
  // Take for a piece that the buffer does not hold yet.
  const uint8_t* Refill(size_t size);

  IByteSource& m_source;
  std::unique_ptr<uint8_t[]> m_pBuffer;
  size_t m_nBufferSize;
  size_t m_nStart = 0;  // first unread byte
  size_t m_nEnd = 0;    // one past the last buffered byte
  uint64_t m_nBufferOffset = 0;  // the source's bytes before the buffer's first
  uint64_t m_nElementStart = 0;
  bool m_bFailed = false;
};

}  // namespace tallix
