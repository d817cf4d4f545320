// The watcher: a hidden top-level window of class TallixHistoryWatcher, so
// that setup and the uninstaller find and close it, and a wait on the counts
// file's folder that records each replacement of the file as it happens.
#pragma once

#include <windows.h>

#include "text/shared_string.h"

#define TALLIX_HISTORY_WATCHER_CLASS L"TallixHistoryWatcher"

namespace tallix {

// Watches until WM_CLOSE, --stop or the end of the session. 0 when it ended
// so or another watcher of the file already runs; 1 when the folder cannot
// be watched or the history not opened.
int RunHistoryWatcher(HINSTANCE hInstance, const CSharedString& countsPath) noexcept;

// Asks every watcher of this session to end and waits for them about five
// seconds; 0 when none is left, 1 when one still runs.
int StopHistoryWatchers() noexcept;

}  // namespace tallix
