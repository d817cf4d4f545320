// Whether the user keeps a history of plays: HKEY_CURRENT_USER's
// Software\Tallix\History, value Enabled (a DWORD, 0 off, anything else on;
// on when there is none). The window writes it; the watcher reads it at its
// start, as setup starts it at every logon; the plug-in never reads it.
#pragma once

#include <string>

namespace tallix {

inline constexpr wchar_t kHistorySettingKey[] = L"Software\\Tallix\\History";

bool HistoryEnabled(const std::wstring& key);
// False when the key cannot be made or written.
bool SetHistoryEnabled(const std::wstring& key, bool bEnabled);

}  // namespace tallix
