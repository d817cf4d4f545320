// The screenshot helper runs a Unix program (ImageMagick's import). Wine 8
// starting a Unix program straight from CreateProcess resumes and closes a
// thread handle it never made, a stale value that names one of the caller's
// own handles: the test program then waits on a closed event or semaphore,
// for ever or not at all. The helper leaves every handle of the program as
// it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/ui/screenshot.h"
#include "win32/unique_handle.h"

namespace tallix::test {
namespace {

// The handle values open in this process, among the low ones that a closed
// stale value would name.
std::vector<HANDLE> OpenHandles() {
  std::vector<HANDLE> open;
  for (UINT_PTR value = 4; value < 0x800; value += 4) {
    DWORD dwFlags = 0;
    if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &dwFlags)) open.push_back(reinterpret_cast<HANDLE>(value));
  }
  return open;
}

// Wine's stale value is whatever its stack held: the stack below is filled
// with one of the program's handles, as earlier calls leave theirs there.
__attribute__((noinline)) void FillStackWith(HANDLE handle) {
  volatile HANDLE slots[8192];
  for (volatile HANDLE& slot : slots) slot = handle;
}

TEST(Screenshot, LeavesEveryHandleOfTheProgramOpen) {
  // Events in every free low slot, so that whatever value is closed is one of the program's.
  std::vector<UniqueHandle> events;
  for (int i = 0; i < 64; ++i) events.emplace_back(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const std::vector<HANDLE> before = OpenHandles();
  FillStackWith(events.back().get());
  ASSERT_TRUE(SaveScreenshot(TALLIX_SCREENSHOT_DIR, L"screenshot-helper.png"));
  const std::vector<HANDLE> after = OpenHandles();
  std::vector<HANDLE> closed;
  for (HANDLE handle : before) {
    if (std::find(after.begin(), after.end(), handle) == after.end()) closed.push_back(handle);
  }
  EXPECT_EQ(closed, std::vector<HANDLE>{});
}

}  // namespace
}  // namespace tallix::test
