// The seam between the database codec and where its bytes live: the Win32
// file in the player, memory in tests, fault injection and the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tallix {

class IByteSource {
 public:
  virtual ~IByteSource() = default;
  // Reads up to `size` bytes into `pBuffer` and reports how many arrived in
  // `nRead`; fewer than asked means the end of the data. False on a failed read.
  virtual bool Read(void* pBuffer, size_t size, size_t& nRead) = 0;
  // At most how many bytes are still to come, when the source knows; a
  // damaged count must not make loading reserve room the data cannot fill.
  virtual uint64_t GetRemainingBound() const noexcept { return UINT64_MAX; }
};

class IByteSink {
 public:
  virtual ~IByteSink() = default;
  // Writes all `size` bytes, or reports failure.
  virtual bool Write(const void* pBytes, size_t size) = 0;
};

}  // namespace tallix
