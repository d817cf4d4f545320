#include "tests/ui/server_module.h"

#include <cstring>

#include "player/tallix_server_clsid.h"
#include "stats/database_path.h"
#include "text/wide_text.h"

namespace tallix::test {

namespace {

using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

// The build puts the module's Unix path here; Wine shows the root as Z:.
std::wstring ModulePath() {
  const std::string_view unixPath = TALLIX_SERVER_DLL_PATH;
  return L"Z:" + std::wstring(unixPath.begin(), unixPath.end());
}

}  // namespace

const CServerModule& CServerModule::Get() {
  static const CServerModule module;
  return module;
}

CServerModule::CServerModule() : m_module(::LoadLibraryW(ModulePath().c_str())) {}

CComPtr<IWMPPluginUI> CServerModule::CreatePlugin() const {
  CComPtr<IWMPPluginUI> spPlugin;
  if (!m_module) return spPlugin;
  auto pGetClassObject = reinterpret_cast<GetClassObjectFunction>(
      reinterpret_cast<void*>(::GetProcAddress(m_module.get(), "DllGetClassObject")));
  if (!pGetClassObject) return spPlugin;
  CComPtr<IClassFactory> spFactory;
  if (FAILED(pGetClassObject(CLSID_TallixServer, IID_IClassFactory, reinterpret_cast<void**>(&spFactory)))) {
    return spPlugin;
  }
  spFactory->CreateInstance(nullptr, __uuidof(IWMPPluginUI), reinterpret_cast<void**>(&spPlugin));
  return spPlugin;
}

std::wstring CServerModule::LoadModuleString(UINT nId) const {
  const wchar_t* pText = nullptr;
  const int nLength = ::LoadStringW(m_module.get(), nId, reinterpret_cast<LPWSTR>(&pText), 0);
  if (nLength <= 0 || !pText) return {};
  return std::wstring(pText, static_cast<size_t>(nLength));
}

bool ReadSharedList(SharedListSnapshot& snapshot) {
  UniqueHandle mapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, TALLIX_SHARED_LIST_NAME));
  if (!mapping) return false;
  UniqueMappedView view(::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, TALLIX_SHARED_LIST_SIZE));
  if (!view) return false;
  std::memcpy(&snapshot, view.get(), sizeof(snapshot));
  return true;
}

std::wstring FieldText(const TallixTextUnit (&field)[TALLIX_CHARS_PER_TEXT]) {
  size_t nLength = 0;
  while (nLength < TALLIX_CHARS_PER_TEXT && field[nLength] != 0) ++nLength;
  return std::wstring(field, nLength);
}

int32_t CountOf(const SharedListSnapshot& snapshot, size_t nList, std::wstring_view text) {
  for (const SharedListItem& item : snapshot.lists[nList].items) {
    if (FieldText(item.szText) == text) return item.nCount;
  }
  return 0;
}

CRefreshEvent::CRefreshEvent()
    : m_event(::OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, TALLIX_REFRESH_EVENT_NAME)) {}

bool CRefreshEvent::WasSet() const { return m_event && ::WaitForSingleObject(m_event.get(), 0) == WAIT_OBJECT_0; }

void DeleteDatabaseFile() {
  const CSharedString path = GetDatabasePath();
  if (!path.IsEmpty()) ::DeleteFileW(AsWide(path));
}

}  // namespace tallix::test
