// The Tallix window's paint: what is on the screen after a change of the
// layout is what the window paints afresh. The player's start puts a notice
// above the filter and pushes everything below it down; its end takes the
// notice away again; a new size moves every control. After the player's
// start the X server's own pixels are compared too. Also: a selected row's
// bar in an inactive list, and a change of DPI.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/plugin_host.h"
#include "tests/tools/window/window_driver.h"
#include "text/wide_text.h"
#include "tools/window/dpi_support.h"
#include "tools/window/window_ids.h"
#include "tools/window/window_layout.h"
#include "win32/gdi_owners.h"
#include "win32/unique_handle.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace tallix::test {
namespace {

// The window's pixels as they are on its surface: what the screen shows of
// it, whatever other test's window may lie over it on the shared X server.
struct Capture {
  int cx = 0, cy = 0;
  std::vector<uint32_t> pixels;  // top-down rows, 0x00RRGGBB
};

Capture CaptureFromScreen(HWND hWnd) {
  RECT window{};
  ::GetWindowRect(hWnd, &window);
  Capture capture;
  capture.cx = window.right - window.left;
  capture.cy = window.bottom - window.top;
  // The whole window, children included, however its style clips its own paint.
  const WindowDc screen(hWnd, DCX_WINDOW | DCX_CACHE);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = capture.cx;
  info.bmiHeader.biHeight = -capture.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  UniqueGdiObject bitmap(::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &pBits, nullptr, 0));
  UniqueMemoryDc memory(::CreateCompatibleDC(screen.get()));
  if (!bitmap || !memory || !pBits) return capture;
  {
    const SelectedObject selected(memory.get(), bitmap.get());
    ::BitBlt(memory.get(), 0, 0, capture.cx, capture.cy, screen.get(), 0, 0, SRCCOPY);
    ::GdiFlush();
  }
  const auto* pPixels = static_cast<const uint32_t*>(pBits);
  capture.pixels.assign(pPixels, pPixels + static_cast<size_t>(capture.cx) * capture.cy);
  for (uint32_t& pixel : capture.pixels) pixel &= 0x00FFFFFF;
  return capture;
}

