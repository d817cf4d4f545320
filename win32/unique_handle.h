// One move-only owner for every kind of Win32 handle, made from the handle's
// close function and its invalid value. Business code holds these, never a raw
// handle, so that no path forgets a close.
#pragma once

#include <windows.h>

#include <utility>

namespace tallix {

template <typename Traits>
class UniqueAny {
 public:
  using Type = typename Traits::Type;

  UniqueAny() noexcept = default;
  explicit UniqueAny(Type value) noexcept : m_value(value) {}
  UniqueAny(const UniqueAny&) = delete;
  UniqueAny& operator=(const UniqueAny&) = delete;
  UniqueAny(UniqueAny&& other) noexcept : m_value(other.release()) {}
  UniqueAny& operator=(UniqueAny&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueAny() { reset(); }

  Type get() const noexcept { return m_value; }
  bool is_valid() const noexcept { return m_value != Traits::Invalid(); }
  explicit operator bool() const noexcept { return is_valid(); }

  Type release() noexcept { return std::exchange(m_value, Traits::Invalid()); }
  void reset(Type value = Traits::Invalid()) noexcept {
    Type old = std::exchange(m_value, value);
    if (old != Traits::Invalid()) Traits::Close(old);
  }
  // For out-parameters of Win32 calls; closes what was held first.
  Type* put() noexcept {
    reset();
    return &m_value;
  }

 private:
  Type m_value = Traits::Invalid();
};

struct KernelHandleTraits {
  using Type = HANDLE;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { ::CloseHandle(h); }
};

// CreateFileW reports failure as INVALID_HANDLE_VALUE, not null.
struct FileHandleTraits {
  using Type = HANDLE;
  static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) noexcept { ::CloseHandle(h); }
};

// A directory search of FindFirstFileW, closed with FindClose.
struct FindHandleTraits {
  using Type = HANDLE;
  static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) noexcept { ::FindClose(h); }
};

// A watch of a folder of FindFirstChangeNotificationW.
struct ChangeNotificationTraits {
  using Type = HANDLE;
  static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) noexcept { ::FindCloseChangeNotification(h); }
};
struct MappedViewTraits {
  using Type = void*;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type p) noexcept { ::UnmapViewOfFile(p); }
};

struct RegistryKeyTraits {
  using Type = HKEY;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { ::RegCloseKey(h); }
};

struct LibraryTraits {
  using Type = HMODULE;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { ::FreeLibrary(h); }
};

struct WindowTraits {
  using Type = HWND;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { ::DestroyWindow(h); }
};

struct GdiObjectTraits {
  using Type = HGDIOBJ;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { ::DeleteObject(h); }
};

struct IconTraits {
  using Type = HICON;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { ::DestroyIcon(h); }
};

// Memory of GlobalAlloc, until the clipboard takes it.
struct GlobalMemoryTraits {
  using Type = HGLOBAL;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { ::GlobalFree(h); }
};

using UniqueHandle = UniqueAny<KernelHandleTraits>;
using UniqueFileHandle = UniqueAny<FileHandleTraits>;
using UniqueFindHandle = UniqueAny<FindHandleTraits>;
using UniqueChangeNotification = UniqueAny<ChangeNotificationTraits>;
using UniqueMappedView = UniqueAny<MappedViewTraits>;
using UniqueRegistryKey = UniqueAny<RegistryKeyTraits>;
using UniqueLibrary = UniqueAny<LibraryTraits>;
using UniqueWindow = UniqueAny<WindowTraits>;
using UniqueGdiObject = UniqueAny<GdiObjectTraits>;
using UniqueIcon = UniqueAny<IconTraits>;
using UniqueGlobalMemory = UniqueAny<GlobalMemoryTraits>;

}  // namespace tallix
