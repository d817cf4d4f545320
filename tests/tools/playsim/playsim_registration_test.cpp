// The simulator finds plug-ins the way the player does, through their
// registration, and plays to the real module loaded by class id.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/json_value.h"
#include "tests/tools/testing/plugin_host.h"
#include "tools/playsim/ui_plugin_registry.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using test::BuildPath;

// A class id of this test's own, so that the module's registration is not touched.
constexpr wchar_t kTestClsid[] = L"{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}";

void SetString(HKEY hRoot, const std::wstring& key, const wchar_t* pszValue, const std::wstring& text) {
  ASSERT_EQ(
      ::RegSetKeyValueW(hRoot, key.c_str(), pszValue, REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t))),
      ERROR_SUCCESS);
}

class UiPluginRegistry : public testing::Test {
 protected:
  void TearDown() override {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(kUiPluginsKey) + L"\\" + kTestClsid).c_str());
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kTestClsid).c_str());
  }
};

TEST_F(UiPluginRegistry, ReadsAnEntryAndResolvesItsNameFromTheModulesStrings) {
  const std::wstring key = std::wstring(kUiPluginsKey) + L"\\" + kTestClsid;
  SetString(HKEY_LOCAL_MACHINE, key, L"FriendlyName", L"res://TallixServer.dll/RT_STRING/#102");
  SetString(HKEY_LOCAL_MACHINE, key, L"Description", L"plain text");
  const DWORD dwCapabilities = 0xE0000001;
  ASSERT_EQ(::RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"Capabilities", REG_DWORD, &dwCapabilities,
                              sizeof dwCapabilities),
            ERROR_SUCCESS);
  SetString(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kTestClsid + L"\\InprocServer32", nullptr,
            BuildPath(TALLIX_SERVER_DLL));

  const std::vector<UiPluginEntry> entries = ReadUiPlugins();

  const UiPluginEntry* pEntry = nullptr;
  for (const UiPluginEntry& entry : entries)
    if (entry.strKeyName == kTestClsid) pEntry = &entry;
  ASSERT_NE(pEntry, nullptr);
  EXPECT_TRUE(pEntry->bValidClsid);
  EXPECT_EQ(pEntry->clsid.Data1, 0x0F1E2D3Cu);
  EXPECT_EQ(pEntry->strFriendlyName, L"Tallix (Monitor)");
  EXPECT_EQ(pEntry->strDescription, L"plain text");
  EXPECT_EQ(pEntry->dwCapabilities, dwCapabilities);
}

TEST_F(UiPluginRegistry, LeavesAResourceTextItCannotResolveAsItIs) {
  CLSID clsid{};
  ASSERT_EQ(::CLSIDFromString(kTestClsid, &clsid), S_OK);
  for (const wchar_t* pszText : {L"res://NoSuchModule.dll/RT_STRING/#102", L"res://TallixServer.dll/RT_STRING/#",
                                 L"res://TallixServer.dll/RT_STRING/#99999999", L"Tallix", L""})
    EXPECT_EQ(ResolveResourceText(pszText, clsid), pszText);
}

using ModuleEntry = HRESULT(STDAPICALLTYPE*)();

// The module, registered or removed as regsvr32 does it.
class Module {
 public:
  Module() : m_module(::LoadLibraryW(BuildPath(TALLIX_SERVER_DLL).c_str())) {}
  HRESULT Call(const char* pszEntry) {
    const auto pEntry =
        reinterpret_cast<ModuleEntry>(reinterpret_cast<void*>(::GetProcAddress(m_module.get(), pszEntry)));
    return pEntry ? pEntry() : E_FAIL;
  }

 private:
  UniqueLibrary m_module;
};

class RegisteredModule : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_module.Call("DllRegisterServer"), S_OK);
    test::DeleteDatabaseFile();
  }
  void TearDown() override {
    test::DeleteDatabaseFile();
    m_module.Call("DllUnregisterServer");
  }
  Module m_module;
};

TEST_F(RegisteredModule, SimulatorPlaysToThePluginAndRunsTheClientWhileItLives) {
  const std::wstring client = L"\"" + BuildPath(TALLIX_TOP_EXE) + L"\" --json";
  const test::ProcessResult run = test::RunProcess(BuildPath(TALLIX_PLAYSIM_EXE), L"--client \"" + client + L"\"");
  ASSERT_EQ(run.dwExitCode, 0u) << run.strOut << run.strErr;
  EXPECT_NE(run.strOut.find("Tallix (Monitor)"), std::string::npos);
  EXPECT_NE(run.strOut.find("SetCore gave 0x00000000"), std::string::npos);
  EXPECT_EQ(run.strOut.find("FAILED"), std::string::npos) << run.strOut;

  // The client's one line of JSON, printed while the plug-in lived.
  const size_t start = run.strOut.find("{\"header\"");
  ASSERT_NE(start, std::string::npos) << run.strOut;
  const std::optional<test::JsonValue> json =
      test::ParseJson(run.strOut.substr(start, run.strOut.find('\n', start) - start));
  ASSERT_TRUE(json);
  const test::JsonValue& top = (*json)["lists"].items.at(0)["items"].items.at(0);
  EXPECT_EQ(top["text"].strValue, u"Paper Lanterns (The Glass Orchard)");
  EXPECT_EQ(top["count"].dValue, 4);
}

TEST_F(RegisteredModule, SecondRunStartsFromTheCountsTheFirstSaved) {
  ASSERT_EQ(test::RunProcess(BuildPath(TALLIX_PLAYSIM_EXE), L"").dwExitCode, 0u);
  const test::ProcessResult second = test::RunProcess(BuildPath(TALLIX_PLAYSIM_EXE), L"");
  ASSERT_EQ(second.dwExitCode, 0u) << second.strOut << second.strErr;
  EXPECT_NE(second.strOut.find("the most-played title is \"Paper Lanterns (The Glass Orchard)\" with 4 plays"),
            std::string::npos)
      << second.strOut;
  EXPECT_NE(second.strOut.find("from 4 to 8 plays"), std::string::npos);
}

TEST(UnregisteredModule, SimulatorSaysNoPluginIsRegistered) {
  ASSERT_EQ(Module().Call("DllUnregisterServer"), S_OK);
  const test::ProcessResult run = test::RunProcess(BuildPath(TALLIX_PLAYSIM_EXE), L"");
  EXPECT_EQ(run.dwExitCode, 1u);
  EXPECT_NE(run.strErr.find("no background plug-in is registered"), std::string::npos) << run.strErr;
}

}  // namespace
}  // namespace tallix