// The X server's own pixels of the window, as a person sees them: the
// window's surface reaches the screen only when Wine copies it there, so a
// part of a paint that is never copied shows here and not in the window's
// DC. ImageMagick's import writes the root window's bytes (RGB), through
// start.exe as the screenshots are taken (screenshot.cpp says why); the file
// is renamed once complete.
Capture CaptureFromXServer(HWND hWnd, const std::wstring& name) {
  Capture capture;
  const std::wstring dir = BuildPath(TALLIX_SCREENSHOT_DIR);  // a Windows path of the Unix folder
  const std::string unixDir = TALLIX_SCREENSHOT_DIR;
  const std::wstring unixFolder(unixDir.begin(), unixDir.end());
  const std::wstring final = unixFolder + L"/" + name + L".rgb";
  const std::wstring partial = unixFolder + L"/." + name + L".rgb.partial";
  ::DeleteFileW((dir + L"\\" + name + L".rgb").c_str());
  std::wstring command = L"start.exe /unix /bin/sh -c \"mkdir -p '" + unixFolder + L"' && import -window root -depth 8 'rgb:" +
                         partial + L"' && mv -f '" + partial + L"' '" + final + L"'\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return capture;
  }
  UniqueHandle hProcess(process.hProcess);
  UniqueHandle hThread(process.hThread);
  const std::wstring file = dir + L"\\" + name + L".rgb";
  if (!WindowUnderTest::WaitFor([&] { return Exists(file); }, 20000)) return capture;
  const std::string bytes = ReadBytes(file).value_or("");
  ::DeleteFileW(file.c_str());
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  if (bytes.size() != static_cast<size_t>(screenWidth) * screenHeight * 3) return capture;
  RECT window{};
  ::GetWindowRect(hWnd, &window);
  RECT inside{};
  const RECT screen{0, 0, screenWidth, screenHeight};
  if (!::IntersectRect(&inside, &window, &screen)) return capture;
  capture.cx = inside.right - inside.left;
  capture.cy = inside.bottom - inside.top;
  capture.pixels.reserve(static_cast<size_t>(capture.cx) * capture.cy);
  for (int y = inside.top; y < inside.bottom; ++y) {
    for (int x = inside.left; x < inside.right; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + (static_cast<size_t>(y) * screenWidth + x) * 3;
      capture.pixels.push_back((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
    }
  }
  return capture;
}

BOOL CALLBACK FindPendingPaint(HWND hChild, LPARAM lParam) {
  if (::IsWindowVisible(hChild) && ::GetUpdateRect(hChild, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(lParam) = true;
    return FALSE;
  }
  return TRUE;
}

// Nothing of the window is waiting to be painted.
bool Painted(const WindowUnderTest& window) {
  if (!window.Sync()) return false;
  bool bPending = ::GetUpdateRect(window.Window(), nullptr, FALSE) != FALSE;
  if (!bPending) ::EnumChildWindows(window.Window(), FindPendingPaint, reinterpret_cast<LPARAM>(&bPending));
  return !bPending;
}

// Where two captures differ: the bounding box, empty when they agree.
RECT Differences(const Capture& a, const Capture& b, int& nPixels) {
  RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
  nPixels = 0;
  for (int y = 0; y < a.cy; ++y) {
    for (int x = 0; x < a.cx; ++x) {
      const size_t i = static_cast<size_t>(y) * a.cx + x;
      if (a.pixels[i] == b.pixels[i]) continue;
      ++nPixels;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  return nPixels ? box : RECT{};
}

// A capture as a 32-bit BMP file, for a person to look at.
void SaveBitmap(const Capture& capture, const std::wstring& path) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = capture.cx;
  info.biHeight = -capture.cy;
  info.biPlanes = 1;
  info.biBitCount = 32;
  info.biCompression = BI_RGB;
  const DWORD cbPixels = static_cast<DWORD>(capture.pixels.size() * sizeof(uint32_t));
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + cbPixels;
  UniqueFileHandle out(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return;
  DWORD written = 0;
  ::WriteFile(out.get(), &file, sizeof file, &written, nullptr);
  ::WriteFile(out.get(), &info, sizeof info, &written, nullptr);
  ::WriteFile(out.get(), capture.pixels.data(), cbPixels, &written, nullptr);
}

// Both captures and where they differ (red), in screenshots/ of the test build.
void SaveDifference(const Capture& shown, const Capture& fresh, const std::wstring& name) {
  const std::wstring base = BuildPath(TALLIX_SCREENSHOT_DIR) + L"\\" + name;
  Capture diff = fresh;
  for (size_t i = 0; i < diff.pixels.size(); ++i) {
    diff.pixels[i] = shown.pixels[i] == fresh.pixels[i] ? (fresh.pixels[i] >> 2) & 0x3F3F3F : 0xFF0000;
  }
  SaveBitmap(shown, base + L"-shown.bmp");
  SaveBitmap(fresh, base + L"-fresh.bmp");
  SaveBitmap(diff, base + L"-diff.bmp");
}

// The screen against the same window painted afresh, both taken on the
// window's thread between two of its messages: nothing of the window changes
// between the two (no paint half done, no look at the player, no activation
// by another program's window on the X server, which repaints the caption).
// What waits to be painted is painted first, as the message loop would;
// stale pixels wait for nothing, so they stay and are caught. The two agree
// but for a caret, a line at most a few pixels wide; when they do not, both
// and their difference are in screenshots/ (paint-<name>-<dpi>dpi-*.bmp).
void ExpectScreenAsPaintedAfresh(const WindowUnderTest& window, const char* pszWhen, const wchar_t* pszName) {
  SCOPED_TRACE(pszWhen);
  const HWND hWnd = window.Window();
  Capture shown, fresh;
  ASSERT_TRUE(window.OnWindowThread([&] {
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    shown = CaptureFromScreen(hWnd);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    fresh = CaptureFromScreen(hWnd);
  }));
  ASSERT_FALSE(shown.pixels.empty());
  ASSERT_EQ(fresh.pixels.size(), shown.pixels.size());
  int nPixels = 0;
  const RECT box = Differences(shown, fresh, nPixels);
  if (nPixels) SaveDifference(shown, fresh, std::wstring(L"paint-") + pszName + L"-" + std::to_wstring(WindowDpi(hWnd)) + L"dpi");
  EXPECT_LE(box.right - box.left, 3) << nPixels << " pixels differ, within " << box.left << "," << box.top << " to "
                                     << box.right << "," << box.bottom;
  EXPECT_LE(box.bottom - box.top, 40) << nPixels << " pixels differ";
}

// What the X server shows against the same window painted afresh and shown
// there too, each once the window had nothing left to paint and Wine had
// time to copy its surface to the screen. Used where the window stands still
// (no caret, no live view that changes), so that nothing else may differ.
void ExpectXScreenAsPaintedAfresh(const WindowUnderTest& window, const char* pszWhen, const wchar_t* pszName) {
  SCOPED_TRACE(pszWhen);
  const HWND hWnd = window.Window();
  const std::wstring name = std::wstring(L"xpaint-") + pszName + L"-" + std::to_wstring(WindowDpi(hWnd)) + L"dpi";
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return Painted(window); }));
  ::Sleep(300);
  const Capture shown = CaptureFromXServer(hWnd, name + L"-shown");
  ASSERT_TRUE(window.OnWindowThread([&] {
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }));
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return Painted(window); }));
  ::Sleep(300);
  const Capture fresh = CaptureFromXServer(hWnd, name + L"-fresh");
  ASSERT_FALSE(shown.pixels.empty());
  ASSERT_EQ(fresh.pixels.size(), shown.pixels.size());
  int nPixels = 0;
  const RECT box = Differences(shown, fresh, nPixels);
  if (nPixels) SaveDifference(shown, fresh, name);
  EXPECT_EQ(nPixels, 0) << "within " << box.left << "," << box.top << " to " << box.right << "," << box.bottom;
}

