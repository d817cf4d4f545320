#include "stats/atomic_file_writer.h"

#include <algorithm>

#include "text/wide_text.h"

namespace tallix {
namespace {

// Virus scanners, indexers and backup or sync tools open a file that has
// just been written, or the one it replaces, for a moment. The pauses
// between the tries add up to about a second.
constexpr DWORD kRetryPausesMs[] = {50, 100, 150, 200, 250, 250};

// The failures a short-lived holder of either file causes.
bool IsTransient(DWORD dwError) noexcept {
  return dwError == ERROR_SHARING_VIOLATION || dwError == ERROR_LOCK_VIOLATION || dwError == ERROR_ACCESS_DENIED;
}

}  // namespace

CAtomicFileWriter::~CAtomicFileWriter() { Discard(); }

bool CAtomicFileWriter::Open(const CSharedString& path) {
  Discard();
  if (path.IsEmpty()) return false;
  m_strPath = path;
  m_strTempPath = path.Concat(u".tmp");
  m_bCommitted = false;
  // No sharing, like the file it replaces; a leftover of a killed run is overwritten.
  m_file.reset(::CreateFileW(AsWide(m_strTempPath), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!m_file) {
    m_strTempPath = CSharedString();
    return false;
  }
  return true;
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
  m_file.reset();
  if (!ReplaceTargetWithRetries()) return false;
  m_bCommitted = true;
  return true;
}

bool CAtomicFileWriter::ReplaceTargetWithRetries() {
  for (DWORD dwPauseMs : kRetryPausesMs) {
    if (ReplaceTarget(AsWide(m_strTempPath), AsWide(m_strPath))) return true;
    if (!IsTransient(::GetLastError())) return false;
    WaitBeforeRetry(dwPauseMs);
  }
  return ReplaceTarget(AsWide(m_strTempPath), AsWide(m_strPath));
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
  m_file.reset();
  if (!m_bCommitted && !m_strTempPath.IsEmpty()) ::DeleteFileW(AsWide(m_strTempPath));
  m_strTempPath = CSharedString();
}

}  // namespace tallix
