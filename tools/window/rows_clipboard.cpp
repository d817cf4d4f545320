#include "tools/window/rows_clipboard.h"

#include <cstring>

#include "win32/unique_handle.h"

namespace tallix {

namespace {

// Memory that the clipboard can own, holding `size` bytes from `pData`.
UniqueGlobalMemory GlobalCopy(const void* pData, size_t size) {
  UniqueGlobalMemory memory(::GlobalAlloc(GMEM_MOVEABLE, size));
  if (!memory) return memory;
  void* pTarget = ::GlobalLock(memory.get());
  if (!pTarget) return {};
  std::memcpy(pTarget, pData, size);
  ::GlobalUnlock(memory.get());
  return memory;
}

// Hands the memory over: on success the clipboard owns it.
bool SetData(UINT nFormat, UniqueGlobalMemory memory) {
  if (!memory || nFormat == 0) return false;
  if (!::SetClipboardData(nFormat, memory.get())) return false;
  memory.release();
  return true;
}

// The clipboard, open for this window and closed on every way out.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND hOwner) noexcept : m_bOpen(::OpenClipboard(hOwner) != FALSE) {}
  ~OpenClipboardScope() {
    if (m_bOpen) ::CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool IsOpen() const noexcept { return m_bOpen; }

 private:
  bool m_bOpen;
};

}  // namespace

DWORD PutOnClipboard(HWND hOwner, const CopiedRows& rows) {
  // The failing step's own error; a step that failed without one still fails.
  const auto failure = [] {
    const DWORD dwError = ::GetLastError();
    return dwError == ERROR_SUCCESS ? static_cast<DWORD>(ERROR_GEN_FAILURE) : dwError;
  };
  // Both texts with their NUL terminators.
  UniqueGlobalMemory text = GlobalCopy(rows.strTabbed.c_str(), (rows.strTabbed.size() + 1) * sizeof(char16_t));
  UniqueGlobalMemory csv = GlobalCopy(rows.strCsv.c_str(), rows.strCsv.size() + 1);
  if (!text || !csv) return failure();
  const UINT nCsvFormat = ::RegisterClipboardFormatW(kCsvClipboardFormat);
  ::SetLastError(ERROR_SUCCESS);
  const OpenClipboardScope clipboard(hOwner);
  if (!clipboard.IsOpen() || !::EmptyClipboard()) return failure();
  if (!SetData(CF_UNICODETEXT, std::move(text))) return failure();
  if (!SetData(nCsvFormat, std::move(csv))) return failure();
  return ERROR_SUCCESS;
}

}  // namespace tallix
