#include "tools/counts_file/writers_lock.h"

namespace tallix {

std::optional<CWritersLock> CWritersLock::Take(DWORD dwTimeoutMs) noexcept {
  UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, TALLIX_WRITERS_MUTEX_NAME));
  if (!mutex) return std::nullopt;
  const DWORD dwWait = ::WaitForSingleObject(mutex.get(), dwTimeoutMs);
  if (dwWait != WAIT_OBJECT_0 && dwWait != WAIT_ABANDONED) {
    if (dwWait == WAIT_TIMEOUT) ::SetLastError(WAIT_TIMEOUT);
    return std::nullopt;
  }
  return CWritersLock(std::move(mutex));
}

CWritersLock& CWritersLock::operator=(CWritersLock&& other) noexcept {
  if (this != &other) {
    if (m_mutex) ::ReleaseMutex(m_mutex.get());
    m_mutex = std::move(other.m_mutex);
  }
  return *this;
}

CWritersLock::~CWritersLock() {
  // A moved-from lock holds nothing.
  if (m_mutex) ::ReleaseMutex(m_mutex.get());
}

}  // namespace tallix
