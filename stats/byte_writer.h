// Writes to a byte sink through a buffer of fixed size, so that saving makes
// a few large writes however small its records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "stats/byte_stream.h"

namespace tallix {

class CByteWriter {
 public:
  static constexpr size_t kDefaultBufferSize = 64 * 1024;

  // `bufferSize` must hold the largest piece asked of Reserve.
  explicit CByteWriter(IByteSink& sink, size_t bufferSize = kDefaultBufferSize);

  // Room for the next `size` bytes, to be filled before the next call, or null
  // once a write has failed.
  uint8_t* Reserve(size_t size);
  // Writes what is buffered. False when this or any earlier write failed.
  bool Flush();

 private:
  IByteSink& m_sink;
  std::unique_ptr<uint8_t[]> m_pBuffer;
  size_t m_nBufferSize;
  size_t m_nUsed = 0;
  bool m_bFailed = false;
};

}  // namespace tallix
