// The fake library server registered as the player's automation object
// (CLSID_WindowsMediaPlayer) in HKLM\Software\Classes of this process's own
// registry view, which is where Wine 8 looks for it (it ignores
// HKCU\Software\Classes for this class). A test program runs tools of its
// own bitness, so they read the same view.
#pragma once

#include <string>

namespace tallix::test {

class FakeLibraryRegistration {
 public:
  // Registers `dllPath` (a Windows path) in place of what is registered.
  explicit FakeLibraryRegistration(const std::wstring& dllPath);
  // Puts back what was registered before: Wine's own player object.
  ~FakeLibraryRegistration();
  FakeLibraryRegistration(const FakeLibraryRegistration&) = delete;
  FakeLibraryRegistration& operator=(const FakeLibraryRegistration&) = delete;

  bool IsRegistered() const { return m_bRegistered; }

 private:
  std::wstring m_previous;
  bool m_bRegistered = false;
};

// The server registered under the class id now (the default value of its
// InprocServer32 key), or empty.
std::wstring RegisteredPlayerServer();

// Wine's own player object under the class id again, whatever a test that
// was killed left there.
void RegisterWinePlayerObject();

}  // namespace tallix::test
