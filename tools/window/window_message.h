// The window's message boxes, and the barrier that keeps an exception from
// unwinding through the system's code into a window procedure's caller.
// A failure is told in at most one message, and never while another message
// of the program is open: a repaint behind an open box that fails again says
// nothing more.
#pragma once

#include <windows.h>

#include <new>
#include <string>

namespace tallix {

inline constexpr wchar_t kMessageTitle[] = L"Tallix";

// A message box of the program, owned by `hOwner`, with fixed texts.
int ShowMessage(HWND hOwner, const std::wstring& text, UINT nType, const wchar_t* pszTitle = kMessageTitle);
// Whether one of the program's message boxes is open in this thread.
bool MessageOpen() noexcept;

// What the barrier says of a failure that reached it.
enum class Failure { kOutOfMemory, kUnexpected };
void ReportFailure(HWND hOwner, Failure failure) noexcept;

// Runs `handle()` and gives back its result; a failure gives `fallback`.
template <typename Handle>
LRESULT GuardMessage(HWND hWnd, LRESULT fallback, Handle&& handle) noexcept {
  try {
    return handle();
  } catch (const std::bad_alloc&) {
    ReportFailure(hWnd, Failure::kOutOfMemory);
  } catch (...) {
    ReportFailure(hWnd, Failure::kUnexpected);
  }
  return fallback;
}

}  // namespace tallix
