#include "tests/tools/testing/plugin_host.h"

#include "com/com_object.h"
#include "player/tallix_server.h"
#include "stats/database_path.h"

namespace tallix::test {

void DeleteDatabaseFile() {
  const CSharedString path = GetDatabasePath();
  if (!path.IsEmpty()) ::DeleteFileW(reinterpret_cast<const wchar_t*>(path.GetData()));
}

PluginHost::PluginHost() : m_hrCom(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {
  DeleteDatabaseFile();
  m_spCore = CFakeCore::Create();
  if (SUCCEEDED(
          CComObject<CTallixServer>::CreateInstance(__uuidof(IWMPPluginUI), reinterpret_cast<void**>(&m_spPlugin))))
    m_spPlugin->SetCore(m_spCore);
}

void PluginHost::Release() {
  if (m_spPlugin) m_spPlugin->SetCore(nullptr);
  m_spPlugin.Release();
}

PluginHost::~PluginHost() {
  Release();
  m_spCore.Release();
  DeleteDatabaseFile();
  if (SUCCEEDED(m_hrCom)) ::CoUninitialize();
}

}  // namespace tallix::test
