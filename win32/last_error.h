// The thread's last error kept across cleanup: made right after a call
// fails, it sets the error back when it goes, so that what runs in between
// (closing a handle, deleting a temporary file) cannot put its own reason in
// place of the failing call's.
#pragma once

#include <windows.h>

namespace tallix {

class KeptLastError {
 public:
  KeptLastError() noexcept : m_dwError(::GetLastError()) {}
  ~KeptLastError() { ::SetLastError(m_dwError); }
  KeptLastError(const KeptLastError&) = delete;
  KeptLastError& operator=(const KeptLastError&) = delete;

 private:
  DWORD m_dwError;
};

}  // namespace tallix
