#include "tools/window/history_watcher_start.h"

#include <windows.h>

#include <vector>

#include "win32/unique_handle.h"

namespace tallix {

bool HistoryWatcherRuns() { return ::FindWindowW(kHistoryWatcherClass, nullptr) != nullptr; }

std::wstring WatcherBesideThisProgram() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      std::wstring path(buffer.data(), length);
      return path.substr(0, path.find_last_of(L"\\/") + 1) + L"tallix-history.exe";
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool StartHistoryWatcher(const std::wstring& program, const std::wstring& database) {
  if (HistoryWatcherRuns()) return true;
  if (program.empty()) return false;
  // Paths hold no quotes, so quoting them is enough.
  std::wstring commandLine = L"\"" + program + L"\" --watch";
  if (!database.empty()) commandLine += L" \"" + database + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const std::wstring folder = program.substr(0, program.find_last_of(L"\\/") + 1);
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    return false;
  }
  UniqueHandle process(info.hProcess);
  UniqueHandle thread(info.hThread);
  return true;
}

void CloseHistoryWatchers() {
  HWND hWatcher = nullptr;
  while ((hWatcher = ::FindWindowExW(nullptr, hWatcher, kHistoryWatcherClass, nullptr)) != nullptr) {
    ::PostMessageW(hWatcher, WM_CLOSE, 0, 0);
  }
}

}  // namespace tallix
