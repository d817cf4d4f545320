// The question before the window starts Tallix's counts from the player's:
// a small dialog (IDD_IMPORT_CONFIRMATION in Tallix.rc) with what the
// reading of the library found, what it would add per category, and Start
// and Cancel.
#pragma once

#include <windows.h>

#include "tools/window/import_text.h"

namespace tallix {

inline constexpr wchar_t kImportConfirmationTitle[] = L"Start from the Player's Counts";

// True when the user chose Start.
bool ConfirmImport(HWND hOwner, const ImportConfirmation& confirmation);

}  // namespace tallix
