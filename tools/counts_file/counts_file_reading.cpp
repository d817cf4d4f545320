#include "tools/counts_file/counts_file_reading.h"

#include <algorithm>

#include "stats/database_file.h"
#include "tools/counts_file/whole_file.h"

namespace tallix {

namespace {

std::optional<ReportTime> LocalTime(FileTicks ticks) {
  FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  FILETIME local{};
  SYSTEMTIME time{};
  if (ticks == 0 || !::FileTimeToLocalFileTime(&written, &local) || !::FileTimeToSystemTime(&local, &time)) {
    return std::nullopt;
  }
  return ReportTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute};
}

}  // namespace

UniqueFileHandle OpenCountsFileForReading(const CSharedString& path) {
  // Read and delete sharing: the plug-in saves by moving a new file over this
  // one, which needs every open handle to share deletion, so a program that
  // reads never makes a save fail (the saver would give up after a second,
  // and the player's counts would be lost). No write sharing: nothing writes
  // the file in place, and a program never reads a file half written. A save
  // holds the file for a moment as it puts it in place: that is waited for.
  return OpenDatabaseForReading(path, FILE_SHARE_READ | FILE_SHARE_DELETE);
}

// Every way out with false sets the thread's last error first: a caller
// tells a moment's hold from a lasting failure by it.
bool ReadOpenFile(HANDLE hFile, std::string& bytes, FileTicks& lastWrite) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(hFile, &info)) return false;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    ::SetLastError(ERROR_DIRECTORY);
    return false;
  }
  const uint64_t size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > SIZE_MAX / 2) {
    ::SetLastError(ERROR_FILE_TOO_LARGE);
    return false;
  }
  lastWrite = (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
  bytes.assign(static_cast<size_t>(size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD dwRead = 0;
    if (!::ReadFile(hFile, bytes.data() + done, wanted, &dwRead, nullptr)) return false;
    if (dwRead == 0) {  // shorter than it said
      ::SetLastError(ERROR_HANDLE_EOF);
      return false;
    }
    done += dwRead;
  }
  return true;
}

CountsFile ReadCountsFile(const CSharedString& path) {
  CountsFile file;
  file.strPath = std::u16string(FullPath(path).View());
  if (path.IsEmpty()) return file;
  const UniqueFileHandle handle = OpenCountsFileForReading(path);
  if (!handle) {
    const DWORD dwError = ::GetLastError();
    file.state = dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND ? CountsFileState::kMissing
                                                                                    : CountsFileState::kUnreadable;
    return file;
  }
  std::string bytes;
  if (!ReadOpenFile(handle.get(), bytes, file.nLastWrite)) {
    file.state = CountsFileState::kUnreadable;
    return file;
  }
  file.lastWritten = LocalTime(file.nLastWrite);
  ReadCountsBytes(file, std::move(bytes));
  return file;
}

}  // namespace tallix
