#include "stats/win32_file_source.h"

#include <algorithm>

namespace tallix {

bool CWin32FileSource::Read(void* pBuffer, size_t size, size_t& nRead) {
  DWORD dwRead = 0;
  const DWORD dwWanted = static_cast<DWORD>(std::min<size_t>(size, MAXDWORD));
  const BOOL bOk = ::ReadFile(m_file.get(), pBuffer, dwWanted, &dwRead, nullptr);
  nRead = dwRead;
  return bOk != FALSE;
}

uint64_t CWin32FileSource::GetRemainingBound() const noexcept {
  LARGE_INTEGER size{}, position{}, zero{};
  if (!::GetFileSizeEx(m_file.get(), &size) || !::SetFilePointerEx(m_file.get(), zero, &position, FILE_CURRENT) ||
      position.QuadPart > size.QuadPart) {
    return UINT64_MAX;
  }
  return static_cast<uint64_t>(size.QuadPart - position.QuadPart);
}

}  // namespace tallix
