// Whether two paths name one file, by the file's identity (its volume's
// serial number and its index on the volume), not by its name: another
// spelling, a relative path, a second hard link or a mapped drive all name
// the same file.
#pragma once

#include <windows.h>

#include "win32/unique_handle.h"

namespace tallix {

// False too when either cannot be opened (such as a file that does not exist).
inline bool IsSameFile(const wchar_t* pszA, const wchar_t* pszB) noexcept {
  BY_HANDLE_FILE_INFORMATION info[2]{};
  const wchar_t* paths[2] = {pszA, pszB};
  for (int i = 0; i < 2; ++i) {
    // No access asked: only the file's attributes are read, whoever holds it.
    const UniqueFileHandle file(::CreateFileW(paths[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file || !::GetFileInformationByHandle(file.get(), &info[i])) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

}  // namespace tallix