TEST(TallixWindowPaint, TheScreenAfterEachChangeOfTheLayoutIsTheWindowPaintedAfresh) {
  TempFolder folder(L"tallix_window_paint");
  const std::wstring file = folder.Path(L"TallixDB.dat");
  ASSERT_TRUE(SaveThroughThePlugin({Song(L"Paper Lanterns", L"The Glass Orchard", {L"Indie Folk"}),
                                    Song(L"Copper Sky", L"Tobias Wren", {L"Synth Pop"})},
                                   file));
  WindowOptions options;
  options.strDatabasePath = FromWide(file.c_str());
  options.nPollMs = 50;
  WindowUnderTest window(std::move(options));
  ASSERT_NE(window.Window(), nullptr);
  const HWND hNotice = window.Control(IDC_NOTICE);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return Painted(window); }));
  EXPECT_FALSE(::IsWindowVisible(hNotice));
  RECT listBefore{};
  ::GetWindowRect(window.Control(IDC_VALUES), &listBefore);

  auto host = std::make_unique<PluginHost>();
  ASSERT_TRUE(host->IsRunning());
  // The notice pushes the list down.
  auto listTop = [&] {
    RECT list{};
    ::GetWindowRect(window.Control(IDC_VALUES), &list);
    return list.top;
  };
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return listTop() > listBefore.top; }));
  EXPECT_TRUE(::IsWindowVisible(hNotice));
  ExpectScreenAsPaintedAfresh(window, "after the player started", L"player-started");
  // The focus where no caret blinks, for the X server's pixels.
  window.OnWindowThread([&] { ::SetFocus(window.Control(IDC_TABS)); });
  ExpectXScreenAsPaintedAfresh(window, "after the player started, on the X server", L"player-started");

  host->Release();
  host.reset();
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return listTop() == listBefore.top; }));
  EXPECT_FALSE(::IsWindowVisible(hNotice));
  ExpectScreenAsPaintedAfresh(window, "after the player closed", L"player-closed");

  // A smaller window: every control moves or shrinks at once.
  RECT frame{};
  ::GetWindowRect(window.Window(), &frame);
  ::SetWindowPos(window.Window(), nullptr, 0, 0, (frame.right - frame.left) * 3 / 4, (frame.bottom - frame.top) * 3 / 4,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ExpectScreenAsPaintedAfresh(window, "after the window was made smaller", L"smaller");
}

