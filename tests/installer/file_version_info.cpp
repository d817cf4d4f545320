// Prints the version resource of each file named on the command line as
// name=value lines, so that the installer test compares what Windows reads
// from the setup program, the uninstaller and the DLLs it installed.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/installer/utf8_text.h"

namespace {

std::string Numbers(DWORD dwMS, DWORD dwLS) {
  return std::to_string(HIWORD(dwMS)) + "." + std::to_string(LOWORD(dwMS)) + "." + std::to_string(HIWORD(dwLS)) + "." +
         std::to_string(LOWORD(dwLS));
}

bool PrintVersion(const wchar_t* pszPath) {
  DWORD dwHandle = 0;
  const DWORD cbBlock = ::GetFileVersionInfoSizeW(pszPath, &dwHandle);
  if (cbBlock == 0) return false;
  std::vector<BYTE> block(cbBlock);
  if (!::GetFileVersionInfoW(pszPath, 0, cbBlock, block.data())) return false;

  std::printf("file=%s\n", Utf8(pszPath).c_str());
  void* pValue = nullptr;
  UINT cbValue = 0;
  if (::VerQueryValueW(block.data(), L"\\", &pValue, &cbValue) && cbValue >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* pInfo = static_cast<const VS_FIXEDFILEINFO*>(pValue);
    std::printf("FixedFileVersion=%s\n", Numbers(pInfo->dwFileVersionMS, pInfo->dwFileVersionLS).c_str());
    std::printf("FixedProductVersion=%s\n", Numbers(pInfo->dwProductVersionMS, pInfo->dwProductVersionLS).c_str());
  }
  // The strings of the block's first translation: US English in Unicode for
  // the DLL, NSIS's own code page for the setup program.
  if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &pValue, &cbValue) || cbValue < 4) return true;
  const WORD* pTranslation = static_cast<const WORD*>(pValue);
  std::wstring table;
  for (const WORD wPart : {pTranslation[0], pTranslation[1]})
    for (int nShift = 12; nShift >= 0; nShift -= 4) table += L"0123456789abcdef"[(wPart >> nShift) & 0xF];
  for (const wchar_t* pszName : {L"FileVersion", L"ProductVersion", L"ProductName", L"CompanyName"}) {
    const std::wstring subBlock = L"\\StringFileInfo\\" + table + L"\\" + pszName;
    if (::VerQueryValueW(block.data(), subBlock.c_str(), &pValue, &cbValue) && cbValue > 0)
      std::printf("%s=%s\n", Utf8(pszName).c_str(), Utf8(static_cast<const wchar_t*>(pValue)).c_str());
  }
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int result = argc > 1 ? 0 : 2;
  for (int i = 1; i < argc; ++i) {
    if (!PrintVersion(argv[i])) {
      std::fprintf(stderr, "file_version_info: no version resource in %s (error %lu)\n", Utf8(argv[i]).c_str(),
                   ::GetLastError());
      result = 1;
    }
  }
  return result;
}
