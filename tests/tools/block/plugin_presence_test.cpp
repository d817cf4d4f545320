// Whether a plug-in object lives, with the opening of its mutex stood in
// for: Wine opens any mutex of the same user, so a mutex that exists but may
// not be opened is made up here.
#include "tools/block/plugin_presence.h"

#include <gtest/gtest.h>

#include <string>

#include "snapshot/tallix_list.h"

namespace tallix {
namespace {

// What the stand-in answers: a mutex of its own, or null with this error.
bool g_bOpens = false;
DWORD g_dwError = ERROR_SUCCESS;
std::wstring g_name;

HANDLE WINAPI StandInOpenMutex(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR pszName) {
  EXPECT_EQ(dwDesiredAccess, DWORD{SYNCHRONIZE});
  EXPECT_FALSE(bInheritHandle);
  g_name = pszName;
  if (g_bOpens) return ::CreateMutexW(nullptr, FALSE, nullptr);
  ::SetLastError(g_dwError);
  return nullptr;
}

TEST(PluginObjectLives, TakesAMutexThatMayNotBeOpenedForAPluginObject) {
  struct Case {
    const char* pszName;
    bool bOpens;
    DWORD dwError;
    bool bLives;
  };
  const Case cases[] = {
      {"the mutex opens", true, ERROR_SUCCESS, true},
      {"the mutex exists where this user may not open it", false, ERROR_ACCESS_DENIED, true},
      {"no such mutex", false, ERROR_FILE_NOT_FOUND, false},
      {"another object has the name", false, ERROR_INVALID_HANDLE, false},
  };
  for (const Case& c : cases) {
    g_bOpens = c.bOpens;
    g_dwError = c.dwError;
    g_name.clear();
    EXPECT_EQ(PluginObjectLivesBy(StandInOpenMutex), c.bLives) << c.pszName;
    EXPECT_EQ(g_name, TALLIX_SERVER_MUTEX_NAME) << c.pszName;
  }
}

}  // namespace
}  // namespace tallix
