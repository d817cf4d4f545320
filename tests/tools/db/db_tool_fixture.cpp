#include "tests/tools/db/db_tool_fixture.h"

#include <fstream>
#include <iterator>

#include "stats/database_path.h"
#include "tests/tools/testing/plugin_host.h"
#include "text/wide_text.h"

namespace tallix::test {

namespace {

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE hFind = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (hFind != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(hFind, &data));
    ::FindClose(hFind);
  }
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

TempFolder::TempFolder(const wchar_t* pszName) {
  wchar_t szTemp[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, szTemp);
  m_path = std::wstring(szTemp, length) + pszName;
  RemoveTree(m_path);  // what a killed run left
  ::CreateDirectoryW(m_path.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(m_path); }

std::optional<std::string> ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteBytes(const std::wstring& path, std::string_view bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool WaitUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs) {
  const ULONGLONG nEnd = ::GetTickCount64() + dwTimeoutMs;
  while (!condition()) {
    if (::GetTickCount64() >= nEnd) return false;
    ::Sleep(5);
  }
  return true;
}

std::wstring Quoted(const std::wstring& arg) { return L"\"" + arg + L"\""; }

CComPtr<CFakeMedia> Song(const std::wstring& title, const std::wstring& artist, const std::vector<std::wstring>& genres) {
  CComPtr<CFakeMedia> spMedia = CFakeMedia::CreateMusic();
  spMedia->Set(L"Title", title);
  spMedia->Set(L"WM/AlbumArtist", artist);
  spMedia->Set(L"Author", artist);
  if (!genres.empty()) spMedia->SetValues(L"WM/Genre", genres);
  return spMedia;
}

bool SaveThroughThePlugin(const std::vector<CComPtr<CFakeMedia>>& plays, const std::wstring& path) {
  PluginHost host;
  if (!host.IsRunning()) return false;
  for (const CComPtr<CFakeMedia>& spMedia : plays) host.Play(spMedia);
  host.Release();
  const CSharedString saved = GetDatabasePath();
  return ::CopyFileW(AsWide(saved), path.c_str(), FALSE) != FALSE;
}

}  // namespace tallix::test
