#include "tools/window/database_reading.h"

#include <windows.h>

#include <memory>

#include "stats/win32_file_source.h"
#include "text/wide_text.h"
#include "tools/db/whole_file.h"

namespace tallix {

namespace {

std::optional<ReportTime> LastWritten(HANDLE hFile) {
  FILETIME written{}, local{};
  SYSTEMTIME time{};
  if (!::GetFileTime(hFile, nullptr, nullptr, &written) || !::FileTimeToLocalFileTime(&written, &local) ||
      !::FileTimeToSystemTime(&local, &time)) {
    return std::nullopt;
  }
  return ReportTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute};
}

}  // namespace

void LoadDatabaseIntoModel(CCountsModel& model, const CSharedString& path) {
  FileRead file;
  file.strPath = std::u16string(FullPath(path).View());
  file.bExists = !path.IsEmpty() && FileSize(path).has_value();
  std::unique_ptr<CWin32FileSource> source;
  if (file.bExists) {
    UniqueFileHandle handle(::CreateFileW(AsWide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size{};
    if (handle && ::GetFileSizeEx(handle.get(), &size)) {
      file.nSize = static_cast<uint64_t>(size.QuadPart);
      file.lastWritten = LastWritten(handle.get());
      source = std::make_unique<CWin32FileSource>(std::move(handle));
      file.pSource = source.get();
    }
  }
  model.Load(file);
  // The file closes here, with its source.
}

}  // namespace tallix
