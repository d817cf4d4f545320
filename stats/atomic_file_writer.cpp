#include "stats/atomic_file_writer.h"

#include <algorithm>

#include "text/wide_text.h"

namespace tallix {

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
  if (!ReplaceTarget(AsWide(m_strTempPath), AsWide(m_strPath))) return false;
  m_bCommitted = true;
  return true;
}

bool CAtomicFileWriter::WriteBytes(HANDLE hFile, const void* pBytes, DWORD size) {
  DWORD dwWritten = 0;
  return ::WriteFile(hFile, pBytes, size, &dwWritten, nullptr) && dwWritten == size;
}

bool CAtomicFileWriter::FlushToDisk(HANDLE hFile) { return ::FlushFileBuffers(hFile) != FALSE; }

bool CAtomicFileWriter::ReplaceTarget(const wchar_t* pszFrom, const wchar_t* pszTo) {
  return ::MoveFileExW(pszFrom, pszTo, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

void CAtomicFileWriter::Discard() noexcept {
  m_file.reset();
  if (!m_bCommitted && !m_strTempPath.IsEmpty()) ::DeleteFileW(AsWide(m_strTempPath));
  m_strTempPath = CSharedString();
}

}  // namespace tallix
