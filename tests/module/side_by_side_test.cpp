// Both builds on one 64-bit Windows, as users have them: each registered by
// its own regsvr32 into its own registry view, each player loading its own,
// and one database file, one shared block and one set of named objects for
// both.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "stats/database_path.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/json_value.h"
#include "text/wide_text.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using test::BuildPath;

constexpr wchar_t kClsid[] = L"{56D702B4-8EFD-4FA1-BFDB-22AE2C283AF3}";
constexpr wchar_t kUiPluginKey[] = L"SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins\\{56D702B4-8EFD-4FA1-BFDB-22AE2C283AF3}";

// One build's shipped files and the Windows parts it goes with.
struct Build {
  const char* pszName;
  std::wstring dll, playsim, top;
  const wchar_t* pszRegsvr32;
  REGSAM view;  // how the test (never the DLL) reads that build's registry view
};

Build Win32Build() {
  return {"32-bit", BuildPath(TALLIX_SHIPPED32_DIR "/TallixServer.dll"),
          BuildPath(TALLIX_SHIPPED32_DIR "/tallix-playsim.exe"), BuildPath(TALLIX_SHIPPED32_DIR "/tallix-top.exe"),
          L"C:\\windows\\syswow64\\regsvr32.exe", KEY_WOW64_32KEY};
}
Build Win64Build() {
  return {"64-bit", BuildPath(TALLIX_SERVER_DLL), BuildPath(TALLIX_PLAYSIM_EXE), BuildPath(TALLIX_TOP_EXE),
          L"C:\\windows\\system32\\regsvr32.exe", KEY_WOW64_64KEY};
}

std::optional<std::wstring> ReadString(HKEY hRoot, const std::wstring& key, const wchar_t* pszValue, REGSAM view) {
  UniqueRegistryKey hKey;
  if (::RegOpenKeyExW(hRoot, key.c_str(), 0, KEY_READ | view, hKey.put()) != ERROR_SUCCESS) return std::nullopt;
  DWORD cb = 0;
  if (::RegQueryValueExW(hKey.get(), pszValue, nullptr, nullptr, nullptr, &cb) != ERROR_SUCCESS) return std::nullopt;
  std::wstring text(cb / sizeof(wchar_t) + 1, L'\0');
  cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (::RegQueryValueExW(hKey.get(), pszValue, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &cb) !=
      ERROR_SUCCESS)
    return std::nullopt;
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

std::optional<std::wstring> InprocServer(const Build& build) {
  return ReadString(HKEY_LOCAL_MACHINE, std::wstring(L"SOFTWARE\\Classes\\CLSID\\") + kClsid + L"\\InprocServer32",
                    nullptr, build.view);
}
bool HasUiPluginEntry(const Build& build) {
  UniqueRegistryKey hKey;
  return ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUiPluginKey, 0, KEY_READ | build.view, hKey.put()) == ERROR_SUCCESS;
}

DWORD Regsvr32(const Build& build, const wchar_t* pszFlags) {
  return test::RunProcess(build.pszRegsvr32, std::wstring(pszFlags) + L" \"" + build.dll + L"\"").dwExitCode;
}

// The player simulator of `player` plays the demo playlist, and while its
// plug-in lives `client`'s tallix-top prints the block as JSON: every
// published value with its count, list by list.
using Rankings = std::map<std::pair<size_t, std::u16string>, double>;
std::optional<Rankings> PlayAndReadWith(const Build& player, const Build& client) {
  const std::wstring top = L"\"" + client.top + L"\" --json";
  const test::ProcessResult run = test::RunProcess(player.playsim, L"--client \"" + top + L"\"", 60000);
  EXPECT_EQ(run.dwExitCode, 0u) << player.pszName << " simulator:\n" << run.strOut << run.strErr;
  const size_t start = run.strOut.find("{\"header\"");
  if (start == std::string::npos) return std::nullopt;
  const std::optional<test::JsonValue> json =
      test::ParseJson(run.strOut.substr(start, run.strOut.find('\n', start) - start));
  if (!json) return std::nullopt;
  Rankings rankings;
  const auto& lists = (*json)["lists"].items;
  for (size_t i = 0; i < lists.size(); ++i)
    for (const test::JsonValue& item : lists[i]["items"].items) rankings[{i, item["text"].strValue}] = item["count"].dValue;
  return rankings;
}

// The one file both builds save to, found as the plug-in finds it.
void DeleteDatabaseFile() {
  const CSharedString path = GetDatabasePath();
  ASSERT_FALSE(path.IsEmpty());
  ::DeleteFileW(AsWide(path));
}

class SideBySide : public testing::Test {
 protected:
  void SetUp() override {
    DeleteDatabaseFile();
    ASSERT_EQ(Regsvr32(m_32, L"/s"), 0u);
    ASSERT_EQ(Regsvr32(m_64, L"/s"), 0u);
  }
  void TearDown() override {
    Regsvr32(m_32, L"/s /u");
    Regsvr32(m_64, L"/s /u");
    DeleteDatabaseFile();
  }
  const Build m_32 = Win32Build();
  const Build m_64 = Win64Build();
};

TEST_F(SideBySide, EachBuildRegistersOnlyItsOwnView) {
  EXPECT_EQ(InprocServer(m_32), m_32.dll);
  EXPECT_EQ(InprocServer(m_64), m_64.dll);
  EXPECT_TRUE(HasUiPluginEntry(m_32));
  EXPECT_TRUE(HasUiPluginEntry(m_64));
}

TEST_F(SideBySide, PlaysInBothPlayersAddUpAndEachBuildReadsTheOthersBlock) {
  // The 64-bit player counts first; a 32-bit client reads its block.
  const std::optional<Rankings> first = PlayAndReadWith(m_64, m_32);
  ASSERT_TRUE(first);
  ASSERT_FALSE(first->empty());
  EXPECT_EQ(first->at({0, u"Paper Lanterns (The Glass Orchard)"}), 4);

  // The 32-bit plug-in loads the file the 64-bit one saved, counts the same
  // playlist once more, and a 64-bit client reads its block: every published
  // count has doubled.
  const std::optional<Rankings> second = PlayAndReadWith(m_32, m_64);
  ASSERT_TRUE(second);
  Rankings doubled = *first;
  for (auto& entry : doubled) entry.second *= 2;
  EXPECT_EQ(*second, doubled);
}

TEST_F(SideBySide, RemovingOneBuildLeavesTheOtherRegisteredAndWorking) {
  for (const auto& [removed, kept] : {std::pair{m_32, m_64}, std::pair{m_64, m_32}}) {
    SCOPED_TRACE(std::string("removing the ") + removed.pszName + " build");
    ASSERT_EQ(Regsvr32(removed, L"/s /u"), 0u);
    EXPECT_FALSE(InprocServer(removed));
    EXPECT_FALSE(HasUiPluginEntry(removed));
    EXPECT_EQ(InprocServer(kept), kept.dll);
    EXPECT_TRUE(HasUiPluginEntry(kept));

    EXPECT_EQ(test::RunProcess(removed.playsim, L"").dwExitCode, 1u) << "its player finds no plug-in";
    EXPECT_TRUE(PlayAndReadWith(kept, kept)) << "the other player still counts";
    ASSERT_EQ(Regsvr32(removed, L"/s"), 0u);
  }
}

}  // namespace
}  // namespace tallix
