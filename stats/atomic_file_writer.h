// Writes a file so that it is either replaced whole or not at all: the
// content goes to a temporary file beside it, which is flushed and then moved
// over the target in one step. Until Commit succeeds the target keeps every
// byte it had; the temporary file never outlives the writer.
//
// The temporary file is the target's name with ".tmp". A killed run leaves
// one behind, which a backup tool may have restored read-only or a scanner
// may hold open: it is overwritten (after losing the read-only, hidden and
// system attributes, which the target would take on), and when it cannot be
// opened at all the content goes to a file of another name in the same
// folder, one that does not exist yet.
//
// When Open, Write or Commit fails, the thread's last error tells why, and
// still does once the writer is gone: its cleanup keeps it.
#pragma once

#include "stats/byte_stream.h"
#include "text/shared_string.h"
#include "win32/unique_handle.h"

namespace tallix {

class CAtomicFileWriter : public IByteSink {
 public:
  CAtomicFileWriter() noexcept = default;
  CAtomicFileWriter(const CAtomicFileWriter&) = delete;
  CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;
  // Removes the temporary file unless Commit succeeded; the thread's last
  // error stays as it was.
  ~CAtomicFileWriter() override;

  // Creates the temporary file for `path`. False when none can be created.
  bool Open(const CSharedString& path);
  bool Write(const void* pBytes, size_t size) override;
  // Flushes the temporary file and puts it in place of the target, holding
  // it open until then so that no other save can write into it. While
  // another process holds the target open without delete sharing, it tries
  // again for about a second, then fails.
  bool Commit();

  const CSharedString& GetTemporaryPath() const noexcept { return m_strTempPath; }

 protected:
  // The system calls that can fail, so that tests can make them fail.
  // CreateFileW of the temporary file, with CREATE_ALWAYS or CREATE_NEW; on
  // failure the reason is the thread's last error.
  virtual UniqueFileHandle CreateTemporary(const wchar_t* pszPath, DWORD dwDisposition);
  virtual bool WriteBytes(HANDLE hFile, const void* pBytes, DWORD size);
  virtual bool FlushToDisk(HANDLE hFile);
  // On failure the reason is the thread's last error.
  virtual bool ReplaceTarget(const wchar_t* pszFrom, const wchar_t* pszTo);
  virtual void WaitBeforeRetry(DWORD dwMilliseconds);

 private:
  void Discard() noexcept;
  bool OpenUsualTemporary();
  bool OpenOtherTemporary();
  bool ReplaceTargetWithRetries();

  CSharedString m_strPath;
  CSharedString m_strTempPath;
  UniqueFileHandle m_file;
  bool m_bCommitted = false;
};

}  // namespace tallix