// What a change of DPI scales, as the window shows it.
struct Scaled {
  RECT frame{};
  LONG nFontHeight = 0;
  int nBigIcon = 0, nSmallIcon = 0;
  int nPlaysColumn = 0;
  int nFilterHeight = 0;
  int nTabHeight = 0;
};

Scaled ScaledNow(const WindowUnderTest& window) {
  Scaled now;
  window.OnWindowThread([&] {
    const HWND hWnd = window.Window();
    ::GetWindowRect(hWnd, &now.frame);
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(window.Control(IDC_VALUES), WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    now.nFontHeight = std::abs(font.lfHeight);
    auto iconWidth = [&](WPARAM kind) {
      ICONINFO info{};
      const auto hIcon = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_GETICON, kind, 0));
      if (!hIcon || !::GetIconInfo(hIcon, &info)) return 0;
      UniqueGdiObject mask(info.hbmMask), colour(info.hbmColor);
      BITMAP bitmap{};
      ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
      return static_cast<int>(bitmap.bmWidth);
    };
    now.nBigIcon = iconWidth(ICON_BIG);
    now.nSmallIcon = iconWidth(ICON_SMALL);
    now.nPlaysColumn = static_cast<int>(::SendMessageW(window.Control(IDC_VALUES), LVM_GETCOLUMNWIDTH, 2, 0));
    RECT filter{}, tab{};
    ::GetWindowRect(window.Control(IDC_FILTER), &filter);
    now.nFilterHeight = filter.bottom - filter.top;
    ::SendMessageW(window.Control(IDC_TABS), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
    now.nTabHeight = tab.bottom - tab.top;
  });
  return now;
}

// The window moved to a monitor of another DPI, as Windows 10 tells it.
TEST(TallixWindowPaint, AChangeOfDpiScalesFontsLayoutIconsAndColumnsInTheSuggestedRect) {
  TempFolder folder(L"tallix_window_paint");
  const std::wstring file = folder.Path(L"TallixDB.dat");
  ASSERT_TRUE(SaveThroughThePlugin({Song(L"Paper Lanterns", L"Ann"), Song(L"Copper Sky", L"Ann")}, file));
  WindowOptions options;
  options.strDatabasePath = FromWide(file.c_str());
  WindowUnderTest window(std::move(options));
  ASSERT_NE(window.Window(), nullptr);
  const UINT first = WindowDpi(window.Window());
  // Room on the screen for the larger window.
  ::SetWindowPos(window.Window(), nullptr, 20, 20, ScaleForDpi(640, static_cast<int>(first)),
                 ScaleForDpi(440, static_cast<int>(first)), SWP_NOZORDER | SWP_NOACTIVATE);
  const Scaled before = ScaledNow(window);
  // 96 to 144 DPI, or 144 to 96 in a prefix of 144.
  const UINT other = first >= 144 ? 96 : 144;
  auto scaled = [&](LONG value) { return static_cast<LONG>(::MulDiv(value, static_cast<int>(other), static_cast<int>(first))); };
  struct Change {
    const char* pszWhat;
    UINT nDpi;
    RECT suggested;
  } const changes[] = {
      {"to the other DPI",
       other,
       {before.frame.left + 10, before.frame.top + 10, before.frame.left + 10 + scaled(before.frame.right - before.frame.left),
        before.frame.top + 10 + scaled(before.frame.bottom - before.frame.top)}},
      {"and back", first, before.frame},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.pszWhat);
    DWORD_PTR result = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window.Window(), WM_DPICHANGED, MAKEWPARAM(change.nDpi, change.nDpi),
                                      reinterpret_cast<LPARAM>(&change.suggested), SMTO_ABORTIFHUNG, kWaitMs, &result));
    const Scaled now = ScaledNow(window);
    EXPECT_TRUE(::EqualRect(&now.frame, &change.suggested))
        << now.frame.left << "," << now.frame.top << " " << now.frame.right << "," << now.frame.bottom;
    const double factor = static_cast<double>(change.nDpi) / first;
    EXPECT_NEAR(now.nFontHeight, before.nFontHeight * factor, 1.0);
    EXPECT_EQ(now.nBigIcon, ScaleForDpi(32, static_cast<int>(change.nDpi)));
    EXPECT_EQ(now.nSmallIcon, ScaleForDpi(16, static_cast<int>(change.nDpi)));
    EXPECT_EQ(now.nPlaysColumn, ScaleForDpi(64, static_cast<int>(change.nDpi)));
    EXPECT_NEAR(now.nFilterHeight, before.nFilterHeight * factor, 2.0);
    EXPECT_NEAR(now.nTabHeight, before.nTabHeight * factor, 3.0);
    ExpectScreenAsPaintedAfresh(window, change.pszWhat, L"dpi-changed");
  }
}

