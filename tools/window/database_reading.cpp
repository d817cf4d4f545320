#include "tools/window/database_reading.h"

#include <windows.h>

#include "text/wide_text.h"
#include "tools/db/whole_file.h"

namespace tallix {

namespace {

std::optional<ReportTime> LastWritten(const CSharedString& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(AsWide(path), GetFileExInfoStandard, &data)) return std::nullopt;
  FILETIME local{};
  SYSTEMTIME time{};
  if (!::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !::FileTimeToSystemTime(&local, &time)) {
    return std::nullopt;
  }
  return ReportTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute};
}

}  // namespace

FileRead ReadDatabaseForWindow(const CSharedString& path) {
  FileRead file;
  file.strPath = std::u16string(FullPath(path).View());
  if (path.IsEmpty() || !FileSize(path)) return file;
  file.bExists = true;
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return file;
  file.bReadable = true;
  file.strBytes = std::move(*bytes);
  file.lastWritten = LastWritten(path);
  return file;
}

}  // namespace tallix
