// What the tests of tallix-db share: a folder of their own for the files they
// write, and database files written by the plug-in itself.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/com_ptr.h"
#include "player_standin/fake_media.h"

namespace tallix::test {

// A new folder under the temporary folder; it goes with everything in it.
class TempFolder {
 public:
  explicit TempFolder(const wchar_t* pszName);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::wstring Path(std::wstring_view file) const { return m_path + L"\\" + std::wstring(file); }

 private:
  std::wstring m_path;
};

std::optional<std::string> ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, std::string_view bytes);
bool Exists(const std::wstring& path);
// A command-line argument in double quotes.
std::wstring Quoted(const std::wstring& arg);

// Polls `condition` every few milliseconds; false when it still does not hold
// after `dwTimeoutMs`.
bool WaitUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs = 30000);

// A music item with its title, its artist (also the album artist, which play
// recording appends to the title) and its genres.
CComPtr<CFakeMedia> Song(const std::wstring& title, const std::wstring& artist,
                         const std::vector<std::wstring>& genres = {});

// A plug-in object of the real server code counts a whole play of each item
// through the fake player and is let go, so that it saves its counts as it
// does when the player closes; its file is then copied to `path`. False when
// it wrote no file.
bool SaveThroughThePlugin(const std::vector<CComPtr<CFakeMedia>>& plays, const std::wstring& path);

}  // namespace tallix::test
