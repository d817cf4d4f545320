// Whether a user keeps a history of plays: the DWORD value Enabled (0 off,
// anything else on) of Software\Tallix\History, the user's own under
// HKEY_CURRENT_USER, which the window writes; else setup's choice for every
// user under HKEY_LOCAL_MACHINE, in the 32-bit view, where the 32-bit setup
// writes it; else on. The window and the watcher read it; the plug-in never
// does.
#pragma once

#include <string>

namespace tallix {

inline constexpr wchar_t kHistorySettingKey[] = L"Software\\Tallix\\History";

bool HistoryEnabled(const std::wstring& key);
// The user's own choice. False when the key cannot be made or written.
bool SetHistoryEnabled(const std::wstring& key, bool bEnabled);

}  // namespace tallix
