// Owners for what a paint or a measurement borrows: a window's DC, an object
// selected into a DC, and a menu that is not attached to a window. Each puts
// back what it took on every path out.
#pragma once

#include <windows.h>

#include "win32/unique_handle.h"

namespace tallix {

// GetDC (or GetDCEx with its flags) / ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND hWnd) noexcept : m_hWnd(hWnd), m_hdc(::GetDC(hWnd)) {}
  WindowDc(HWND hWnd, DWORD dwFlags) noexcept : m_hWnd(hWnd), m_hdc(::GetDCEx(hWnd, nullptr, dwFlags)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (m_hdc) ::ReleaseDC(m_hWnd, m_hdc);
  }
  HDC get() const noexcept { return m_hdc; }
  explicit operator bool() const noexcept { return m_hdc != nullptr; }

 private:
  HWND m_hWnd;
  HDC m_hdc;
};

// SelectObject, and the old object selected back.
class SelectedObject {
 public:
  SelectedObject(HDC hdc, HGDIOBJ hObject) noexcept
      : m_hdc(hdc), m_hOld(hdc && hObject ? ::SelectObject(hdc, hObject) : nullptr) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (m_hOld && m_hOld != HGDI_ERROR) ::SelectObject(m_hdc, m_hOld);
  }

 private:
  HDC m_hdc;
  HGDIOBJ m_hOld;
};

// CreateCompatibleDC / DeleteDC.
struct MemoryDcTraits {
  using Type = HDC;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { ::DeleteDC(h); }
};
using UniqueMemoryDc = UniqueAny<MemoryDcTraits>;

// A menu of the program's own (a context menu, say); a window's menu bar is
// destroyed with its window.
struct MenuTraits {
  using Type = HMENU;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { ::DestroyMenu(h); }
};
using UniqueMenu = UniqueAny<MenuTraits>;

}  // namespace tallix
