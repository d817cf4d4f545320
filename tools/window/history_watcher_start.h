// The history's watcher as the window sees it: found by its hidden window's
// class, started as a normal process of the user (never elevated), asked to
// end when the user turns the history off.
#pragma once

#include <string>

namespace tallix {

inline constexpr wchar_t kHistoryWatcherClass[] = L"TallixHistoryWatcher";

bool HistoryWatcherRuns();
// tallix-history.exe beside this program.
std::wstring WatcherBesideThisProgram();
// Starts `program --watch [database]` unless a watcher runs (an empty
// database: the user's own). True when one runs or was started.
bool StartHistoryWatcher(const std::wstring& program, const std::wstring& database);
// Asks every running watcher to end (WM_CLOSE), as setup does.
void CloseHistoryWatchers();

}  // namespace tallix
