#include "stats/atomic_file_writer.h"

#include <algorithm>
#include <string>

#include "stats/brief_holds.h"
#include "text/wide_text.h"
#include "win32/last_error.h"

namespace tallix {
namespace {

// The failures a short-lived holder of either file causes.
bool IsTransient(DWORD dwError) noexcept {
  return dwError == ERROR_SHARING_VIOLATION || dwError == ERROR_LOCK_VIOLATION || dwError == ERROR_ACCESS_DENIED;
}

// Attributes that make CREATE_ALWAYS refuse an existing file, or that the
// file would carry on to the target when it is moved there.
constexpr DWORD kLeftoverAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// How many other names a save tries when the usual temporary file cannot be
// opened.
constexpr unsigned kOtherNames = 8;

// ".<process id>-<n>.tmp": unique to this process, so that two players
// saving at once never share a file.
std::u16string OtherTemporarySuffix(unsigned n) {
  std::u16string suffix = u".";
  const auto appendNumber = [&suffix](unsigned long value) {
    for (char c : std::to_string(value)) suffix += char16_t(c);
  };
  appendNumber(::GetCurrentProcessId());
  suffix += u'-';
  appendNumber(n);
  suffix += u".tmp";
  return suffix;
}

}  // namespace

CAtomicFileWriter::~CAtomicFileWriter() { Discard(); }

bool CAtomicFileWriter::Open(const CSharedString& path) {
  Discard();
  if (path.IsEmpty()) return false;
  m_strPath = path;
  m_bCommitted = false;
  return OpenUsualTemporary() || OpenOtherTemporary();
}

bool CAtomicFileWriter::OpenUsualTemporary() {
  const CSharedString tempPath = m_strPath.Concat(u".tmp");
  // A leftover of a killed run is overwritten; one restored read-only (or
  // hidden) loses that first: Windows refuses to overwrite it, and the
  // attribute would go with it onto the target, which no later save could
  // then replace.
  const DWORD dwAttributes = ::GetFileAttributesW(AsWide(tempPath));
  if (dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
      (dwAttributes & kLeftoverAttributes)) {
    ::SetFileAttributesW(AsWide(tempPath), FILE_ATTRIBUTE_NORMAL);
  }
  m_file = CreateTemporary(AsWide(tempPath), CREATE_ALWAYS);
  if (!m_file) return false;
  m_strTempPath = tempPath;
  return true;
}

bool CAtomicFileWriter::OpenOtherTemporary() {
  // The leftover is held open by another process, or cannot be written for
  // another reason: a new file beside it, so that this save is not lost.
  // It stays in the target's folder, where the move is one step.
  for (unsigned n = 1; n <= kOtherNames; ++n) {
    const CSharedString tempPath = m_strPath.Concat(OtherTemporarySuffix(n));
    // Never over a file that is not this writer's own.
    m_file = CreateTemporary(AsWide(tempPath), CREATE_NEW);
    if (m_file) {
      m_strTempPath = tempPath;
      return true;
    }
    const DWORD dwError = ::GetLastError();
    if (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

bool CAtomicFileWriter::Write(const void* pBytes, size_t size) {
  if (!m_file) return false;
  const auto* p = static_cast<const unsigned char*>(pBytes);
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    if (!WriteBytes(m_file.get(), p, chunk)) return false;
    p += chunk;
    size -= chunk;
  }
  return true;
}

bool CAtomicFileWriter::Commit() {
  if (!m_file || !FlushToDisk(m_file.get())) return false;
  // Still held while it is moved: no other save (the other bitness's player
  // closing at the same moment) can open the name and put its bytes in the
  // file this one then moves and reports saved. It falls to a name of its own.
  if (!ReplaceTargetWithRetries()) return false;
  m_bCommitted = true;
  m_file.reset();
  return true;
}

bool CAtomicFileWriter::ReplaceTargetWithRetries() {
  for (DWORD dwPauseMs : kBriefHoldPausesMs) {
    if (ReplaceTarget(AsWide(m_strTempPath), AsWide(m_strPath))) return true;
    if (!IsTransient(::GetLastError())) return false;
    WaitBeforeRetry(dwPauseMs);
  }
  return ReplaceTarget(AsWide(m_strTempPath), AsWide(m_strPath));
}

UniqueFileHandle CAtomicFileWriter::CreateTemporary(const wchar_t* pszPath, DWORD dwDisposition) {
  // Shared for delete only, which lets this writer move or delete it while it
  // holds it, and nobody else open it.
  return UniqueFileHandle(::CreateFileW(pszPath, GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, dwDisposition,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

bool CAtomicFileWriter::WriteBytes(HANDLE hFile, const void* pBytes, DWORD size) {
  DWORD dwWritten = 0;
  return ::WriteFile(hFile, pBytes, size, &dwWritten, nullptr) && dwWritten == size;
}

bool CAtomicFileWriter::FlushToDisk(HANDLE hFile) { return ::FlushFileBuffers(hFile) != FALSE; }

bool CAtomicFileWriter::ReplaceTarget(const wchar_t* pszFrom, const wchar_t* pszTo) {
  return ::MoveFileExW(pszFrom, pszTo, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

void CAtomicFileWriter::WaitBeforeRetry(DWORD dwMilliseconds) { ::Sleep(dwMilliseconds); }

void CAtomicFileWriter::Discard() noexcept {
  // The caller reads why a step failed after this ran.
  const KeptLastError kept;
  // Deleted while still held, so that it is this writer's own file that goes
  // (when the handle closes), never one another save has made under the name.
  if (!m_bCommitted && !m_strTempPath.IsEmpty()) ::DeleteFileW(AsWide(m_strTempPath));
  m_file.reset();
  m_strTempPath = CSharedString();
}

}  // namespace tallix
