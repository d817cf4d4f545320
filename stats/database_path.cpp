#include "stats/database_path.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

#include "text/wide_text.h"

namespace tallix {

CSharedString GetDatabasePath() {
  wchar_t szFolder[MAX_PATH] = {};
  const HRESULT hr = ::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, szFolder);
  // A success without a path would put the folder at the root of the drive.
  const size_t length = wcsnlen(szFolder, MAX_PATH);
  if (FAILED(hr) || length == 0 || length == MAX_PATH) return CSharedString();
  const CSharedString folder = FromWide(szFolder, length).Concat(u"\\Tallix");
  ::CreateDirectoryW(AsWide(folder), nullptr);  // usually there already
  return folder.Concat(u"\\TallixDB.dat");
}

}  // namespace tallix
