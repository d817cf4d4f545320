// DllRegisterServer and DllUnregisterServer called in this process: the
// notice "WMPlayer_PluginAddRemove" reaches a top-level window of the test
// after every call, whatever its result; a refused write is returned; a
// module path that does not fit in MAX_PATH characters writes nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "tests/module/registration_keys.h"
#include "tests/module/registry_dump.h"
#include "tests/module/server_module.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using test::CLoadedServer;
using test::DeleteRegistration;
using test::DumpKey;
using test::kClassKey;
using test::KeyExists;
using test::kPluginKey;
constexpr HRESULT kInsufficientBuffer = HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);

// A hidden top-level window, as a running player has one, that counts the
// notices it receives.
class NoticeWindow {
 public:
  NoticeWindow() : m_uNotice(::RegisterWindowMessageW(L"WMPlayer_PluginAddRemove")) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &NoticeWindow::WindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TallixNoticeTestWindow";
    ::RegisterClassW(&windowClass);
    m_hWindow.reset(::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                      nullptr, windowClass.hInstance, this));
  }

  bool IsValid() const { return m_uNotice != 0 && m_hWindow; }

  // Pumps this thread's messages until `nExpected` notices have come, then a
  // little longer so that a second notice would be seen too.
  int WaitForNotices(int nExpected) {
    for (DWORD dwStart = ::GetTickCount(); m_nNotices < nExpected && ::GetTickCount() - dwStart < 5000;) Pump();
    for (DWORD dwStart = ::GetTickCount(); ::GetTickCount() - dwStart < 200;) Pump();
    return m_nNotices;
  }

 private:
  static void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::Sleep(10);
  }

  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_NCCREATE) {
      auto* pCreate = reinterpret_cast<CREATESTRUCTW*>(lParam);
      ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
    }
    auto* pThis = reinterpret_cast<NoticeWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (pThis && uMsg == pThis->m_uNotice && wParam == 0 && lParam == 0) ++pThis->m_nNotices;
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
  }

  UINT m_uNotice;
  int m_nNotices = 0;
  UniqueWindow m_hWindow;
};

// A copy of the built DLL whose full path is exactly `cchPath` characters
// long, in folders of its own under the temporary folder.
class LongPathCopy {
 public:
  explicit LongPathCopy(size_t cchPath) {
    wchar_t szTemp[MAX_PATH];
    DWORD cchTemp = ::GetTempPathW(MAX_PATH, szTemp);
    std::wstring folder = std::wstring(szTemp, cchTemp) + L"TallixLongPath";
    const std::wstring fileName = L"\\TallixServer.dll";
    if (folder.size() + fileName.size() + 2 > cchPath) return;
    CreateFolder(folder);
    // Folder names stay well below the 255 characters a name may have.
    while (folder.size() + fileName.size() < cchPath) {
      size_t cchName = std::min<size_t>(cchPath - folder.size() - fileName.size() - 1, 200);
      if (cchName == 0) return;
      CreateFolder(folder += L"\\" + std::wstring(cchName, L'x'));
    }
    m_path = folder + fileName;
    if (!::CopyFileW(test::ServerDllPath().c_str(), m_path.c_str(), FALSE)) m_path.clear();
  }
  ~LongPathCopy() {
    if (!m_path.empty()) ::DeleteFileW(m_path.c_str());
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) ::RemoveDirectoryW(it->c_str());
  }
  const std::wstring& Path() const { return m_path; }

 private:
  void CreateFolder(const std::wstring& folder) {
    if (::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) {
      m_folders.push_back(folder);
    }
  }

  std::wstring m_path;
  std::vector<std::wstring> m_folders;
};

// Refuses everyone the right to create subkeys and set values on an HKLM key
// until the test ends, then gives the key its own security back.
class ScopedLockedMachineKey {
 public:
  explicit ScopedLockedMachineKey(const std::wstring& path) {
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, READ_CONTROL | WRITE_DAC, nullptr,
                          m_hKey.put(), nullptr) != ERROR_SUCCESS) {
      return;
    }
    DWORD cbOriginal = 0;
    ::RegGetKeySecurity(m_hKey.get(), DACL_SECURITY_INFORMATION, nullptr, &cbOriginal);
    m_original.resize(cbOriginal);
    if (cbOriginal == 0 || ::RegGetKeySecurity(m_hKey.get(), DACL_SECURITY_INFORMATION, m_original.data(),
                                               &cbOriginal) != ERROR_SUCCESS) {
      return;
    }
    PSECURITY_DESCRIPTOR pLocked = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(D;;DCLC;;;WD)(A;;KA;;;WD)", SDDL_REVISION_1,
                                                                &pLocked, nullptr)) {
      return;
    }
    m_bLocked = ::RegSetKeySecurity(m_hKey.get(), DACL_SECURITY_INFORMATION, pLocked) == ERROR_SUCCESS;
    ::LocalFree(pLocked);
  }
  ~ScopedLockedMachineKey() {
    if (m_bLocked) ::RegSetKeySecurity(m_hKey.get(), DACL_SECURITY_INFORMATION, m_original.data());
  }
  bool IsLocked() const { return m_bLocked; }

 private:
  UniqueRegistryKey m_hKey;
  std::vector<BYTE> m_original;
  bool m_bLocked = false;
};

class NoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteRegistration();
    ASSERT_TRUE(m_window.IsValid());
  }
  void TearDown() override { DeleteRegistration(); }

  NoticeWindow m_window;
};

TEST_F(NoticeTest, RegistrationAndRemovalEachBroadcastOneNotice) {
  CLoadedServer server(test::ServerDllPath());
  ASSERT_TRUE(server.IsLoaded());
  EXPECT_EQ(server.pfnRegisterServer(), S_OK);
  EXPECT_EQ(m_window.WaitForNotices(1), 1);
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
  EXPECT_EQ(server.pfnUnregisterServer(), S_OK);
  EXPECT_EQ(m_window.WaitForNotices(2), 2);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
  // Nothing left to remove: still a success, still a notice.
  EXPECT_EQ(server.pfnUnregisterServer(), S_OK);
  EXPECT_EQ(m_window.WaitForNotices(3), 3);
}

TEST_F(NoticeTest, AModulePathOfMaxPathLessOneCharacterRegisters) {
  LongPathCopy copy(MAX_PATH - 1);
  ASSERT_EQ(copy.Path().size(), size_t{MAX_PATH - 1});
  CLoadedServer server(copy.Path());
  ASSERT_TRUE(server.IsLoaded());
  EXPECT_EQ(server.pfnRegisterServer(), S_OK);
  EXPECT_EQ(DumpKey(HKEY_CLASSES_ROOT, kClassKey + L"\\InprocServer32"),
            L"[]\n@ = s '" + copy.Path() + L"'\nThreadingModel = s 'Apartment'\n");
  EXPECT_EQ(server.pfnUnregisterServer(), S_OK);
  EXPECT_EQ(m_window.WaitForNotices(2), 2);
}

TEST_F(NoticeTest, ARefusedWriteIsReturnedKeepsTheFinishedBlockAndStillBroadcasts) {
  CLoadedServer server(test::ServerDllPath());
  ASSERT_TRUE(server.IsLoaded());
  {
    ScopedLockedMachineKey locked(L"SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins");
    ASSERT_TRUE(locked.IsLocked());
    EXPECT_EQ(server.pfnRegisterServer(), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    EXPECT_EQ(m_window.WaitForNotices(1), 1);
  }
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kPluginKey));
  EXPECT_EQ(server.pfnUnregisterServer(), S_OK);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
}

class LongModulePathTest : public NoticeTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(LongModulePathTest, FailsWithInsufficientBufferWritesNothingAndStillBroadcasts) {
  LongPathCopy copy(GetParam());
  ASSERT_EQ(copy.Path().size(), GetParam());
  CLoadedServer server(copy.Path());
  ASSERT_TRUE(server.IsLoaded());
  EXPECT_EQ(server.pfnRegisterServer(), kInsufficientBuffer);
  EXPECT_EQ(m_window.WaitForNotices(1), 1);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kPluginKey));
  EXPECT_EQ(server.pfnUnregisterServer(), kInsufficientBuffer);
  EXPECT_EQ(m_window.WaitForNotices(2), 2);
}

TEST_P(LongModulePathTest, RemovesNothingEither) {
  CLoadedServer registered(test::ServerDllPath());
  ASSERT_EQ(registered.pfnRegisterServer(), S_OK);
  const std::optional<std::wstring> before = DumpKey(HKEY_CLASSES_ROOT, kClassKey);
  LongPathCopy copy(GetParam());
  CLoadedServer server(copy.Path());
  ASSERT_TRUE(server.IsLoaded());
  EXPECT_EQ(server.pfnUnregisterServer(), kInsufficientBuffer);
  EXPECT_EQ(DumpKey(HKEY_CLASSES_ROOT, kClassKey), before);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kPluginKey));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongModulePathTest, ::testing::Values(size_t{MAX_PATH}, size_t{300}));

}  // namespace
}  // namespace tallix