// How bright a pixel looks, 0 to 255.
int Brightness(uint32_t pixel) {
  return static_cast<int>((((pixel >> 16) & 0xFF) * 30 + ((pixel >> 8) & 0xFF) * 59 + (pixel & 0xFF) * 11) / 100);
}

// A selected row's bar stands out from its row whether the list has the
// focus (the highlight) or not (the inactive selection of a list that shows
// it always).
TEST(TallixWindowPaint, ASelectedRowsBarStaysVisibleWhenTheListIsInactive) {
  TempFolder folder(L"tallix_window_paint");
  const std::wstring file = folder.Path(L"TallixDB.dat");
  ASSERT_TRUE(SaveThroughThePlugin({Song(L"Paper Lanterns", L"Ann"), Song(L"Copper Sky", L"Ann")}, file));
  WindowOptions options;
  options.strDatabasePath = FromWide(file.c_str());
  WindowUnderTest window(std::move(options));
  ASSERT_NE(window.Window(), nullptr);
  const HWND hList = window.Control(IDC_VALUES);
  struct Focus {
    const char* pszWhere;
    int nId;
  } const focuses[] = {{"the list has the focus", IDC_VALUES}, {"the filter has it", IDC_FILTER}};
  for (const Focus& focus : focuses) {
    SCOPED_TRACE(focus.pszWhere);
    Capture shown;
    RECT cell{};
    ASSERT_TRUE(window.OnWindowThread([&] {
      ::SetFocus(window.Control(focus.nId));
      LVITEMW item{};
      item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      ::SendMessageW(hList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
      ::RedrawWindow(window.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      shown = CaptureFromScreen(window.Window());
      cell.top = 3;  // the bars' column
      cell.left = LVIR_BOUNDS;
      ::SendMessageW(hList, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
      ::MapWindowPoints(hList, nullptr, reinterpret_cast<POINT*>(&cell), 2);
      RECT frame{};
      ::GetWindowRect(window.Window(), &frame);
      ::OffsetRect(&cell, -frame.left, -frame.top);
    }));
    ASSERT_FALSE(shown.pixels.empty());
    ASSERT_GT(cell.right - cell.left, 8);
    auto at = [&](int x, int y) { return shown.pixels[static_cast<size_t>(y) * shown.cx + x]; };
    const int middle = (cell.top + cell.bottom) / 2;
    const uint32_t row = at(cell.left + 1, middle);  // left of the bar's inset
    const uint32_t bar = at((cell.left + cell.right) / 2, middle);
    EXPECT_GE(std::abs(Brightness(row) - Brightness(bar)), 60) << std::hex << "row " << row << ", bar " << bar;
  }
}

}  // namespace
}  // namespace tallix::test
