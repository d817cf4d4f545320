// The reading of the player's library for "Start from the Player's Counts":
// on a thread of its own (the player's automation object lives in that
// thread's apartment), while a dialog owned by the main window shows how far
// it is, with Cancel. The main window is disabled meanwhile, as for a modal
// dialog, and the dialog ends when the thread does.
#pragma once

#include <windows.h>

#include <memory>

#include "tools/library_import/library_import.h"

namespace tallix {

inline constexpr wchar_t kLibraryReadingTitle[] = L"Start from the Player's Counts";
// The progress dialog's caption (Tallix.rc).
inline constexpr wchar_t kLibraryProgressTitle[] = L"Reading the Player's Library";

// Returns once the reading has ended or been cancelled; null only when the
// reading could not be started at all.
std::unique_ptr<LibraryReading> ReadLibraryWithProgress(HWND hOwner);

}  // namespace tallix
