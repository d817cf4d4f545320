#include "tools/window/window_message.h"

namespace tallix {

namespace {

// The window and its dialogs live on one thread; the tests run the window on
// threads of their own, one after another.
thread_local int t_nOpenMessages = 0;

}  // namespace

int ShowMessage(HWND hOwner, const std::wstring& text, UINT nType, const wchar_t* pszTitle) {
  ++t_nOpenMessages;
  const int answer = ::MessageBoxW(hOwner, text.c_str(), pszTitle, nType);
  --t_nOpenMessages;
  return answer;
}

bool MessageOpen() noexcept { return t_nOpenMessages > 0; }

void ReportFailure(HWND hOwner, Failure failure) noexcept {
  if (MessageOpen()) return;
  ++t_nOpenMessages;
  ::MessageBoxW(hOwner,
                failure == Failure::kOutOfMemory ? L"Tallix ran out of memory. The file may be too large to show."
                                                 : L"Tallix met an unexpected failure.",
                kMessageTitle, MB_OK | MB_ICONERROR);
  --t_nOpenMessages;
}

}  // namespace tallix
