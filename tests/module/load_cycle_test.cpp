// COM unloads an idle in-process server and loads it again for as long as the
// player runs. Every load must give back at unload what it took, or the
// player's process runs out of it after enough cycles.
#include <gtest/gtest.h>
#include <windows.h>

#include "com/com_ptr.h"
#include "player/tallix_server_clsid.h"
#include "tests/module/server_module.h"

namespace tallix {
namespace {

// The lowest TLS index free in this process: it moves up when a load keeps one.
DWORD LowestFreeTlsIndex() {
  const DWORD dwIndex = ::TlsAlloc();
  if (dwIndex != TLS_OUT_OF_INDEXES) ::TlsFree(dwIndex);
  return dwIndex;
}

// One cycle: load, ask for the class factory, let it go, unload.
void LoadAndUnload(int cycle) {
  test::CLoadedServer server(test::ServerDllPath());
  ASSERT_TRUE(server.IsLoaded()) << "cycle " << cycle;
  {
    CComPtr<IClassFactory> spFactory;
    ASSERT_EQ(server.pfnGetClassObject(CLSID_TallixServer, IID_IClassFactory,
                                       reinterpret_cast<void**>(&spFactory)),
              S_OK)
        << "cycle " << cycle;
  }
  ASSERT_EQ(server.pfnCanUnloadNow(), S_OK) << "cycle " << cycle;
  server.Unload();
  ASSERT_EQ(::GetModuleHandleW(L"TallixServer.dll"), nullptr) << "cycle " << cycle;
}

TEST(ModuleLoadCycle, TwoThousandLoadsAndUnloadsGiveBackEveryTlsIndex) {
  // The first load brings in system DLLs that stay loaded with their own
  // per-thread slots; the count starts after it.
  LoadAndUnload(0);
  const DWORD dwFreeBefore = LowestFreeTlsIndex();
  ASSERT_NE(dwFreeBefore, TLS_OUT_OF_INDEXES);
  for (int cycle = 1; cycle <= 2000 && !HasFatalFailure(); ++cycle) LoadAndUnload(cycle);
  EXPECT_EQ(LowestFreeTlsIndex(), dwFreeBefore);
}

}  // namespace
}  // namespace tallix
