// A Win32 file as the codec's byte source.
#pragma once

#include "stats/byte_stream.h"
#include "win32/unique_handle.h"

namespace tallix {

class CWin32FileSource final : public IByteSource {
 public:
  explicit CWin32FileSource(UniqueFileHandle file) noexcept : m_file(std::move(file)) {}
  bool Read(void* pBuffer, size_t size, size_t& nRead) override;
  uint64_t GetRemainingBound() const noexcept override;

 private:
  UniqueFileHandle m_file;
};

}  // namespace tallix
