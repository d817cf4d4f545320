// An allocation failure inside TallixServer.dll while the compiler's runtime
// DLL, libgcc_s_dw2-1.dll, is already in the process, as a codec or another
// plug-in built with the same compiler leaves it in the player's. The DLL's
// start-up code then hands its unwind tables to that copy; the DLL must
// still contain every std::bad_alloc and report E_OUTOFMEMORY.
#include <gtest/gtest.h>
#include <windows.h>
#include <wmp.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "com/com_ptr.h"
#include "player/tallix_server_clsid.h"
#include "player/wmp_plugin_ui.h"
#include "tests/module/server_module.h"

namespace tallix {
namespace {

using test::CLoadedServer;

// How many allocations one creation makes, at most.
constexpr long kMaxAllocations = 5000;

// The allocation functions of the DLL's C runtime, with the n-th call of
// any of them failing once armed.
long g_nCallsBeforeFailure = -1;  // -1: disarmed
bool g_bFailed = false;
void* (*g_pfnMalloc)(size_t) = nullptr;
void* (*g_pfnCalloc)(size_t, size_t) = nullptr;
void* (*g_pfnRealloc)(void*, size_t) = nullptr;

bool FailThisCall() {
  if (g_nCallsBeforeFailure < 0) return false;
  if (g_nCallsBeforeFailure-- > 0) return false;
  g_bFailed = true;
  return true;
}
void* FailingMalloc(size_t size) { return FailThisCall() ? nullptr : g_pfnMalloc(size); }
void* FailingCalloc(size_t count, size_t size) { return FailThisCall() ? nullptr : g_pfnCalloc(count, size); }
void* FailingRealloc(void* p, size_t size) { return FailThisCall() ? nullptr : g_pfnRealloc(p, size); }

// Calls `visit(dll, name, slot)` for each function the module imports by
// name, with its slot of the import address table.
template <typename Visit>
void ForEachImport(HMODULE hModule, Visit&& visit) {
  auto* pBase = reinterpret_cast<unsigned char*>(hModule);
  const auto* pNtHeaders =
      reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + reinterpret_cast<IMAGE_DOS_HEADER*>(pBase)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = pNtHeaders->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!imports.VirtualAddress) return;
  for (auto* pDescriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(pBase + imports.VirtualAddress);
       pDescriptor->Name; ++pDescriptor) {
    const char* pszDll = reinterpret_cast<const char*>(pBase + pDescriptor->Name);
    auto* pNames = reinterpret_cast<IMAGE_THUNK_DATA*>(pBase + pDescriptor->OriginalFirstThunk);
    auto* pSlots = reinterpret_cast<IMAGE_THUNK_DATA*>(pBase + pDescriptor->FirstThunk);
    for (; pNames->u1.AddressOfData; ++pNames, ++pSlots) {
      if (IMAGE_SNAP_BY_ORDINAL(pNames->u1.Ordinal)) continue;
      const auto* pImport = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(pBase + pNames->u1.AddressOfData);
      visit(pszDll, reinterpret_cast<const char*>(pImport->Name), pSlots);
    }
  }
}

// Points the module's imports of msvcrt's malloc, calloc and realloc at the
// failing ones, and back when it goes.
class CAllocationFailures {
 public:
  explicit CAllocationFailures(HMODULE hModule) {
    ForEachImport(hModule, [&](const char* pszDll, const char* pszName, IMAGE_THUNK_DATA* pSlot) {
      if (::lstrcmpiA(pszDll, "msvcrt.dll") != 0) return;
      if (std::strcmp(pszName, "malloc") == 0) Patch(pSlot, &FailingMalloc, g_pfnMalloc);
      if (std::strcmp(pszName, "calloc") == 0) Patch(pSlot, &FailingCalloc, g_pfnCalloc);
      if (std::strcmp(pszName, "realloc") == 0) Patch(pSlot, &FailingRealloc, g_pfnRealloc);
    });
  }
  ~CAllocationFailures() {
    Disarm();
    for (const auto& patched : m_patched) Write(patched.pSlot, patched.original);
  }
  CAllocationFailures(const CAllocationFailures&) = delete;
  CAllocationFailures& operator=(const CAllocationFailures&) = delete;

