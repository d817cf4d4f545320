#include "tools/history_recorder/history_watcher.h"

#include <cstdio>
#include <string>
#include <vector>

#include "stats/key_folding.h"
#include "text/wide_text.h"
#include "tools/counts_file/whole_file.h"
#include "tools/history/record_once.h"
#include "win32/unique_handle.h"

namespace tallix {

namespace {

constexpr DWORD kStopWaitMs = 5000;

// One watcher per user session and file: the session's namespace, and the
// hash of the file's full path as Windows compares paths (in any case).
std::wstring WatcherMutexName(const CSharedString& fullPath) {
  std::wstring upper(AsWide(fullPath), fullPath.GetLength());
  if (!upper.empty()) ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  wchar_t hash[16];
  std::swprintf(hash, 16, L"%08X", HashKey(AsView(upper.c_str(), upper.size())));
  return std::wstring(L"Local\\TallixHistoryWatcher-") + hash;
}

std::wstring FolderOf(const CSharedString& fullPath) {
  const std::u16string_view path = fullPath.View();
  const size_t slash = path.find_last_of(u"\\/");
  if (slash == std::u16string_view::npos) return L".";
  return std::wstring(AsWide(path.substr(0, slash)), slash);
}

// What tells whether the file was replaced since the last record.
struct FileStamp {
  FILETIME lastWrite{};
  DWORD nSizeLow = 0;
  DWORD nSizeHigh = 0;
  bool bThere = false;
  bool operator==(const FileStamp& other) const noexcept {
    return bThere == other.bThere && nSizeLow == other.nSizeLow && nSizeHigh == other.nSizeHigh &&
           ::CompareFileTime(&lastWrite, &other.lastWrite) == 0;
  }
};

FileStamp StampOf(const CSharedString& path) noexcept {
  FileStamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (::GetFileAttributesExW(AsWide(path), GetFileExInfoStandard, &data)) {
    stamp.lastWrite = data.ftLastWriteTime;
    stamp.nSizeLow = data.nFileSizeLow;
    stamp.nSizeHigh = data.nFileSizeHigh;
    stamp.bThere = true;
  }
  return stamp;
}

LRESULT CALLBACK WatcherWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      ::DestroyWindow(hwnd);
      return 0;
    case WM_ENDSESSION:
      // The session ends: a record cut short by it leaves the history as it was.
      if (wParam) ::PostQuitMessage(0);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

UniqueWindow CreateWatcherWindow(HINSTANCE hInstance) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WatcherWindowProc;
  windowClass.hInstance = hInstance;
  windowClass.lpszClassName = TALLIX_HISTORY_WATCHER_CLASS;
  if (!::RegisterClassExW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return UniqueWindow();
  // Top-level, so that FindWindow finds it; never shown.
  return UniqueWindow(::CreateWindowExW(0, TALLIX_HISTORY_WATCHER_CLASS, L"Tallix History", WS_OVERLAPPED, 0, 0, 0, 0,
                                        nullptr, nullptr, hInstance, nullptr));
}

// A record of a large file touches many pages that the wait until the next
// save never needs: they go out of the working set until then.
void ReleaseWorkingSet() noexcept {
  ::SetProcessWorkingSetSize(::GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

// Handles the messages there are; false once WM_QUIT came.
bool PumpMessages() noexcept {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return false;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return true;
}

}  // namespace

int RunHistoryWatcher(HINSTANCE hInstance, const CSharedString& countsPath) noexcept {
  try {
    const CSharedString fullPath = FullPath(countsPath);
    UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, WatcherMutexName(fullPath).c_str()));
    if (!mutex) return 1;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) return 0;

    UniqueWindow window = CreateWatcherWindow(hInstance);
    if (!window) return 1;
    // The plug-in replaces the file by moving a new one over it; a tool may
    // write it in place. Either changes a name or a last write in the folder.
    UniqueChangeNotification change(::FindFirstChangeNotificationW(
        FolderOf(fullPath).c_str(), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE));
    if (!change) return 1;

    // What changed while no watcher ran comes as one record first.
    FileStamp recorded = StampOf(fullPath);
    if (RecordOnce(fullPath) == RecordExit::kNotWritten) recorded = FileStamp();
    ReleaseWorkingSet();
    for (;;) {
      HANDLE handles[] = {change.get()};
      const DWORD woken = ::MsgWaitForMultipleObjects(1, handles, FALSE, INFINITE, QS_ALLINPUT);
      if (woken == WAIT_OBJECT_0) {
        if (!::FindNextChangeNotification(change.get())) return 1;
        // The history's own writes change the folder too; only a new file is recorded.
        const FileStamp now = StampOf(fullPath);
        if (now == recorded) continue;
        recorded = now;
        if (RecordOnce(fullPath) == RecordExit::kNotWritten) recorded = FileStamp();
        ReleaseWorkingSet();
      } else if (woken == WAIT_OBJECT_0 + 1) {
        if (!PumpMessages()) return 0;
      } else {
        return 1;
      }
    }
  } catch (const std::exception&) {
    return 1;
  }
}

int StopHistoryWatchers() noexcept {
  try {
    std::vector<UniqueHandle> processes;
    HWND hwnd = nullptr;
    while ((hwnd = ::FindWindowExW(nullptr, hwnd, TALLIX_HISTORY_WATCHER_CLASS, nullptr)) != nullptr) {
      DWORD processId = 0;
      ::GetWindowThreadProcessId(hwnd, &processId);
      if (processId == ::GetCurrentProcessId()) continue;
      UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
      ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
      if (process) processes.push_back(std::move(process));
    }
    const DWORD deadline = ::GetTickCount() + kStopWaitMs;
    for (const UniqueHandle& process : processes) {
      const DWORD now = ::GetTickCount();
      const DWORD left = static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
      if (::WaitForSingleObject(process.get(), left) != WAIT_OBJECT_0) return 1;
    }
    return 0;
  } catch (const std::exception&) {
    return 1;
  }
}

}  // namespace tallix
