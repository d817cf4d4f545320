#include "tools/backups/backup_folder.h"

#include <algorithm>
#include <optional>

#include "text/wide_text.h"
#include "tools/formats/utf8.h"
#include "win32/unique_handle.h"

namespace tallix {

namespace {

// More than enough for backups made within one second.
constexpr int kNameAttempts = 100;

std::vector<BackupFile> FilesIn(const std::u16string& folder) {
  std::vector<BackupFile> files;
  WIN32_FIND_DATAW found{};
  const std::u16string pattern = folder + u"\\TallixDB-*.dat";
  const UniqueFindHandle search(::FindFirstFileW(AsWide(pattern), &found));
  if (!search) return files;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::u16string name(AsView(found.cFileName));
    const std::optional<BackupName> parsed = ParseBackupFileName(name);
    if (!parsed) continue;
    files.push_back({name, folder + u"\\" + name, *parsed,
                     (uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow, {}});
  } while (::FindNextFileW(search.get(), &found));
  return files;
}

std::vector<std::u16string> NamesOf(const std::vector<BackupFile>& files) {
  std::vector<std::u16string> names;
  for (const BackupFile& file : files) names.push_back(file.strName);
  return names;
}

BackupTime NowUtc() {
  SYSTEMTIME now{};
  ::GetSystemTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

// Writes a new file holding all of `bytes`, flushed to disk: ERROR_SUCCESS,
// or the error of the step that failed, read before the file is closed.
DWORD WriteNewFile(const std::u16string& path, std::string_view bytes) {
  const UniqueFileHandle file(
      ::CreateFileW(AsWide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return ::GetLastError();
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) return ::GetLastError();
    if (written != chunk) return ERROR_WRITE_FAULT;
    bytes.remove_prefix(chunk);
  }
  return ::FlushFileBuffers(file.get()) ? ERROR_SUCCESS : ::GetLastError();
}

// The note beside the backup at `path`: the same name ending in .txt.
std::u16string NotePathOf(std::u16string_view backupPath) {
  return std::u16string(backupPath.substr(0, backupPath.size() - 4)) + u".txt";
}

// The note's first line, at most a line's worth; empty when there is none.
std::u16string ReadNote(const std::u16string& backupPath) {
  constexpr DWORD kMaxNoteBytes = 4096;
  const UniqueFileHandle file(::CreateFileW(AsWide(NotePathOf(backupPath)), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
  if (!file) return {};
  std::string bytes(kMaxNoteBytes, '\0');
  DWORD dwRead = 0;
  if (!::ReadFile(file.get(), bytes.data(), kMaxNoteBytes, &dwRead, nullptr)) return {};
  bytes.resize(dwRead);
  bytes.resize(std::min(bytes.size(), bytes.find_first_of("\r\n")));
  std::u16string note;
  size_t nBadOffset = 0;
  if (!AppendUtf16FromUtf8(note, bytes, nBadOffset)) return {};
  return note;
}

}  // namespace

std::u16string BackupFolderOf(std::u16string_view databasePath) {
  const size_t slash = databasePath.find_last_of(u"\\/");
  const std::u16string_view folder = slash == std::u16string_view::npos ? u"." : databasePath.substr(0, slash);
  return std::u16string(folder) + u"\\Backups";
}

BackupMade MakeBackup(std::u16string_view databasePath, std::string_view bytes, std::u16string_view note) {
  BackupMade made;
  const std::u16string folder = BackupFolderOf(databasePath);
  if (!::CreateDirectoryW(AsWide(folder), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    made.dwError = ::GetLastError();
    return made;
  }
  const BackupTime now = NowUtc();
  std::vector<std::u16string> taken = NamesOf(FilesIn(folder));
  for (int attempt = 0; attempt < kNameAttempts && !made.bMade; ++attempt) {
    const std::u16string name = FreeBackupName(now, taken);
    const std::u16string path = folder + u"\\" + name;
    made.dwError = WriteNewFile(path, bytes);
    if (made.dwError == ERROR_SUCCESS) {
      made.bMade = true;
      made.strPath = path;
      break;
    }
    // Another program made a backup of that name since the folder was read.
    if (made.dwError == ERROR_FILE_EXISTS || made.dwError == ERROR_ALREADY_EXISTS) {
      taken.push_back(name);
      continue;
    }
    ::DeleteFileW(AsWide(path));
    return made;
  }
  if (!made.bMade) return made;
  // Without its note the backup still serves.
  if (!note.empty()) {
    // One line: a value's line breaks (tags may hold them) become spaces.
    std::u16string line(note);
    std::replace_if(line.begin(), line.end(), [](char16_t unit) { return unit == u'\r' || unit == u'\n'; }, u' ');
    WriteNewFile(NotePathOf(made.strPath), ToUtf8(line) + "\r\n");
  }
  // A backup that cannot be deleted now (held open, read-only) goes with a later one.
  const std::u16string newName = made.strPath.substr(folder.size() + 1);
  for (const std::u16string& old : BackupsBeyond(NamesOf(FilesIn(folder)), newName)) {
    const std::u16string path = folder + u"\\" + old;
    if (::DeleteFileW(AsWide(path))) ::DeleteFileW(AsWide(NotePathOf(path)));
  }
  return made;
}

std::vector<BackupFile> ListBackups(std::u16string_view databasePath) {
  std::vector<BackupFile> files = FilesIn(BackupFolderOf(databasePath));
  for (BackupFile& file : files) file.strNote = ReadNote(file.strPath);
  std::stable_sort(files.begin(), files.end(),
                   [](const BackupFile& a, const BackupFile& b) { return IsNewer(a.name, b.name); });
  return files;
}

}  // namespace tallix
