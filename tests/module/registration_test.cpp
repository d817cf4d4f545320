// Registration of the built DLL with the prefix's own 32-bit regsvr32, read
// back from the prefix's registry, and the notice every registration and
// removal broadcasts to running players.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/module/registration_keys.h"
#include "tests/module/registry_dump.h"
#include "tests/module/server_module.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using test::DeleteRegistration;
using test::DumpKey;
using test::kClassKey;
using test::KeyExists;
using test::kPluginKey;

const wchar_t kPluginEntry[] =
    L"[]\n"
    L"Capabilities = d 3758096385\n"
    L"Description = s 'res://TallixServer.dll/RT_STRING/#103'\n"
    L"FriendlyName = s 'res://TallixServer.dll/RT_STRING/#102'\n";

std::wstring ClassEntry(const std::wstring& modulePath) {
  return L"[]\n"
         L"@ = s 'TallixServer Class'\n"
         L"[InprocServer32]\n"
         L"@ = s '" + modulePath + L"'\n"
         L"ThreadingModel = s 'Apartment'\n";
}

// Runs the prefix's regsvr32 silently and gives its exit code.
DWORD RunRegsvr32(const std::wstring& options, const std::wstring& dllPath) {
  wchar_t szSystem[MAX_PATH];
  UINT cchSystem = ::GetSystemDirectoryW(szSystem, MAX_PATH);
  if (cchSystem == 0 || cchSystem >= MAX_PATH) return ~0u;
  std::wstring commandLine = L"\"" + std::wstring(szSystem) + L"\\regsvr32.exe\" /s " + options + L" \"" + dllPath + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return ~0u;
  }
  UniqueHandle hProcess(process.hProcess);
  UniqueHandle hThread(process.hThread);
  DWORD dwExitCode = ~0u;
  if (::WaitForSingleObject(hProcess.get(), 60000) == WAIT_OBJECT_0) ::GetExitCodeProcess(hProcess.get(), &dwExitCode);
  return dwExitCode;
}

void SetString(HKEY hRoot, const std::wstring& path, const wchar_t* pszName, const std::wstring& text) {
  ASSERT_EQ(::RegSetKeyValueW(hRoot, path.c_str(), pszName, REG_SZ, text.c_str(),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

// A folder of its own under the temporary folder, removed with its files.
class ScopedFolder {
 public:
  explicit ScopedFolder(const std::wstring& name) {
    wchar_t szTemp[MAX_PATH];
    DWORD cchTemp = ::GetTempPathW(MAX_PATH, szTemp);
    m_path = std::wstring(szTemp, cchTemp) + name;
    ::CreateDirectoryW(m_path.c_str(), nullptr);
  }
  ~ScopedFolder() {
    ::DeleteFileW((m_path + L"\\TallixServer.dll").c_str());
    ::RemoveDirectoryW(m_path.c_str());
  }
  const std::wstring& Path() const { return m_path; }

  // A copy of the built DLL in this folder, under its own name.
  std::wstring CopyServer() const {
    std::wstring copy = m_path + L"\\TallixServer.dll";
    return ::CopyFileW(test::ServerDllPath().c_str(), copy.c_str(), FALSE) ? copy : std::wstring();
  }

 private:
  std::wstring m_path;
};

class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override { DeleteRegistration(); }
  void TearDown() override {
    EXPECT_EQ(RunRegsvr32(L"/u", m_dllPath), 0u);
    DeleteRegistration();
  }

  std::wstring m_dllPath = test::ServerDllPath();
};

TEST_F(RegistrationTest, RegistrationWritesTheClassAndThePlugInEntry) {
  ASSERT_EQ(RunRegsvr32(L"", m_dllPath), 0u);
  EXPECT_EQ(DumpKey(HKEY_CLASSES_ROOT, kClassKey), ClassEntry(m_dllPath));
  EXPECT_EQ(DumpKey(HKEY_LOCAL_MACHINE, kPluginKey), kPluginEntry);
}

TEST_F(RegistrationTest, RegisteringTwiceLeavesWhatRegisteringOnceLeaves) {
  ASSERT_EQ(RunRegsvr32(L"", m_dllPath), 0u);
  ASSERT_EQ(RunRegsvr32(L"", m_dllPath), 0u);
  EXPECT_EQ(DumpKey(HKEY_CLASSES_ROOT, kClassKey), ClassEntry(m_dllPath));
  EXPECT_EQ(DumpKey(HKEY_LOCAL_MACHINE, kPluginKey), kPluginEntry);
}

TEST_F(RegistrationTest, RegistrationClearsValuesAndSubkeysPlantedUnderEitherClassIdKey) {
  SetString(HKEY_CLASSES_ROOT, kClassKey, L"Planted", L"old");
  SetString(HKEY_CLASSES_ROOT, kClassKey + L"\\InprocServer32", nullptr, L"C:\\old\\TallixServer.dll");
  SetString(HKEY_CLASSES_ROOT, kClassKey + L"\\InprocServer32", L"Planted", L"old");
  SetString(HKEY_CLASSES_ROOT, kClassKey + L"\\LocalServer32\\Deeper", nullptr, L"old");
  SetString(HKEY_LOCAL_MACHINE, kPluginKey, L"Planted", L"old");
  SetString(HKEY_LOCAL_MACHINE, kPluginKey + L"\\Planted", nullptr, L"old");
  ASSERT_EQ(RunRegsvr32(L"", m_dllPath), 0u);
  EXPECT_EQ(DumpKey(HKEY_CLASSES_ROOT, kClassKey), ClassEntry(m_dllPath));
  EXPECT_EQ(DumpKey(HKEY_LOCAL_MACHINE, kPluginKey), kPluginEntry);
}

TEST_F(RegistrationTest, RemovalDeletesBothClassIdKeysAndKeepsTheKeysAbove) {
  ASSERT_EQ(RunRegsvr32(L"", m_dllPath), 0u);
  EXPECT_EQ(RunRegsvr32(L"/u", m_dllPath), 0u);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kPluginKey));
  for (const wchar_t* pszKey : {L"SOFTWARE", L"SOFTWARE\\Microsoft", L"SOFTWARE\\Microsoft\\MediaPlayer",
                                L"SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins"}) {
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, pszKey)) << std::string(pszKey, pszKey + wcslen(pszKey));
  }
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID"));
}

TEST_F(RegistrationTest, RemovalWithNothingRegisteredSucceeds) {
  EXPECT_EQ(RunRegsvr32(L"/u", m_dllPath), 0u);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kPluginKey));
}

TEST_F(RegistrationTest, AModulePathWithASingleQuoteIsStoredUnchanged) {
  ScopedFolder folder(L"Tallix's plug-in");
  const std::wstring copy = folder.CopyServer();
  ASSERT_FALSE(copy.empty());
  ASSERT_EQ(RunRegsvr32(L"", copy), 0u);
  EXPECT_EQ(DumpKey(HKEY_CLASSES_ROOT, kClassKey), ClassEntry(copy));
  EXPECT_EQ(RunRegsvr32(L"/u", copy), 0u);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
}

}  // namespace
}  // namespace tallix
