// tallix-history.exe: keeps History.db beside the counts file, the plays of
// every save. A program with no visible window, so that it starts at logon
// without a console.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "stats/database_path.h"
#include "text/wide_text.h"
#include "tools/history/history_setting.h"
#include "tools/history/record_once.h"
#include "tools/history_recorder/history_watcher.h"
#include "tools/history_recorder/recorder_options.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, PWSTR, int) {
  using namespace tallix;
  try {
    std::vector<std::u16string> args;
    for (int i = 1; i < __argc; ++i) args.emplace_back(AsView(__wargv[i]));
    const std::optional<RecorderOptions> options = ParseRecorderOptions(args);
    if (!options) return 2;
    if (options->mode == RecorderMode::kStop) return StopHistoryWatchers();
    // Setup starts the watcher at every user's logon; a user whose history is
    // off (their own choice in the window, else setup's) keeps none, and no
    // folder is made for it.
    if (options->mode == RecorderMode::kWatch && !HistoryEnabled(kHistorySettingKey)) return 0;
    // The user's own file; its folder is made as the plug-in makes it.
    const CSharedString path =
        options->strDatabase.empty() ? GetDatabasePath() : CSharedString(options->strDatabase);
    if (path.IsEmpty()) return 1;
    if (options->mode == RecorderMode::kWatch) return RunHistoryWatcher(hInstance, path);
    return static_cast<int>(RecordOnce(path));
  } catch (const std::exception&) {
    return 1;
  }
}
