#include "tests/ui/property_dialog_fixture.h"

#include <thread>
#include <vector>

#include "ui/property_dialog_ids.h"

namespace tallix::test {

namespace {

constexpr wchar_t kPlayerWindowClass[] = L"TallixTestPlayerWindow";
constexpr RECT kPlayerWindowRect = {200, 150, 840, 630};
constexpr size_t kTitleList = 0;

}  // namespace

UniqueWindow CreatePlayerWindow(const RECT& rcWindow, bool bVisible) {
  static const ATOM atomClass = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = kPlayerWindowClass;
    return ::RegisterClassW(&windowClass);
  }();
  if (!atomClass) return UniqueWindow();
  const DWORD dwStyle = WS_OVERLAPPEDWINDOW | (bVisible ? WS_VISIBLE : 0);
  return UniqueWindow(::CreateWindowExW(0, kPlayerWindowClass, L"Player", dwStyle, rcWindow.left, rcWindow.top,
                                        rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top, nullptr,
                                        nullptr, ::GetModuleHandleW(nullptr), nullptr));
}

CMessageLoopCall::CMessageLoopCall(std::function<void()> call)
    : m_call(std::move(call)), m_done(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  static const ATOM atomClass = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &CMessageLoopCall::WindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TallixTestMessageLoopCall";
    return ::RegisterClassW(&windowClass);
  }();
  if (!atomClass) return;
  m_window.reset(::CreateWindowExW(0, L"TallixTestMessageLoopCall", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr));
  if (m_window) ::SetWindowLongPtrW(m_window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

bool CMessageLoopCall::Run() {
  if (!m_window || !m_done) return false;
  ::ResetEvent(m_done.get());
  if (!::PostMessageW(m_window.get(), WM_APP, 0, 0)) return false;
  return ::WaitForSingleObject(m_done.get(), kWindowWaitMs) == WAIT_OBJECT_0;
}

LRESULT CALLBACK CMessageLoopCall::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_APP) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
  auto* pThis = reinterpret_cast<CMessageLoopCall*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (pThis) {
    pThis->m_call();
    ::SetEvent(pThis->m_done.get());
  }
  return 0;
}

CComPtr<CFakeMedia> MusicItem(std::wstring_view title) {
  CComPtr<CFakeMedia> spMedia = CFakeMedia::CreateMusic();
  spMedia->Set(L"Title", title);
  return spMedia;
}

void PropertyDialogTest::SetUpTestSuite() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void PropertyDialogTest::TearDownTestSuite() { ::CoUninitialize(); }

void PropertyDialogTest::SetUp() {
  ASSERT_TRUE(CServerModule::Get().Handle()) << "TallixServer.dll did not load";
  DeleteDatabaseFile();
  RestartPlugin();
  m_playerWindow = CreatePlayerWindow(kPlayerWindowRect, true);
  ASSERT_TRUE(m_playerWindow);
}

void PropertyDialogTest::TearDown() {
  if (m_spPlugin) m_spPlugin->SetCore(nullptr);
  m_spPlugin = nullptr;
  m_spCore = nullptr;
  m_playerWindow.reset();
}

void PropertyDialogTest::RestartPlugin() {
  if (m_spPlugin) m_spPlugin->SetCore(nullptr);
  m_spPlugin = nullptr;
  m_spPlugin = CServerModule::Get().CreatePlugin();
  ASSERT_TRUE(m_spPlugin) << "no plug-in object";
  m_spCore = CFakeCore::Create();
  ASSERT_EQ(S_OK, m_spPlugin->SetCore(m_spCore));
}

void ExpectChoiceError(CDialogDriver& driver, HWND hDlg) {
  driver.PostClick(hDlg, IDOK);
  HWND hBox = driver.WaitForDialog(L"Error");
  ASSERT_TRUE(hBox) << "no error box";
  EXPECT_EQ(kErrorText, driver.MessageBoxText(hBox));
  EXPECT_EQ(std::vector<int>{IDOK}, driver.MessageBoxButtons(hBox));
  EXPECT_EQ(::LoadIconW(nullptr, IDI_ERROR), driver.MessageBoxIcon(hBox));
  driver.Answer(hBox, IDOK);
  EXPECT_TRUE(driver.WaitUntilGone(hBox));
  EXPECT_TRUE(driver.IsResponsive(hDlg)) << "the dialog closed";
}

