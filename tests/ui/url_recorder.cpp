// Stands in for the prefix's web browser in the tests: the test set-up points
// the http and https "open" commands here, so that opening a web address
// starts no browser and the test can see what was opened. Writes its own
// command line (UTF-16) to the file named by TALLIX_URL_RECORD, or else to
// url_recorder.log beside this program.
#include <windows.h>

#include <string>

#include "win32/unique_handle.h"

namespace {

std::wstring RecordPath() {
  DWORD nLength = ::GetEnvironmentVariableW(L"TALLIX_URL_RECORD", nullptr, 0);
  if (nLength > 0) {
    std::wstring strPath(nLength, L'\0');
    nLength = ::GetEnvironmentVariableW(L"TALLIX_URL_RECORD", strPath.data(), nLength);
    strPath.resize(nLength);
    if (!strPath.empty()) return strPath;
  }
  std::wstring strPath(MAX_PATH, L'\0');
  for (;;) {
    DWORD nCopied = ::GetModuleFileNameW(nullptr, strPath.data(), static_cast<DWORD>(strPath.size()));
    if (nCopied == 0) return L"url_recorder.log";
    if (nCopied < strPath.size()) {
      strPath.resize(nCopied);
      break;
    }
    strPath.resize(strPath.size() * 2);
  }
  strPath.resize(strPath.find_last_of(L"\\/") + 1);
  return strPath + L"url_recorder.log";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::wstring strPath = RecordPath();
  const std::wstring strPartial = strPath + L".partial";
  const wchar_t* pCommandLine = ::GetCommandLineW();
  const DWORD nBytes = static_cast<DWORD>(::lstrlenW(pCommandLine) * sizeof(wchar_t));

  // Written under another name first, so that a test polling for the record
  // never reads half of it. The move holds the file with delete access for a
  // moment after it has its new name: a reader that opens it then without
  // sharing deletion is refused, so readers share deletion or try again.
  {
    tallix::UniqueFileHandle file(::CreateFileW(strPartial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return 1;
    DWORD nWritten = 0;
    if (!::WriteFile(file.get(), pCommandLine, nBytes, &nWritten, nullptr) || nWritten != nBytes) return 1;
  }
  return ::MoveFileExW(strPartial.c_str(), strPath.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
