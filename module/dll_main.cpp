// The module's entry points: DllMain, the class table with its one class,
// and the four exports named by TallixServer.def.
#include <windows.h>
#include <objbase.h>

#include <iterator>

#include "com/class_factory.h"
#include "com/module_lock.h"
#include "com/registrar_resource.h"
#include "module/class_table.h"
#include "module/own_unwind_tables.h"
#include "module/resource_ids.h"
#include "player/tallix_server.h"

namespace tallix {
namespace {

HINSTANCE g_hInstance = nullptr;

HRESULT UpdateTallixServerRegistry(bool bRegister) noexcept {
  return UpdateRegistryFromResource(g_hInstance, IDR_REGISTRYSCRIPT, bRegister);
}

void NoClassStartOrStop(bool) noexcept {}

ClassTableEntry g_classTable[] = {
    {&CLSID_TallixServer, &UpdateTallixServerRegistry, &CComClassFactory::CreateCached,
     &CTallixServer::CreateInstance, {}, nullptr, nullptr, &NoClassStartOrStop},
};

// Running players rebuild their plug-in list when they see this message.
void BroadcastPluginAddRemove() noexcept {
  UINT uMessage = ::RegisterWindowMessageA("WMPlayer_PluginAddRemove");
  if (uMessage != 0) ::PostMessageW(HWND_BROADCAST, uMessage, 0, 0);
}

}  // namespace
}  // namespace tallix

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    // Before anything can throw.
    tallix::RegisterOwnUnwindTables();
    tallix::g_hInstance = hInstance;
    tallix::InitClassTable(tallix::g_classTable);
    ::DisableThreadLibraryCalls(hInstance);
  } else if (dwReason == DLL_PROCESS_DETACH) {
    tallix::TermClassTable();
    tallix::DeregisterOwnUnwindTables();
  }
  return TRUE;
}

STDAPI DllCanUnloadNow() { return tallix::ModuleLockCount() == 0 ? S_OK : S_FALSE; }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  return tallix::GetClassObject(rclsid, riid, ppv);
}

STDAPI DllRegisterServer() {
  HRESULT hr = tallix::UpdateRegistryOfClasses(true);
  tallix::BroadcastPluginAddRemove();
  return hr;
}

STDAPI DllUnregisterServer() {
  HRESULT hr = tallix::UpdateRegistryOfClasses(false);
  tallix::BroadcastPluginAddRemove();
  return hr;
}
