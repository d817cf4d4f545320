// The window's DPI and the system's message font at that DPI. The functions
// of per-monitor DPI came with Windows 10; they are looked up at run time so
// that the 32-bit build still starts on Windows XP, which has one DPI for all.
#pragma once

#include <windows.h>

namespace tallix {

UINT WindowDpi(HWND hWnd) noexcept;
// The message font (NONCLIENTMETRICS) as it is at `dpi`.
LOGFONTW MessageFontForDpi(UINT dpi) noexcept;

}  // namespace tallix
