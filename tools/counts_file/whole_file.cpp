#include "tools/counts_file/whole_file.h"

#include <windows.h>

#include <algorithm>

#include "stats/atomic_file_writer.h"
#include "text/wide_text.h"
#include "win32/unique_handle.h"

namespace tallix {

std::optional<std::string> ReadWholeFile(const CSharedString& path) {
  UniqueFileHandle file(::CreateFileW(AsWide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) return std::nullopt;
  if (static_cast<uint64_t>(size.QuadPart) > SIZE_MAX / 2) {
    ::SetLastError(ERROR_FILE_TOO_LARGE);
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD dwRead = 0;
    if (!::ReadFile(file.get(), bytes.data() + done, wanted, &dwRead, nullptr)) return std::nullopt;
    if (dwRead == 0) break;  // the file shrank while it was read
    done += dwRead;
  }
  bytes.resize(done);
  return bytes;
}

bool WriteWholeFile(const CSharedString& path, std::string_view bytes) {
  // The writer's removal of its temporary file keeps the failing step's error.
  CAtomicFileWriter file;
  return file.Open(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

std::optional<uint64_t> FileSize(const CSharedString& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(AsWide(path), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

CSharedString FullPath(const CSharedString& path) {
  const DWORD needed = ::GetFullPathNameW(AsWide(path), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(AsWide(path), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  return FromWide(full.data(), length);
}

}  // namespace tallix