  // malloc at least: every allocation of the C++ runtime goes through it.
  bool IsInstalled() const { return g_pfnMalloc != nullptr; }
  void FailCall(long n) {
    g_bFailed = false;
    g_nCallsBeforeFailure = n;
  }
  // Whether a call failed since FailCall.
  bool Failed() const { return g_bFailed; }
  void Disarm() { g_nCallsBeforeFailure = -1; }

 private:
  struct Patched {
    IMAGE_THUNK_DATA* pSlot;
    ULONG_PTR original;
  };

  template <typename Fn>
  void Patch(IMAGE_THUNK_DATA* pSlot, Fn pfnFailing, Fn& pfnOriginal) {
    pfnOriginal = reinterpret_cast<Fn>(pSlot->u1.Function);
    m_patched.push_back({pSlot, pSlot->u1.Function});
    Write(pSlot, reinterpret_cast<ULONG_PTR>(pfnFailing));
  }
  static void Write(IMAGE_THUNK_DATA* pSlot, ULONG_PTR value) {
    DWORD dwOld = 0;
    if (!::VirtualProtect(pSlot, sizeof *pSlot, PAGE_READWRITE, &dwOld)) return;
    pSlot->u1.Function = value;
    ::VirtualProtect(pSlot, sizeof *pSlot, dwOld, &dwOld);
  }

  std::vector<Patched> m_patched;
};

TEST(ForeignRuntimeTest, EachFailedAllocationOfACreationGivesOutOfMemoryOrIsContained) {
  // Loaded first, as the player's process may have it before the plug-in.
  UniqueLibrary runtime(::LoadLibraryW(test::WindowsPathOf(TALLIX_COMPILER_RUNTIME_DLL).c_str()));
  ASSERT_TRUE(runtime) << "libgcc_s_dw2-1.dll did not load: " << ::GetLastError();
  ASSERT_TRUE(::GetModuleHandleW(L"libgcc_s_dw2-1.dll"));
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    CLoadedServer server(test::ServerDllPath());
    ASSERT_TRUE(server.IsLoaded());
    CComPtr<IClassFactory> spFactory;
    ASSERT_EQ(server.pfnGetClassObject(CLSID_TallixServer, IID_IClassFactory, reinterpret_cast<void**>(&spFactory)),
              S_OK);
    CAllocationFailures failures(server.Handle());
    ASSERT_TRUE(failures.IsInstalled()) << "the DLL imports no malloc from msvcrt.dll";

    long n = 0;
    long nOutOfMemory = 0;
    for (; n < kMaxAllocations; ++n) {
      CComPtr<IWMPPluginUI> spPlugin;
      failures.FailCall(n);
      const HRESULT hr =
          spFactory->CreateInstance(nullptr, __uuidof(IWMPPluginUI), reinterpret_cast<void**>(&spPlugin));
      failures.Disarm();
      SCOPED_TRACE("allocation " + std::to_string(n));
      if (!failures.Failed()) {
        // Past the creation's last allocation.
        EXPECT_EQ(hr, S_OK);
        break;
      }
      if (hr == E_OUTOFMEMORY) {
        ++nOutOfMemory;
        EXPECT_FALSE(spPlugin);
      } else {
        // A piece that could not be set up is left empty; the object runs on.
        EXPECT_EQ(hr, S_OK);
        EXPECT_TRUE(spPlugin);
      }
    }
    EXPECT_LT(n, kMaxAllocations);
    EXPECT_GT(nOutOfMemory, 0) << "no failure reached the caller";
    spFactory = nullptr;
    EXPECT_EQ(server.pfnCanUnloadNow(), S_OK) << "an object outlived its release";
  }
  ::CoUninitialize();
}

}  // namespace
}  // namespace tallix
