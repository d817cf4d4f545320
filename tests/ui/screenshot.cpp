#include "tests/ui/screenshot.h"

#include <windows.h>

#include "win32/unique_handle.h"

namespace tallix::test {

namespace {

constexpr DWORD kScreenshotWaitMs = 20000;

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

// Runs ImageMagick's import on the X display the test's windows use, through
// Wine's start.exe: a Unix program started straight from this process's
// CreateProcess makes Wine 8 resume and close a thread handle it never made,
// which closes one of this program's own handles (screenshot_test.cpp). No
// handle to wait on comes back either way, so the picture is written under
// another name and renamed when complete.
bool SaveScreenshot(const std::string& directory, const std::wstring& strName) {
  const std::wstring strDir = Widen(directory);
  const std::wstring strFinal = strDir + L"/" + strName;
  const std::wstring strPartial = strDir + L"/." + strName + L".partial";
  ::DeleteFileW((L"Z:" + strFinal).c_str());
  std::wstring strCommand = L"start.exe /unix /bin/sh -c \"mkdir -p '" + strDir + L"' && import -window root 'png:" +
                            strPartial + L"' && mv -f '" + strPartial + L"' '" + strFinal + L"'\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, strCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return false;
  }
  UniqueHandle hProcess(process.hProcess);
  UniqueHandle hThread(process.hThread);
  const ULONGLONG nDeadline = ::GetTickCount64() + kScreenshotWaitMs;
  while (::GetFileAttributesW((L"Z:" + strFinal).c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (::GetTickCount64() >= nDeadline) return false;
    ::Sleep(100);
  }
  return true;
}

}  // namespace tallix::test
