// Puts copied rows on the clipboard in both of their forms: Unicode text,
// and the registered format "CSV" that spreadsheet programs read.
#pragma once

#include <windows.h>

#include "tools/window/copied_rows.h"

namespace tallix {

inline constexpr wchar_t kCsvClipboardFormat[] = L"CSV";

// False when the clipboard could not be opened or took nothing; GetLastError
// tells why.
bool PutOnClipboard(HWND hOwner, const CopiedRows& rows);

}  // namespace tallix
