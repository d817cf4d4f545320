// A whole file read in one call, for the benchmarks that run under Wine.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "win32/unique_handle.h"

namespace tallix::bench {

inline std::vector<uint8_t> ReadWholeFile(const wchar_t* pszPath) {
  UniqueFileHandle file(::CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  std::vector<uint8_t> bytes(::GetFileSize(file.get(), nullptr));
  DWORD dwRead = 0;
  ::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &dwRead, nullptr);
  bytes.resize(dwRead);
  return bytes;
}

}  // namespace tallix::bench
