// Puts copied rows on the clipboard in both of their forms: Unicode text,
// and the registered format "CSV" that spreadsheet programs read.
#pragma once

#include <windows.h>

#include "tools/window/copied_rows.h"

namespace tallix {

inline constexpr wchar_t kCsvClipboardFormat[] = L"CSV";

// ERROR_SUCCESS, or why not, read at the step that failed, before the
// clipboard is closed and the memory freed.
DWORD PutOnClipboard(HWND hOwner, const CopiedRows& rows);

}  // namespace tallix