void AnswerClear(CDialogDriver& driver, HWND hDlg, int nAnswer) {
  driver.PostClick(hDlg, IDC_CLEARALL);
  HWND hBox = driver.WaitForDialog(L"Please Confirm");
  ASSERT_TRUE(hBox) << "no confirmation";
  EXPECT_EQ(kConfirmText, driver.MessageBoxText(hBox));
  EXPECT_EQ((std::vector<int>{IDYES, IDNO}), driver.MessageBoxButtons(hBox));
  EXPECT_EQ(::LoadIconW(nullptr, IDI_QUESTION), driver.MessageBoxIcon(hBox));
  EXPECT_EQ(IDYES, driver.DefaultButton(hBox));
  driver.Answer(hBox, nAnswer);
  EXPECT_TRUE(driver.WaitUntilGone(hBox));
  EXPECT_TRUE(driver.IsResponsive(hDlg)) << "the dialog closed";
}

void PressAndWaitUntilClosed(CDialogDriver& driver, HWND hDlg, int nButtonId) {
  driver.PostClick(hDlg, nButtonId);
  EXPECT_TRUE(driver.WaitUntilGone(hDlg)) << "the dialog stayed open";
}

namespace {

// Set by a driver that could not close the UI thread's dialogs.
volatile LONG g_bDriverGaveUp = FALSE;

// Runs on the UI thread, inside whatever modal loop it is in: once the driver
// has given up, it ends every dialog and message box of the thread itself,
// which no dialog procedure can refuse, so that the test fails instead of
// waiting for ever.
void CALLBACK EndDialogsOnceTheDriverGaveUp(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_bDriverGaveUp) return;
  for (HWND hWnd : CDialogDriver(::GetCurrentThreadId()).Dialogs()) ::EndDialog(hWnd, IDCANCEL);
}

}  // namespace

void ShowWhileDriving(const std::function<void()>& show, const DriveFunction& drive) {
  volatile LONG bReturned = FALSE;
  ::InterlockedExchange(&g_bDriverGaveUp, FALSE);
  CDialogDriver driver(::GetCurrentThreadId());
  std::thread driverThread([&] {
    HWND hDlg = driver.WaitForDialog(kDialogCaption);
    EXPECT_TRUE(hDlg) << "the dialog did not open";
    if (hDlg) drive(driver, hDlg);
    driver.CloseEverything(bReturned);
    if (!bReturned) {
      ADD_FAILURE() << "the dialog did not close; the test ends it";
      ::InterlockedExchange(&g_bDriverGaveUp, TRUE);
    }
  });
  const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 100, &EndDialogsOnceTheDriverGaveUp);
  EXPECT_NE(0u, nTimer);
  show();
  ::InterlockedExchange(&bReturned, TRUE);
  if (nTimer) ::KillTimer(nullptr, nTimer);
  driverThread.join();
}

HRESULT PropertyDialogTest::ShowDialog(const DriveFunction& drive) {
  HRESULT hr = E_FAIL;
  ShowWhileDriving([&] { hr = m_spPlugin->DisplayPropertyPage(m_playerWindow.get()); }, drive);
  return hr;
}

void PropertyDialogTest::ExpectShownSettings(LRESULT nMarkBlank, LRESULT nSongStarts, LRESULT nSongEnds) {
  EXPECT_EQ(S_OK, ShowDialog([&](CDialogDriver& driver, HWND hDlg) {
    EXPECT_EQ(nMarkBlank, driver.CheckState(hDlg, IDC_MARKBLANK));
    EXPECT_EQ(nSongStarts, driver.CheckState(hDlg, IDC_SONGSTARTS));
    EXPECT_EQ(nSongEnds, driver.CheckState(hDlg, IDC_SONGENDS));
    driver.PostClick(hDlg, IDCANCEL);
    EXPECT_TRUE(driver.WaitUntilGone(hDlg));
  }));
}

void PropertyDialogTest::ItemOpened(IWMPMedia* pMedia) {
  m_spCore->SetCurrentMedia(pMedia);
  m_spCore->FireOpenStateChange(13);
}

void PropertyDialogTest::ItemEnded(IWMPMedia* pMedia) {
  m_spCore->SetCurrentMedia(pMedia);
  m_spCore->FirePlayStateChange(8);
}

int32_t PropertyDialogTest::TitleCount(std::wstring_view title) {
  SharedListSnapshot snapshot{};
  EXPECT_TRUE(ReadSharedList(snapshot));
  return CountOf(snapshot, kTitleList, title);
}

}  // namespace tallix::test
